// The window as a user meets it, on Qt's offscreen platform: which controls it has and where,
// where the keyboard focus goes, what the keys do, and what the display shows after clicks.

#include <array>
#include <cmath>
#include <memory>
#include <string_view>

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "buttons.hpp"
#include "main_window.hpp"
#include "tab_order.hpp"

namespace {

// The window's buttons: control name, caption, spoken name and place in twips (15 to a pixel),
// written out here independently of the program's own tables so that a slip in either shows.
struct ExpectedControl {
    const char* name;
    const char* caption;
    const char* spoken; // the accessible name a screen reader speaks
    int left;
    int top;
    int width;
    int height;
};

constexpr std::array<ExpectedControl, quorvane::kButtonCount> kExpectedButtons{{
    {"cmdShowHex", "Show Hex", "Show hexadecimal", 120, 600, 1095, 375},
    {"cmdBackspace", "Backspace", "Backspace", 1320, 600, 975, 375},
    {"cmdCac", "C/AC", "Clear all", 2400, 600, 615, 375},
    {"cmdSeven", "7", "Seven", 120, 1080, 495, 375},
    {"cmdEight", "8", "Eight", 720, 1080, 495, 375},
    {"cmdNine", "9", "Nine", 1320, 1080, 495, 375},
    {"cmdMultiply", "x", "Multiply", 1920, 1080, 495, 375},
    {"cmdDivide", "/", "Divide", 2520, 1080, 495, 375},
    {"cmdFour", "4", "Four", 120, 1560, 495, 375},
    {"cmdFive", "5", "Five", 720, 1560, 495, 375},
    {"cmdSix", "6", "Six", 1320, 1560, 495, 375},
    {"cmdPlus", "+", "Plus", 1920, 1560, 495, 375},
    {"cmdMinus", "-", "Minus", 2520, 1560, 495, 375},
    {"cmdOne", "1", "One", 120, 2040, 495, 375},
    {"cmdTwo", "2", "Two", 720, 2040, 495, 375},
    {"cmdThree", "3", "Three", 1320, 2040, 495, 375},
    {"cmdPlusminus", "+/-", "Change sign", 1920, 2040, 495, 375},
    {"cmdMplus", "M+", "Memory add", 2520, 2040, 495, 375},
    {"cmdZero", "0", "Zero", 120, 2520, 495, 375},
    {"cmdDot", ".", "Decimal point", 720, 2520, 495, 375},
    {"cmdEqual", "=", "Equals", 1320, 2520, 495, 375},
    {"cmdXpowy", "x^y", "X to the power of y", 1920, 2520, 495, 375},
    {"cmdMminus", "M-", "Memory subtract", 2520, 2520, 495, 375},
    {"cmdSqrt", "Sqrt", "Square root", 120, 3000, 495, 375},
    {"cmdFactorial", "!", "Factorial", 720, 3000, 495, 375},
    {"cmdPercent", "%", "Percent", 1320, 3000, 495, 375},
    {"cmdOnebyx", "1/x", "Reciprocal", 1920, 3000, 495, 375},
    {"cmdMemrecall", "MR", "Memory recall", 2520, 3000, 495, 375},
    {"cmdSqr", "Sqr", "Square", 120, 3480, 495, 375},
    {"cmdXpow3", "x^3", "Cube", 720, 3480, 495, 375},
    {"cmdSin", "Sin", "Sine", 1320, 3480, 495, 375},
    {"cmdCos", "Cos", "Cosine", 1920, 3480, 495, 375},
    {"cmdTan", "Tan", "Tangent", 2520, 3480, 495, 375},
}};

// A row left out would be all zeros.
constexpr bool everyButtonHasARow() {
    for (const ExpectedControl& c : kExpectedButtons) {
        if (c.name == nullptr) {
            return false;
        }
    }
    return true;
}
static_assert(everyButtonHasARow(),
              "kExpectedButtons (tests/qt/main_window_test.cpp) lacks a row for a button");

// The Tab order, first to last.
const QStringList kFocusOrder = [] {
    QStringList names;
    for (const std::string_view name : quorvane::testing::kTabOrder) {
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    return names;
}();

int pixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

QRect pixelRect(int left, int top, int width, int height) {
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowFrame();
    void windowIcon();
    void display();
    void buttons_data();
    void buttons();
    void onlyTheThirtyFourControls();
    void everyControlHasASpokenName();
    void startUpRunsBeforeTheWindowIsShown();
    void focusStartsOnZero();
    void tabVisitsEveryButtonInOrder();
    void shiftTabGoesBackwards();
    void input_data();
    void input();
    void enterWithoutAFocusedButtonPressesEquals();
    void escapeLeavesTheWindowOpen();
    void closingEndsTheProgram();

private:
    QPushButton* button(const char* name) const;
    QString displayText() const;
    QString focusName() const;
    void press(const QString& step);

    std::unique_ptr<quorvane::ui::qt::mainFrm> window_;
};

void MainWindowTest::init() {
    window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void MainWindowTest::cleanup() { window_.reset(); }

QPushButton* MainWindowTest::button(const char* name) const {
    return window_->findChild<QPushButton*>(QString::fromLatin1(name));
}

QString MainWindowTest::displayText() const {
    return window_->findChild<QLineEdit*>(QStringLiteral("txtRes"))->text();
}

QString MainWindowTest::focusName() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused->objectName() : QStringLiteral("(none)");
}

// One step of a row: "<key>" is a key pressed on the keyboard, as Qt names it ("<Return>",
// "<Shift+Tab>", "<7>"); anything else is a button clicked with the mouse, by its caption or, for
// a caption with a space in it, its name.
void MainWindowTest::press(const QString& step) {
    if (step.size() > 2 && step.startsWith('<') && step.endsWith('>')) {
        const QKeySequence sequence = QKeySequence::fromString(step.mid(1, step.size() - 2));
        QVERIFY2(sequence.count() == 1, qPrintable("no such key: " + step));
        const QKeyCombination key = sequence[0];
        QTest::keyClick(window_->windowHandle(), key.key(), key.keyboardModifiers());
        return;
    }
    const auto found = quorvane::findButton(step.toStdString());
    QVERIFY2(found.has_value(), qPrintable("no such button: " + step));
    const std::string name(quorvane::buttonInfo(*found).name);
    QPushButton* target = button(name.c_str());
    QVERIFY(target != nullptr);
    QTest::mouseClick(target, Qt::LeftButton);
}

void MainWindowTest::windowFrame() {
    QCOMPARE(window_->objectName(), QStringLiteral("mainFrm"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quorvane - v4.0.0"));

    // The client area: fixed, and placed with its top-left corner where it was asked for.
    QCOMPARE(window_->size(), QSize(209, 266));
    QCOMPARE(window_->minimumSize(), QSize(209, 266));
    QCOMPARE(window_->maximumSize(), QSize(209, 266));
    QCOMPARE(window_->geometry().topLeft(), QPoint(292, 110));

    const Qt::WindowFlags flags = window_->windowFlags();
    QCOMPARE(window_->windowType(), Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!window_->isModal());
}

void MainWindowTest::windowIcon() {
    const QList<QSize> sizes = window_->windowIcon().availableSizes();
    for (int side : {16, 32, 48, 64, 72}) {
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        QVERIFY(!window_->windowIcon().pixmap(QSize(side, side)).isNull());
    }
}

void MainWindowTest::display() {
    const auto* txtRes = window_->findChild<QLineEdit*>(QStringLiteral("txtRes"));
    QVERIFY(txtRes != nullptr);
    QCOMPARE(txtRes->geometry(), pixelRect(120, 120, 2895, 355));
    QVERIFY(!txtRes->isEnabled());
    QVERIFY(txtRes->isReadOnly());
    QVERIFY(txtRes->hasFrame());
    QCOMPARE(txtRes->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignRight));
    QCOMPARE(txtRes->maxLength(), 25);
    QVERIFY(txtRes->text().isEmpty());

    // The face asked for where it is installed, the desktop's own face wherever it is missing.
    const QFont font = txtRes->font();
    const QString face = QStringLiteral("MS Sans Serif");
    const bool installed = QFontDatabase::families().contains(face, Qt::CaseInsensitive);
    QCOMPARE(font.family(), installed ? face : QFontInfo(QGuiApplication::font()).family());
    QCOMPARE(QFontInfo(font).family(),
             QFontInfo(installed ? QFont(face) : QGuiApplication::font()).family());
    QCOMPARE(font.pointSizeF(), 8.25);
    QCOMPARE(font.weight(), QFont::Bold);
    QCOMPARE(font.styleHint(), QFont::SansSerif);
    QVERIFY(QFontInfo(font).bold());
}

void MainWindowTest::buttons_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    for (const ExpectedControl& c : kExpectedButtons) {
        QTest::newRow(c.name) << QString::fromUtf8(c.caption)
                              << pixelRect(c.left, c.top, c.width, c.height);
    }
}

void MainWindowTest::buttons() {
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    const QPushButton* b = button(QTest::currentDataTag());
    QVERIFY(b != nullptr);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->geometry(), geometry);
    QVERIFY(b->isEnabled());
    QVERIFY(b->isVisible());
    QVERIFY(b->autoDefault());
    QCOMPARE(b->focusPolicy(), Qt::StrongFocus);
    QVERIFY(!b->isCheckable());
    QVERIFY(b->toolTip().isEmpty());
    QVERIFY(b->menu() == nullptr);
}

void MainWindowTest::onlyTheThirtyFourControls() {
    QStringList names;
    for (const QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        names << child->objectName();
    }
    QStringList expected{"txtRes"};
    for (const ExpectedControl& c : kExpectedButtons) {
        expected << c.name;
    }
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
}

// What a screen reader reads is what Qt's accessibility layer reports, not the widget property;
// each button speaks the name of its row, so two names swapped show.
void MainWindowTest::everyControlHasASpokenName() {
    for (const ExpectedControl& c : kExpectedButtons) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button(c.name));
        QVERIFY2(a != nullptr, c.name);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(c.spoken));
    }
    QAccessibleInterface* display =
        QAccessible::queryAccessibleInterface(window_->findChild<QLineEdit*>("txtRes"));
    QVERIFY(display != nullptr);
    QCOMPARE(display->text(QAccessible::Name), QStringLiteral("Display"));
    QVERIFY(display->state().disabled);
    QVERIFY(!display->state().focusable);

    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window_.get());
    QCOMPARE(frame->role(), QAccessible::Dialog);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Quorvane - v4.0.0"));
}

