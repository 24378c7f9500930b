#include "translations.hpp"

#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>
#include <QtGlobal>

// The catalogs are compiled into this static library; referring to them keeps the linker from
// dropping them. Q_INIT_RESOURCE cannot be used inside a namespace.
static void registerCatalogs() { Q_INIT_RESOURCE(quorvane_translations); }

namespace quorvane::ui::qt {
namespace {

// A locale name as the environment gives it ("de_DE.UTF-8@euro"), without its codeset and
// modifier ("de_DE").
QString localeName(QByteArrayView entry) {
    qsizetype end = entry.size();
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (entry[i] == '.' || entry[i] == '@') {
            end = i;
            break;
        }
    }
    return QString::fromLatin1(entry.first(end)).trimmed();
}

// Whether a language is the one the program is written in.
bool isEnglish(const QString& language) {
    return language == QLatin1String("C") || language == QLatin1String("POSIX") ||
           language == QLatin1String("en") || language.startsWith(QLatin1String("en_"));
}

// The catalogs are compiled into the program (po/, as :/i18n/quorvane_de.qm ...): the first of
// the user's languages that has one, "de_DE" finding "de", unless English comes first.
bool loadCatalog(QTranslator& translator) {
    registerCatalogs();
    for (const QString& language : userLanguages()) {
        if (isEnglish(language)) {
            return false;
        }
        if (translator.load(QStringLiteral("quorvane_") + language, QStringLiteral(":/i18n"))) {
            return true;
        }
    }
    return false;
}

bool readsEnglish() {
    const QStringList languages = userLanguages();
    return languages.isEmpty() || isEnglish(languages.front());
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
                QTranslator::translate("", std::string(model::kCopyShortcutText.english).c_str(),
                                       std::string(model::kCopyShortcutText.context).c_str());
            if (shortcut.endsWith(QLatin1String("+C"))) {
                return shortcut.chopped(2);
            }
        }
        return QTranslator::translate(context, source, disambiguation, n);
    }
};

} // namespace

// Read here rather than from QLocale::uiLanguages(), which reads and orders the whole of
// LANGUAGE, however long, at a cost that grows with the square of its length (a LANGUAGE of
// 131 kB took six seconds, twice); the catalogs are looked for in the first few only.
QStringList userLanguages() {
    QStringList languages;
    const QByteArray list = qgetenv("LANGUAGE");
    qsizetype from = 0;
    for (qsizetype looked = 0; from < list.size() && looked < kMostLanguages; ++looked) {
        qsizetype end = list.indexOf(':', from);
        if (end < 0) {
            end = list.size();
        }
        const QString language = localeName(QByteArrayView(list).sliced(from, end - from));
        if (!language.isEmpty() && !languages.contains(language)) {
            languages << language;
        }
        from = end + 1;
    }
    if (!languages.isEmpty()) {
        return languages;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) {
            const QString language = localeName(value);
            return language.isEmpty() ? QStringList() : QStringList{language};
        }
    }
    return languages;
}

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

QString translatedAtStart(const model::WindowText& text) {
    const std::string key(text.context);
    const std::string source(text.english);
    QTranslator translator;
    QString found;
    if (!readsEnglish() && loadCatalog(translator)) {
        found = translator.translate("", source.c_str(), key.c_str());
    }
    return found.isEmpty() ? QString::fromUtf8(source.c_str()) : found;
}

} // namespace quorvane::ui::qt
