// The window under what desktops vary: their palettes and fonts, the clipboard, and screen
// readers. On Qt's offscreen platform, with the fonts a desktop would set.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "announcement.hpp"
#include "buttons.hpp"
#include "main_window.hpp"
#include "result_notice.hpp"
#include "window_layout.hpp"
#include "window_rules.hpp"

namespace {

double luminance(const QColor& color) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The arrow keys, and where each takes the focus.
constexpr std::pair<Qt::Key, quorvane::ui::model::KeyAction> kArrows[] = {
    {Qt::Key_Up, quorvane::ui::model::KeyAction::FocusUp},
    {Qt::Key_Down, quorvane::ui::model::KeyAction::FocusDown},
    {Qt::Key_Left, quorvane::ui::model::KeyAction::FocusLeft},
    {Qt::Key_Right, quorvane::ui::model::KeyAction::FocusRight},
};

// A palette as a desktop scheme gives it: window, text and base colours, and the faded colours it
// picks for disabled text, which are what made the display hard to read.
QPalette scheme(QColor window, QColor text, QColor base, QColor disabledText) {
    QPalette palette(text, window, window.lighter(), window.darker(), window.darker(150), text,
                     text, base, window);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

// What the window tells screen readers, announcement by announcement, while it lives.
class SpokenRecorder {
public:
    explicit SpokenRecorder(quorvane::ui::qt::mainFrm& window) {
        QObject::connect(&window, &quorvane::ui::qt::mainFrm::announced, &context_,
                         [this](const QString& text) { said_.push_back(text); });
    }

    // What was said once the presses have paused long enough to be announced; then forgotten.
    std::vector<QString> settled() {
        QTest::qWait(3 * quorvane::ui::qt::ResultNotice::kSettleMs);
        std::vector<QString> out;
        out.swap(said_);
        return out;
    }

private:
    QObject context_;
    std::vector<QString> said_;
};

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void displayIsLegibleInEveryScheme_data();
    void displayIsLegibleInEveryScheme();
    void displayStaysDisabled();
    void captionsFitTheirButtons_data();
    void captionsFitTheirButtons();
    void aFittingFontIsLeftAsItIs();
    void copyKeyPutsTheDisplayOnTheClipboard();
    void contextMenuOnTheDisplayCopies();
    void menuKeysOpenTheDisplaysMenu_data();
    void menuKeysOpenTheDisplaysMenu();
    void otherKeysOpenNoMenu_data();
    void otherKeysOpenNoMenu();
    void copyingAnEmptyDisplayKeepsTheClipboard();
    void theDisplaysMenuOpensAsTheModelSays();
    void aCopyIsConfirmed();
    void theFocusIsToldAgainAfterTheMenuInAnActiveWindow();
    void arrowKeysMoveAsTheModelSays();
    void heldArrowsAreNotTheKeypads();
    void eachPressAnnouncesTheDisplayOnce();
    void aBurstIsAnnouncedOnce();
    void eachMoveOfTheDefaultButtonIsTold();
    void onlyAListeningScreenReaderIsTold();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    void theNoticeIsNoControl();
#endif

private:
    QPushButton* button(const char* name) const {
        return window_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QLineEdit* display() const { return window_->findChild<QLineEdit*>("txtRes"); }
    // The notification, in the status bar that is a window of its own.
    static QWidget* notice() {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto found = std::find_if(windows.cbegin(), windows.cend(), [](const QWidget* w) {
            return w->objectName() == QStringLiteral("txtResNoticeBar");
        });
        return found != windows.cend()
                   ? (*found)->findChild<QWidget*>(QStringLiteral("txtResNotice"))
                   : nullptr;
    }
    void click(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            QTest::mouseClick(button(name), Qt::LeftButton);
        }
    }
    // Once the event loop runs again, which is inside the loop of a menu that opens: notes the
    // items of the popup menu then open ("Copy", "Copy (greyed)"), chooses its first item and
    // closes it.
    void chooseTheFirstItemOnceAMenuOpens(QStringList& offered) {
        QTimer::singleShot(0, this, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            for (QAction* action : menu->actions()) {
                offered << action->text() + (action->isEnabled() ? "" : " (greyed)");
            }
            if (!menu->actions().isEmpty()) {
                menu->actions().constFirst()->trigger();
            }
            menu->close();
        });
    }
    // Once the event loop runs again: notes whether a popup is open then, and closes it.
    void closeAPopupOnceOneOpens(bool& opened) {
        QTimer::singleShot(0, this, [&opened] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
    }
    // A request for a menu on the middle of `control`, by the mouse's right button or the
    // keyboard.
    static void requestMenu(QWidget* control, QContextMenuEvent::Reason by) {
        const QPoint middle = control->rect().center();
        QContextMenuEvent request(by, middle, control->mapToGlobal(middle));
        QApplication::sendEvent(control, &request);
    }
    void open() {
        window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
        // A screen reader listens: Qt's accessibility layer tells the window, as when one starts.
        QAccessible::setActive(true);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    std::unique_ptr<quorvane::ui::qt::mainFrm> window_;
    QFont desktopFont_;
    QPalette desktopPalette_;
};

void DesktopTest::initTestCase() {
    desktopFont_ = QApplication::font();
    desktopPalette_ = QApplication::palette();
}

void DesktopTest::init() { open(); }

void DesktopTest::cleanup() {
    window_.reset();
    QApplication::setFont(desktopFont_);
    QApplication::setPalette(desktopPalette_);
}

// clang-format off
void DesktopTest::displayIsLegibleInEveryScheme_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("default") << desktopPalette_;
    QTest::newRow("Breeze Dark")
        << scheme({49, 54, 59}, {239, 240, 241}, {35, 38, 41}, {101, 105, 109});
    QTest::newRow("Adwaita dark")
        << scheme({53, 53, 53}, {238, 238, 236}, {45, 45, 45}, {145, 145, 144});
    QTest::newRow("qt6ct darker")
        << scheme({51, 51, 51}, {240, 240, 240}, {34, 34, 34}, {100, 100, 100});
    QTest::newRow("high contrast")
        << scheme({0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {120, 120, 120});
    QTest::newRow("high contrast, light")
        << scheme({255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {150, 150, 150});
}
// clang-format on

// The display's colours come from the palette in use, also when it changes while the window is
// open, as when the desktop switches to a dark scheme.
void DesktopTest::displayIsLegibleInEveryScheme() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();
    const QPalette shown = display()->palette();
    const QColor text = shown.color(QPalette::Disabled, QPalette::Text);
    const QColor base = shown.color(QPalette::Disabled, QPalette::Base);
    QCOMPARE(text, palette.color(QPalette::Active, QPalette::Text));
    QCOMPARE(base, palette.color(QPalette::Active, QPalette::Base));
    QVERIFY2(contrast(text, base) >= 4.5, qPrintable(QString::number(contrast(text, base))));
    // The rest of the window keeps the scheme's own look.
    QCOMPARE(button("cmdZero")->palette().color(QPalette::Disabled, QPalette::ButtonText),
             palette.color(QPalette::Disabled, QPalette::ButtonText));
}

void DesktopTest::displayStaysDisabled() {
    click({"cmdTwo"});
    QVERIFY(!display()->isEnabled());
    QVERIFY(display()->isReadOnly());
    QCOMPARE(display()->focusPolicy(), Qt::NoFocus);
    QVERIFY(!display()->hasSelectedText());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(display());
    QVERIFY(spoken->state().disabled);
    QVERIFY(spoken->state().readOnly);
    QAccessibleTextInterface* text = spoken->textInterface();
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("2"));
}

void DesktopTest::captionsFitTheirButtons_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    for (const char* family : {"DejaVu Sans", "Cantarell", "Noto Sans"}) {
        for (double points : {8.0, 9.0, 10.0, 11.0, 12.0, 14.0, 16.0, 20.0}) {
            QTest::addRow("%s %g", family, points) << QString::fromLatin1(family) << points;
        }
    }
}

