// The window in the user's language, on Qt's offscreen platform. Each run has one language, from
// the environment (LANG, LANGUAGE), and the catalog it should speak (po/LANG.po, or none for
// English): every spoken name and the display's menu come from that catalog, while captions,
// messages, numbers, the caption of the window and its left-to-right keypad stay as they are.
//
//     quorvane-ui-language CATALOG.po|-

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "buttons.hpp"
#include "main_window.hpp"
#include "translations.hpp"
#include "window_layout.hpp"
#include "window_texts.hpp"

namespace {

QString catalogPath;

// The translations of a catalog by context and English, read as gettext writes them (one line per
// string), as "context|English".
std::map<QString, QString> readCatalog(const QString& path) {
    std::map<QString, QString> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return texts;
    }
    static const QRegularExpression line(R"re(^(msgctxt|msgid|msgstr) "(.*)"$)re");
    QString context;
    QString english;
    while (!file.atEnd()) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(file.readLine()).trimmed());
        if (!m.hasMatch()) {
            continue;
        }
        QString text = m.captured(2);
        text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace("\\\\", "\\");
        if (m.captured(1) == QLatin1String("msgctxt")) {
            context = text;
        } else if (m.captured(1) == QLatin1String("msgid")) {
            english = text;
        } else if (!context.isEmpty()) {
            texts[context + '|' + english] = text;
            context.clear();
        }
    }
    return texts;
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void spokenNamesComeFromTheCatalog();
    void displayMenuSaysCopyInTheLanguage();
    void captionsAndWindowCaptionStay();
    void numbersAndMessagesStay_data();
    void numbersAndMessagesStay();
    void announcementsSpeakTheLanguage();
    void rightToLeftLeavesTheKeypadInPlace();
    void onlyALanguageWithACatalogLoadsOne();

private:
    // The catalog's text for a context, or the English where the run has no catalog.
    QString expected(std::string_view context, std::string_view english) const;
    void click(quorvane::Button button);
    QPushButton* button(quorvane::Button which) const;
    QLineEdit* display() const;

    std::map<QString, QString> catalog_;
    std::unique_ptr<quorvane::ui::qt::mainFrm> window_;
};

void LanguageTest::init() {
    if (catalogPath != QLatin1String("-")) {
        catalog_ = readCatalog(catalogPath);
        QVERIFY2(!catalog_.empty(), qPrintable("no texts in " + catalogPath));
    }
    window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
    // A screen reader listens: Qt's accessibility layer tells the window, as when one starts.
    QAccessible::setActive(true);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void LanguageTest::cleanup() {
    window_.reset();
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

QString LanguageTest::expected(std::string_view context, std::string_view english) const {
    if (catalogPath == QLatin1String("-")) {
        return toQString(english);
    }
    const auto found = catalog_.find(toQString(context) + '|' + toQString(english));
    return found != catalog_.end() ? found->second : QStringLiteral("(not in the catalog)");
}

QPushButton* LanguageTest::button(quorvane::Button which) const {
    return window_->findChild<QPushButton*>(toQString(quorvane::buttonInfo(which).name));
}

QLineEdit* LanguageTest::display() const {
    return window_->findChild<QLineEdit*>(toQString(quorvane::ui::model::kDisplayName));
}

void LanguageTest::click(quorvane::Button which) {
    QTest::mouseClick(button(which), Qt::LeftButton);
}

void LanguageTest::spokenNamesComeFromTheCatalog() {
    using namespace quorvane::ui::model;
    QCOMPARE(display()->accessibleName(), expected(kDisplayName, kDisplayAccessibleName));
    for (const ButtonLayout& layout : buttonLayout()) {
        const auto& info = quorvane::buttonInfo(layout.button);
        QCOMPARE(button(layout.button)->accessibleName(),
                 expected(info.name, layout.accessibleName));
    }
}

void LanguageTest::displayMenuSaysCopyInTheLanguage() {
    using quorvane::ui::model::kCopyText;
    click(quorvane::Button::cmdSeven);
    QString item;
    QString shortcut;
    QTimer::singleShot(0, this, [&item, &shortcut] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            item = menu->actions().constFirst()->text();
            shortcut = menu->actions().constFirst()->shortcut().toString(QKeySequence::NativeText);
            menu->close();
        }
    });
    const QPoint inside = display()->geometry().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, inside, window_->mapToGlobal(inside));
    QApplication::sendEvent(window_.get(), &request);
    QCOMPARE(item, expected(kCopyText.context, kCopyText.english));
    // Its shortcut in the language's names for the keys ("Strg+C"), as the catalog writes it.
    using quorvane::ui::model::kCopyShortcutText;
    QCOMPARE(shortcut, expected(kCopyShortcutText.context, kCopyShortcutText.english));
}

