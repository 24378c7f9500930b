#include "translations.hpp"

#include <string>

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

// The catalogs are compiled into this static library; referring to them keeps the linker from
// dropping them. Q_INIT_RESOURCE cannot be used inside a namespace.
static void registerCatalogs() { Q_INIT_RESOURCE(quorvane_translations); }

namespace quorvane::ui {
namespace {

// Whether the language the user reads first (as Qt has it: "de-DE", "C", "en-US") is the one the
// program is written in.
bool readsEnglish() {
    const QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty()) {
        return true;
    }
    const QString& first = languages.front();
    return first == QLatin1String("C") || first == QLatin1String("en") ||
           first.startsWith(QLatin1String("en-"));
}

// The catalogs are compiled into the program (po/, as :/i18n/quorvane_de.qm ...); Qt picks the
// first of the user's languages that has one, "de_DE" finding "de".
bool loadCatalog(QTranslator& translator) {
    registerCatalogs();
    return translator.load(QLocale::system(), QStringLiteral("quorvane"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}

// The catalog, which also names the Control key in shortcuts. Qt writes a shortcut's keys
// through its own catalogs (QKeySequence asks for "Ctrl" in the context "QShortcut"), which the
// program does not ship; its own catalog writes Copy's shortcut whole ("Strg+C"), and the menu
// shows it as the language writes it, its item's name left as it is for screen readers.
class CatalogTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(source, "Ctrl") == 0) {
            const QString shortcut =
                QTranslator::translate("", std::string(kCopyShortcutText.english).c_str(),
                                       std::string(kCopyShortcutText.context).c_str());
            if (shortcut.endsWith(QLatin1String("+C"))) {
                return shortcut.chopped(2);
            }
        }
        return QTranslator::translate(context, source, disambiguation, n);
    }
};

} // namespace

void installTranslations(QCoreApplication& application) {
    if (readsEnglish()) {
        return;
    }
    auto* translator = new CatalogTranslator(&application);
    if (loadCatalog(*translator)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

// The catalogs come from gettext's .po files, whose context Qt reads as the disambiguation of a
// text without a Qt context of its own.
QString translated(std::string_view context, std::string_view english) {
    const std::string key(context);
    const std::string source(english);
    return QCoreApplication::translate("", source.c_str(), key.c_str());
}

QString translatedAtStart(const WindowText& text) {
    const std::string key(text.context);
    const std::string source(text.english);
    QTranslator translator;
    QString found;
    if (!readsEnglish() && loadCatalog(translator)) {
        found = translator.translate("", source.c_str(), key.c_str());
    }
    return found.isEmpty() ? QString::fromUtf8(source.c_str()) : found;
}

} // namespace quorvane::ui