// Whatever the desktop's font, every caption fits inside its button with room to spare, in the
// desktop's own face. A font larger than 9 pt makes the whole window larger by its size over 9 pt
// (as far as the screen has room for it), so that the captions stay nearly as large as the
// desktop's text; at 9 pt and below the window has its design size.
void DesktopTest::captionsFitTheirButtons() {
    QFETCH(QString, family);
    QFETCH(double, points);
    QFont desktop(family);
    desktop.setPointSizeF(points);
    QVERIFY2(QFontInfo(desktop).family() == family,
             qPrintable(family + " is not installed (scripts/install-deps --test)"));
    QApplication::setFont(desktop);
    open();

    const QRect screen = window_->screen()->availableGeometry();
    const double fits = std::min((screen.width() - 16) / 209.0, (screen.height() - 48) / 266.0);
    const double scale = std::clamp(points / 9.0, 1.0, std::max(1.0, fits));
    auto scaled = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
    // The buttons' and window's sizes in twips, 15 to the pixel: 3135 x 3990 and "Backspace"'s.
    QCOMPARE(window_->size(), QSize(scaled(209), scaled(266)));
    QVERIFY(window_->frameGeometry().width() <= screen.width());
    QVERIFY(window_->geometry().bottom() + 48 <= screen.bottom() + 1);
    QVERIFY(screen.contains(window_->geometry()));
    if (points <= 9.0) {
        QCOMPARE(window_->geometry(), QRect(292, 110, 209, 266));
        QCOMPARE(button("cmdBackspace")->geometry(), QRect(88, 40, 65, 25));
    }
    QCOMPARE(display()->font().pointSizeF(), 8.25 * scale);
    QVERIFY(display()->font().bold());

    constexpr int kFrameAndMargin = 2 + 3; // frame and bevel, then free room, on each side
    for (const QPushButton* b : window_->findChildren<QPushButton*>()) {
        const QFont font = b->font();
        QCOMPARE(QFontInfo(font).family(), family);
        QVERIFY(QFontInfo(font).pointSizeF() <= QFontInfo(desktop).pointSizeF());
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(b->text());
        QVERIFY2(width + 2 * kFrameAndMargin <= b->width(),
                 qPrintable(QStringLiteral("%1: %2 px of text in a %3 px button at %4 pt")
                                .arg(b->text())
                                .arg(width)
                                .arg(b->width())
                                .arg(QFontInfo(font).pointSizeF())));
        QVERIFY(metrics.height() + 4 <= b->height());
    }
    // A low-vision user who raises the font well above the design's gets captions nearly as
    // large as the desktop's text, as long as the screen has room for the window. (A face wider
    // than the design's, such as DejaVu Sans, still shrinks a little to fit "Backspace".)
    const int eight = QFontMetrics(button("cmdEight")->font()).tightBoundingRect("8").height();
    const int desktopEight = QFontMetrics(desktop).tightBoundingRect("8").height();
    if (points >= 14.0 && points / 9.0 <= fits) {
        QVERIFY2(eight >= 0.8 * desktopEight,
                 qPrintable(QStringLiteral("the caption 8 is %1 px, the desktop's %2 px")
                                .arg(eight)
                                .arg(desktopEight)));
    }
}