void LanguageTest::captionsAndWindowCaptionStay() {
    QCOMPARE(window_->windowTitle(), toQString(quorvane::ui::model::kCaption));
    for (const quorvane::ui::model::ButtonLayout& layout : quorvane::ui::model::buttonLayout()) {
        QCOMPARE(button(layout.button)->text(),
                 toQString(quorvane::buttonInfo(layout.button).caption));
    }
}

void LanguageTest::numbersAndMessagesStay_data() {
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal point") << "0 . 5 + 0 . 2 5 ="
                                   << "0.75";
    QTest::newRow("function overflow") << "9 0 Tan"
                                       << "Overflow Error!";
    QTest::newRow("arithmetic overflow") << "1 0 x^y 3 0 0 = x^y 2 ="
                                         << "Overflow error!";
    QTest::newRow("division by zero") << "1 / 0 ="
                                      << "Division by zero!";
    QTest::newRow("exponent") << "1 . 5 / 1 0 0 0 0 0 ="
                              << "1.5E-05";
}

void LanguageTest::numbersAndMessagesStay() {
    QFETCH(QString, presses);
    QFETCH(QString, shown);
    for (const QString& caption : presses.split(' ')) {
        const auto found = quorvane::findButton(caption.toStdString());
        QVERIFY2(found.has_value(), qPrintable("no such button: " + caption));
        click(*found);
    }
    QCOMPARE(display()->text(), shown);
}

// What a screen reader is told after presses: its words from the catalog ("leer", "1 Punkt"), the
// messages too ("Division durch null"), while the display keeps the English message.
void LanguageTest::announcementsSpeakTheLanguage() {
    using quorvane::Button;
    using namespace quorvane::ui::model;
    using quorvane::ui::qt::mainFrm;
    QStringList said;
    connect(window_.get(), &mainFrm::announced, this,
            [&said](const QString& text) { said << text; });
    // What was said once the presses paused, or nothing after five seconds.
    const auto settled = [&said] {
        const bool heard = QTest::qWaitFor([&said] { return !said.isEmpty(); }, 5000);
        QString last = heard ? said.last() : QStringLiteral("(nothing)");
        said.clear();
        return last;
    };
    const QString empty = expected(kEmptyDisplayText.context, kEmptyDisplayText.english);
    const QString point = expected(kPointText.context, kPointText.english);
    click(Button::cmdOne);
    click(Button::cmdDot);
    QCOMPARE(settled(), QStringLiteral("1 ") + point);
    click(Button::cmdCac);
    QCOMPARE(settled(), empty);
    for (Button b : {Button::cmdNine, Button::cmdZero, Button::cmdTan}) {
        click(b);
    }
    QCOMPARE(settled(), expected(kOverflowFunctionText.context, kOverflowFunctionText.english));
    QCOMPARE(display()->text(), QStringLiteral("Overflow Error!"));
    for (Button b : {Button::cmdOne, Button::cmdDivide, Button::cmdZero, Button::cmdEqual}) {
        click(b);
    }
    QCOMPARE(settled(), expected(kDivisionByZeroText.context, kDivisionByZeroText.english));
    QCOMPARE(display()->text(), QStringLiteral("Division by zero!"));
}

// A right-to-left language (Arabic, Hebrew) turns the application's direction round; the window
// keeps its fixed keypad, its display aligned right and its Tab order.
void LanguageTest::rightToLeftLeavesTheKeypadInPlace() {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->layoutDirection(), Qt::LeftToRight);
    for (const quorvane::ui::model::ButtonLayout& layout : quorvane::ui::model::buttonLayout()) {
        const QRect at = button(layout.button)->geometry();
        QCOMPARE(at.left(), quorvane::ui::model::twipsToPixels(layout.rect.left));
        QCOMPARE(button(layout.button)->mapTo(window_.get(), QPoint(0, 0)).x(), at.left());
    }
    QCOMPARE(display()->layoutDirection(), Qt::LeftToRight);
    QVERIFY(display()->alignment() & Qt::AlignRight);
    click(quorvane::Button::cmdOne);
    click(quorvane::Button::cmdTwo);
    QCOMPARE(display()->text(), QStringLiteral("12"));
}

// A catalog is read only for a language that has one; in English (and the C locale) none is
// looked for. The window's translator belongs to the application.
void LanguageTest::onlyALanguageWithACatalogLoadsOne() {
    const auto translators = QCoreApplication::instance()->findChildren<QTranslator*>();
    QCOMPARE(translators.size(), catalogPath == QLatin1String("-") ? 0 : 1);
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    quorvane::ui::qt::installTranslations(application);
    if (argc < 2) {
        qCritical("usage: quorvane-ui-language CATALOG.po|-");
        return 2;
    }
    catalogPath = QString::fromLocal8Bit(argv[1]);
    LanguageTest test;
    // Qt Test reads its own options after the catalog.
    return QTest::qExec(&test, argc - 1, argv + 1);
}

#include "language_test.moc"