// The engine's start-up (memory = 0) has run as soon as the window exists: "MR" on a window that
// was never shown recalls 0, where a memory that was never set would show nothing.
void MainWindowTest::startUpRunsBeforeTheWindowIsShown() {
    quorvane::ui::qt::mainFrm hidden;
    QVERIFY(!hidden.isVisible());
    hidden.findChild<QPushButton*>("cmdMemrecall")->click();
    QCOMPARE(hidden.findChild<QLineEdit*>("txtRes")->text(), QStringLiteral("0"));
}

void MainWindowTest::focusStartsOnZero() { QCOMPARE(focusName(), QStringLiteral("cmdZero")); }

void MainWindowTest::tabVisitsEveryButtonInOrder() {
    QStringList visited{focusName()};
    for (std::size_t i = 0; i < quorvane::kButtonCount; ++i) {
        QTest::keyClick(window_->windowHandle(), Qt::Key_Tab);
        visited << focusName();
    }
    QCOMPARE(visited, kFocusOrder + QStringList{"cmdZero"});
}

void MainWindowTest::shiftTabGoesBackwards() {
    QStringList visited{focusName()};
    for (std::size_t i = 0; i < quorvane::kButtonCount; ++i) {
        QTest::keyClick(window_->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        visited << focusName();
    }
    QStringList backwards{"cmdZero"};
    for (auto it = kFocusOrder.crbegin(); it != kFocusOrder.crend(); ++it) {
        backwards << *it;
    }
    QCOMPARE(visited, backwards);
}

// clang-format off
void MainWindowTest::input_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("shown");

    // The keyboard: Enter and Space press the focused button, which starts as "0" and then is the
    // button last clicked or reached with Tab; Escape and typed keys do nothing.
    QTest::newRow("Enter at start presses 0, not =") << "<Return>" << "";
    QTest::newRow("Enter presses 0 once the focus is back on it")
        << "<Tab> <Return> <Shift+Tab> <Return>" << "10";
    QTest::newRow("Space at start presses 0") << "<Space>" << "";
    QTest::newRow("Space presses the button reached with Tab")
        << "<Tab> <Space> <Shift+Tab> <Space>" << "10";
    QTest::newRow("keypad Enter presses the focused button") << "<Tab> <Num+Enter>" << "1";
    QTest::newRow("Enter after a click presses that button") << "7 <Return>" << "77";
    QTest::newRow("Space after a click presses that button") << "7 <Space>" << "77";
    QTest::newRow("Enter after clicking = evaluates again") << "7 + 8 = <Return>" << "30";
    QTest::newRow("typed keys do nothing") << "<7> <8> <X> <Backspace> <Delete>" << "";
    QTest::newRow("typed keys after a click do nothing") << "5 <7> <Backspace>" << "5";
    QTest::newRow("Escape does nothing") << "4 <Escape> <Return>" << "44";

    // Clicks: every button reaches its own operation and the display shows the result.
    QTest::newRow("every digit") << "1 2 3 4 5 6 7 8 9 0" << "1234567890";
    QTest::newRow("zero on an empty display") << "0 0" << "";
    QTest::newRow("the 26th digit does not appear")
        << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6" << "1234567890123456789012345";
    QTest::newRow("point and addition") << "1 . 5 + 1 =" << "2.5";
    QTest::newRow("Backspace") << "1 2 Backspace" << "1";
    QTest::newRow("addition") << "7 + 8 =" << "15";
    QTest::newRow("repeated equals") << "2 + 3 = =" << "10";
    QTest::newRow("subtraction") << "8 - 3 =" << "5";
    QTest::newRow("multiplication") << "6 x 7 =" << "42";
    QTest::newRow("division") << "8 / 2 =" << "4";
    QTest::newRow("division by zero") << "1 / 0 =" << "Division by zero!";
    QTest::newRow("power") << "2 x^y 1 0 =" << "1024";
    QTest::newRow("percentage") << "5 0 x 1 0 %" << "5";
    QTest::newRow("square root") << "9 Sqrt" << "3";
    QTest::newRow("square") << "4 Sqr" << "16";
    QTest::newRow("cube") << "3 x^3" << "27";
    QTest::newRow("factorial") << "5 !" << "120";
    QTest::newRow("factorial overflow") << "9 ! !" << "Overflow Error!";
    QTest::newRow("sine") << "9 0 Sin" << "1";
    QTest::newRow("cosine") << "6 0 Cos" << "0.5";
    QTest::newRow("tangent") << "4 5 Tan" << "1";
    QTest::newRow("reciprocal") << "4 1/x" << "0.25";
    QTest::newRow("change of sign") << "5 +/-" << "-5";
    QTest::newRow("hexadecimal") << "2 5 5 cmdShowHex" << "FF";
    QTest::newRow("memory at start") << "MR" << "0";
    QTest::newRow("memory subtract") << "5 M- MR" << "-5";
    QTest::newRow("C/AC clears display and memory") << "5 M+ C/AC" << "";
    QTest::newRow("memory after C/AC") << "5 M+ C/AC MR" << "0";
}
// clang-format on