void DesktopTest::aFittingFontIsLeftAsItIs() {
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPointSizeF(6.5);
    QApplication::setFont(desktop);
    open();
    for (const QPushButton* b : window_->findChildren<QPushButton*>()) {
        QCOMPARE(b->font(), desktop);
    }
}

// Ctrl+C copies what the display shows and nothing else: the focus stays, nothing is pressed,
// and the calculation goes on as if it had not happened.
void DesktopTest::copyKeyPutsTheDisplayOnTheClipboard() {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    click({"cmdTwo", "cmdPlus", "cmdThree", "cmdEqual"});
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(window_->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("5"));
    QCOMPARE(display()->text(), QStringLiteral("5"));
    QCOMPARE(QApplication::focusWidget(), focused);
    click({"cmdEqual"});
    QCOMPARE(display()->text(), QStringLiteral("10")); // "=" again, as "2 + 3 = =" gives
    click({"cmdFour"});
    QCOMPARE(display()->text(), QStringLiteral("4"));
}

// The display is disabled, so a right click on it reaches the window, which offers "Copy".
void DesktopTest::contextMenuOnTheDisplayCopies() {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    click({"cmdSeven", "cmdDot", "cmdFive"});
    QWidget* focused = QApplication::focusWidget();
    QStringList offered;
    chooseTheFirstItemOnceAMenuOpens(offered);
    requestMenu(display(), QContextMenuEvent::Mouse);
    QCOMPARE(offered, QStringList{"Copy"});
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("7.5"));
    QCOMPARE(window_->focusWidget(), focused);
    click({"cmdSix"});
    QCOMPARE(display()->text(), QStringLiteral("7.56"));

    // Elsewhere in the window there is no menu.
    bool menuOpened = false;
    closeAPopupOnceOneOpens(menuOpened);
    requestMenu(button("cmdSix"), QContextMenuEvent::Mouse);
    QCoreApplication::processEvents();
    QVERIFY(!menuOpened);
}