void MainWindowTest::input() {
    QFETCH(QString, steps);
    QFETCH(QString, shown);
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        press(step);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QCOMPARE(displayText(), shown);
    QVERIFY(window_->isVisible());
}

// Enter reaches the window itself only while no button has the focus; the default button takes
// it then.
void MainWindowTest::enterWithoutAFocusedButtonPressesEquals() {
    for (const char* step : {"2", "+", "3"}) {
        press(QString::fromLatin1(step));
    }
    QApplication::focusWidget()->clearFocus();
    QCOMPARE(focusName(), QStringLiteral("(none)"));
    QVERIFY(button("cmdEqual")->isDefault());
    QTest::keyClick(window_->windowHandle(), Qt::Key_Return);
    QCOMPARE(displayText(), QStringLiteral("5"));
}

void MainWindowTest::escapeLeavesTheWindowOpen() {
    QSignalSpy rejected(window_.get(), &QDialog::rejected);
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    QVERIFY(window_->isVisible());
    QCOMPARE(rejected.count(), 0);
    QCOMPARE(focusName(), QStringLiteral("cmdZero"));
}

// Closing asks nothing: the window goes, and with it the last window, so the event loop ends.
void MainWindowTest::closingEndsTheProgram() {
    press("7");
    QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
    // A watchdog only, so that a window that stays open fails the test instead of hanging it.
    bool stayedOpen = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [&stayedOpen] {
        stayedOpen = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(10'000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!stayedOpen);
    QVERIFY(!window_->isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