// The menu keys on whichever button has the focus open the display's menu, as a right click on
// the display does: the display never takes the focus, and this is Copy's way from the keyboard.
void DesktopTest::menuKeysOpenTheDisplaysMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("asRequest"); // as the X11 platform sends the Menu key
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
    QTest::newRow("request from the keyboard") << 0 << 0 << true;
}

void DesktopTest::menuKeysOpenTheDisplaysMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, asRequest);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    click({"cmdFour", "cmdDot", "cmdTwo"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    QCOMPARE(focused, button("cmdThree"));
    QStringList offered;
    chooseTheFirstItemOnceAMenuOpens(offered);
    if (asRequest) {
        requestMenu(focused, QContextMenuEvent::Keyboard);
    } else {
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(offered, QStringList{"Copy"});
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("4.2"));
    QCOMPARE(window_->focusWidget(), focused);
    QCOMPARE(display()->text(), QStringLiteral("4.2"));
}

// Nothing to copy: the clipboard keeps what the user put there, from the key as from the menu,
// and nothing is said.
void DesktopTest::copyingAnEmptyDisplayKeepsTheClipboard() {
    SpokenRecorder recorder(*window_);
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(window_->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(recorder.settled(), std::vector<QString>{});
    click({"cmdFive", "cmdCac"});
    recorder.settled();
    QTest::keyClick(window_->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(recorder.settled(), std::vector<QString>{});
    QStringList offered;
    chooseTheFirstItemOnceAMenuOpens(offered); // a greyed-out action does nothing when triggered
    requestMenu(display(), QContextMenuEvent::Mouse);
    QCOMPARE(offered, QStringList{"Copy (greyed)"});
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

// Whether the menu opens, and with Copy greyed or not, is the model's; a menu that does not open
// leaves the keys to the window (Tab moves on), one that opened is closed by Escape.
void DesktopTest::theDisplaysMenuOpensAsTheModelSays() {
    using quorvane::ui::model::MenuOpenedBy;
    struct Row {
        std::initializer_list<const char*> presses;
        MenuOpenedBy by;
    };
    const Row rows[] = {
        {{}, MenuOpenedBy::Keyboard},
        {{}, MenuOpenedBy::Mouse},
        {{"cmdFive", "cmdCac"}, MenuOpenedBy::Keyboard},
        {{"cmdFive"}, MenuOpenedBy::Keyboard},
        {{"cmdFive"}, MenuOpenedBy::Mouse},
    };
    for (const Row& row : rows) {
        open();
        click(row.presses);
        const std::string shown = display()->text().toStdString();
        const quorvane::ui::model::DisplayMenu expected =
            quorvane::ui::model::displayMenu(shown, row.by);
        bool opened = false;
        bool enabled = false;
        bool selected = false;
        const bool keyboard = row.by == MenuOpenedBy::Keyboard;
        QTimer::singleShot(0, this, [&opened, &enabled, &selected, keyboard] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = true;
                enabled = menu->actions().constFirst()->isEnabled();
                // The menu selects its item once its own loop runs; a second at most.
                for (int wait = 0; keyboard && wait < 100 && menu->activeAction() == nullptr;
                     ++wait) {
                    QTest::qWait(10);
                }
                selected = menu->activeAction() == menu->actions().constFirst();
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        QWidget* focused = QApplication::focusWidget();
        if (row.by == MenuOpenedBy::Keyboard) {
            QTest::keyClick(focused, Qt::Key_Menu);
        } else {
            requestMenu(display(), QContextMenuEvent::Mouse);
        }
        QCoreApplication::processEvents();
        const QByteArray where = QByteArray::fromStdString("display \"" + shown + "\"");
        QVERIFY2(opened == expected.opens, where.constData());
        QVERIFY2(!opened || enabled == expected.copyEnabled, where.constData());
        // From the keyboard its item is selected at once, for a screen reader to read.
        QVERIFY2(!opened || !keyboard || selected, where.constData());
        QVERIFY2(QApplication::activePopupWidget() == nullptr, where.constData());
        QCOMPARE(window_->focusWidget(), focused);
        QTest::keyClick(focused, Qt::Key_Tab);
        QVERIFY2(window_->focusWidget() != focused, where.constData());
    }
}

// The display's menu never takes the focus, so when it closes the focused button is told again;
// but not where another window took over while the menu was open: the focus told would be one
// the user has left.
void DesktopTest::theFocusIsToldAgainAfterTheMenuInAnActiveWindow() {
    click({"cmdFive"});
    QWidget* const focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    for (const bool leaves : {false, true}) {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        std::vector<QWidget*> told;
        const QMetaObject::Connection recording =
            connect(window_.get(), &quorvane::ui::qt::mainFrm::focusToldAgain, this,
                    [&told](QPushButton* button) { told.push_back(button); });
        bool opened = false;
        // The offscreen platform leaves no window active when a popup closes, where a desktop
        // gives the activation back to the popup's window: the window takes it back here.
        QWidget* const back = leaves ? &other : window_.get();
        QTimer::singleShot(0, this, [&opened, &other, back, leaves] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            opened = true;
            if (leaves) {
                other.show();
            }
            menu->close();
            back->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(back));
        });
        QTest::keyClick(focused, Qt::Key_Menu);
        QCoreApplication::processEvents();
        QVERIFY(opened);
        QCOMPARE(window_->isActiveWindow(), !leaves);
        disconnect(recording);
        QCOMPARE(told, leaves ? std::vector<QWidget*>{} : std::vector<QWidget*>{focused});
        other.hide();
    }
}

// The copy key's copy is confirmed with the display as the model says it, after its press.
void DesktopTest::aCopyIsConfirmed() {
    SpokenRecorder recorder(*window_);
    struct Row {
        std::initializer_list<const char*> presses;
        quorvane::Button last;
    };
    const Row rows[] = {
        {{"cmdOne", "cmdDot", "cmdFive"}, quorvane::Button::cmdFive},
        {{"cmdCac", "cmdOne", "cmdSix", "cmdShowHex"}, quorvane::Button::cmdShowHex},
    };
    for (const Row& row : rows) {
        click(row.presses);
        recorder.settled();
        QTest::keyClick(window_->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        const std::string shown = display()->text().toStdString();
        QCOMPARE(QApplication::clipboard()->text(), display()->text());
        QCOMPARE(recorder.settled(), std::vector<QString>{QString::fromStdString(
                                         quorvane::ui::model::spokenCopy(shown, row.last))});
    }
}

// From every button each arrow key moves the focus where the model says, and the default button
// follows it.
void DesktopTest::arrowKeysMoveAsTheModelSays() {
    for (const quorvane::ui::model::ButtonLayout& layout : quorvane::ui::model::buttonLayout()) {
        const char* from = quorvane::buttonInfo(layout.button).name.data();
        for (const auto& [key, action] : kArrows) {
            // The keypad's arrows, with Num Lock off, are the same keys.
            for (const Qt::KeyboardModifier keypad : {Qt::NoModifier, Qt::KeypadModifier}) {
                button(from)->setFocus(Qt::TabFocusReason);
                QTest::keyClick(button(from), key, keypad);
                const char* to =
                    quorvane::buttonInfo(quorvane::ui::model::focusAfter(layout.button, action))
                        .name.data();
                QVERIFY2(QApplication::focusWidget() == button(to), from);
                QVERIFY2(button(to)->isDefault(), to);
            }
        }
    }
    QCOMPARE(display()->text(), QString()); // nothing was pressed
}

// An arrow with Ctrl, Alt or Shift held is a key of its own (a desktop's or a screen reader's),
// not the arrow the window moves across the keypad with. From Sqrt, whose neighbours in the Tab
// order are none of its neighbours on the keypad.
void DesktopTest::heldArrowsAreNotTheKeypads() {
    for (const Qt::KeyboardModifier held :
         {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier}) {
        for (const auto& [key, action] : kArrows) {
            const quorvane::Button across =
                quorvane::ui::model::focusAfter(quorvane::Button::cmdSqrt, action);
            if (across == quorvane::Button::cmdSqrt) {
                continue; // at the keypad's edge the arrow would not move it either
            }
            button("cmdSqrt")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button("cmdSqrt"), key, held);
            QVERIFY2(QApplication::focusWidget() !=
                         button(quorvane::buttonInfo(across).name.data()),
                     qPrintable(QKeySequence(held | key).toString()));
        }
    }
    QCOMPARE(display()->text(), QString()); // nothing was pressed
}

// After every press its display is said once, as a listener needs to hear it. The buttons keep
// their spoken names and the focus.
void DesktopTest::eachPressAnnouncesTheDisplayOnce() {
    SpokenRecorder recorder(*window_);
    const QString equalsName =
        QAccessible::queryAccessibleInterface(button("cmdEqual"))->text(QAccessible::Name);
    QWidget* focused = QApplication::focusWidget();

    // Each press once, with the button that showed the display (Show Hex's "10" is "1 0").
    constexpr const char* kPresses[] = {
        "cmdTwo", "cmdDot",     "cmdPlus",      "cmdThree",     "cmdEqual",     "cmdEqual",
        "cmdCac", "cmdZero",    "cmdDot",       "cmdBackspace", "cmdBackspace", "cmdOne",
        "cmdSix", "cmdShowHex", "cmdPlusminus", "cmdDivide",    "cmdZero",      "cmdEqual",
    };
    for (const char* press : kPresses) {
        button(press)->click();
        const std::string shown = display()->text().toStdString();
        QCOMPARE(recorder.settled(),
                 std::vector<QString>{QString::fromStdString(
                     quorvane::ui::model::spokenDisplay(shown, quorvane::findButton(press)))});
    }
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(QAccessible::queryAccessibleInterface(button("cmdEqual"))->text(QAccessible::Name),
             equalsName);
}

// Presses faster than speech end in one announcement, of the last display.
void DesktopTest::aBurstIsAnnouncedOnce() {
    SpokenRecorder recorder(*window_);
    for (int round = 0; round < 20; ++round) {
        for (const char* name : {"cmdSeven", "cmdPlus", "cmdEight", "cmdEqual"}) {
            button(name)->click();
            QTest::qWait(5);
        }
    }
    QCOMPARE(display()->text(), QStringLiteral("300"));
    QCOMPARE(recorder.settled(), std::vector<QString>{"300"});
}

// The dialog makes the focused button its default: each move is told to screen readers, so
// that they never name a stale default, and only the focused button says it is the default.
void DesktopTest::eachMoveOfTheDefaultButtonIsTold() {
    QStringList moves;
    connect(window_.get(), &quorvane::ui::qt::mainFrm::defaultMoved, this,
            [&moves](QPushButton* now) { moves << (now != nullptr ? now->objectName() : "-"); });
    QCOMPARE(QApplication::focusWidget(), button("cmdZero"));
    for (int tab = 0; tab < 33; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), button("cmdZero"));
    QCOMPARE(moves.size(), 33);
    QCOMPARE(moves.constFirst(), QStringLiteral("cmdOne"));
    QCOMPARE(moves.constLast(), QStringLiteral("cmdZero"));
    QCOMPARE(moves.count("cmdTan"), 1);
    for (QPushButton* b : window_->findChildren<QPushButton*>()) {
        const bool isDefault = QAccessible::queryAccessibleInterface(b)->state().defaultButton;
        QVERIFY2(isDefault == (b == button("cmdZero")), qPrintable(b->objectName()));
    }
    click({"cmdSeven"});
    QCOMPARE(moves.constLast(), QStringLiteral("cmdSeven"));

    // Another window taking over and giving the window back moves no default: the focused
    // button keeps it.
    const qsizetype told = moves.size();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(moves.size(), told);
    QVERIFY(button("cmdSeven")->isDefault());
}

// Where no screen reader listens nothing is told and nothing is made to tell it; a reader that
// starts after the window hears the next press, and one that ends hears no more.
void DesktopTest::onlyAListeningScreenReaderIsTold() {
    QAccessible::setActive(false);
    SpokenRecorder recorder(*window_);
    click({"cmdFour"});
    QCOMPARE(recorder.settled(), std::vector<QString>{});
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(notice(), nullptr);
#endif
    QAccessible::setActive(true);
    click({"cmdTwo"});
    QCOMPARE(recorder.settled(), std::vector<QString>{"42"});
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QVERIFY(notice() != nullptr);
#endif
    QAccessible::setActive(false);
    click({"cmdOne"});
    QCOMPARE(recorder.settled(), std::vector<QString>{});
    QCOMPARE(display()->text(), QStringLiteral("421"));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The notification is a window of its own that never reaches the screen, made on the first
// press: the calculator's window keeps its controls (the buttons and the display), and closing it
// still ends the program.
void DesktopTest::theNoticeIsNoControl() {
    QCOMPARE(notice(), nullptr);
    SpokenRecorder recorder(*window_);
    click({"cmdNine"});
    QCOMPARE(recorder.settled(), std::vector<QString>{"9"});
    QWidget* notice = DesktopTest::notice();
    QVERIFY(notice != nullptr);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(notice);
    QCOMPARE(spoken->role(), QAccessible::Notification);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("9"));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
    // Orca 43 leaves out the word "notification" for one inside a status bar.
    QWidget* bar = notice->window();
    QVERIFY(bar != window_.get());
    QCOMPARE(spoken->parent()->role(), QAccessible::StatusBar);
    QVERIFY(bar->testAttribute(Qt::WA_DontShowOnScreen));
    QVERIFY(!bar->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QAccessible::queryAccessibleInterface(window_.get())->childCount(),
             static_cast<int>(quorvane::kButtonCount) + 1);

    QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
    QTimer watchdog; // fails a window that stays open instead of hanging
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(10'000);
    QCOMPARE(QApplication::exec(), 0);
}
#endif

// F10 alone, and the menu keys with another modifier, are not the menu keys: nothing opens.
void DesktopTest::otherKeysOpenNoMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+F10") << int(Qt::Key_F10) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+F10")
        << int(Qt::Key_F10) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Shift+F9") << int(Qt::Key_F9) << int(Qt::ShiftModifier);
    QTest::newRow("Alt+Menu") << int(Qt::Key_Menu) << int(Qt::AltModifier);
}

void DesktopTest::otherKeysOpenNoMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    click({"cmdFour"});
    QWidget* focused = QApplication::focusWidget();
    bool opened = false;
    closeAPopupOnceOneOpens(opened);
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QCOMPARE(display()->text(), QStringLiteral("4"));
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
