// The window under what desktops vary: their palettes and fonts, the clipboard, and screen
// readers. On Qt's offscreen platform, with the fonts a desktop would set.

#include <algorithm>
#include <memory>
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
#include <QTest>
#include <QTimer>

#include "main_window.hpp"
#include "window_layout.hpp"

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

// Counts the times a widget is shown, with its spoken name at that moment: a widget being shown is
// what the accessibility layer passes on to screen readers as an object appearing.
class ShowRecorder : public QObject {
public:
    std::vector<QString> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            shown.push_back(static_cast<QWidget*>(watched)->accessibleName());
        }
        return false;
    }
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
    void eachPressAnnouncesTheDisplayOnce();
    void theNoticeIsNoControl();

private:
    QPushButton* button(const char* name) const {
        return window_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QLineEdit* display() const { return window_->findChild<QLineEdit*>("txtRes"); }
    static QWidget* notice() {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto found = std::find_if(windows.cbegin(), windows.cend(), [](const QWidget* w) {
            return w->objectName() == QStringLiteral("txtResNotice");
        });
        return found != windows.cend() ? *found : nullptr;
    }
    void click(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            QTest::mouseClick(button(name), Qt::LeftButton);
        }
    }
    void open() {
        window_ = std::make_unique<quorvane::ui::mainFrm>();
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    std::unique_ptr<quorvane::ui::mainFrm> window_;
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
        for (double points : {9.0, 10.0, 11.0, 12.0}) {
            QTest::addRow("%s %g", family, points) << QString::fromLatin1(family) << points;
        }
    }
}

// Whatever the desktop's font, every caption fits inside its button with room to spare, in the
// desktop's own face; the buttons keep their sizes.
void DesktopTest::captionsFitTheirButtons() {
    QFETCH(QString, family);
    QFETCH(double, points);
    QFont desktop(family);
    desktop.setPointSizeF(points);
    QVERIFY2(QFontInfo(desktop).family() == family,
             qPrintable(family + " is not installed (scripts/install-deps --test)"));
    QApplication::setFont(desktop);
    open();

    constexpr int kFrameAndMargin = 2 + 3; // frame and bevel, then free room, on each side
    for (const QPushButton* b : window_->findChildren<QPushButton*>()) {
        const QFont font = b->font();
        QCOMPARE(QFontInfo(font).family(), family);
        QVERIFY(QFontInfo(font).pointSizeF() <= points);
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
    // The window keeps the layout table's size whatever the font.
    QCOMPARE(window_->size(), QSize(quorvane::ui::twipsToPixels(quorvane::ui::kClientWidth),
                                    quorvane::ui::twipsToPixels(quorvane::ui::kClientHeight)));
    QCOMPARE(button("cmdBackspace")->geometry(), QRect(88, 40, 65, 25));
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
    QTimer::singleShot(0, this, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            offered << action->text();
        }
        menu->actions().constFirst()->trigger();
        menu->close();
    });
    const QPoint inside = display()->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, inside, display()->mapToGlobal(inside));
    QApplication::sendEvent(display(), &request);
    QCOMPARE(offered, QStringList{"Copy"});
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("7.5"));
    QCOMPARE(window_->focusWidget(), focused);
    click({"cmdSix"});
    QCOMPARE(display()->text(), QStringLiteral("7.56"));

    // Elsewhere in the window there is no menu.
    bool menuOpened = false;
    QTimer::singleShot(0, this, [&menuOpened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuOpened = true;
            popup->close();
        }
    });
    const QPoint onButton = button("cmdSix")->rect().center();
    QContextMenuEvent elsewhere(QContextMenuEvent::Mouse, onButton,
                                button("cmdSix")->mapToGlobal(onButton));
    QApplication::sendEvent(button("cmdSix"), &elsewhere);
    QCoreApplication::processEvents();
    QVERIFY(!menuOpened);
}

// After every press a notification named after the new display text appears, once; an empty
// display is announced by nothing. The buttons keep their spoken names and the focus.
void DesktopTest::eachPressAnnouncesTheDisplayOnce() {
    QWidget* notice = DesktopTest::notice();
    QVERIFY(notice != nullptr);
    ShowRecorder recorder;
    notice->installEventFilter(&recorder);
    const QString equalsName =
        QAccessible::queryAccessibleInterface(button("cmdEqual"))->text(QAccessible::Name);
    QWidget* focused = QApplication::focusWidget();

    using Shown = std::vector<QString>;
    auto shownAfter = [this, &recorder](const char* name) {
        recorder.shown.clear();
        button(name)->click();
        return recorder.shown;
    };
    QCOMPARE(shownAfter("cmdTwo"), Shown{"2"});
    QCOMPARE(shownAfter("cmdPlus"), Shown{"2"});
    QCOMPARE(shownAfter("cmdThree"), Shown{"3"});
    QCOMPARE(shownAfter("cmdEqual"), Shown{"5"});
    QCOMPARE(shownAfter("cmdEqual"), Shown{"10"});
    QCOMPARE(shownAfter("cmdCac"), Shown{});
    QCOMPARE(shownAfter("cmdZero"), Shown{});
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(QAccessible::queryAccessibleInterface(button("cmdEqual"))->text(QAccessible::Name),
             equalsName);
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
}

// The notification is a window of its own that never reaches the screen: the calculator's window
// keeps its controls (the buttons and the display), and closing it still ends the program.
void DesktopTest::theNoticeIsNoControl() {
    click({"cmdNine"});
    QWidget* notice = DesktopTest::notice();
    QVERIFY(notice != nullptr);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(notice);
    QCOMPARE(spoken->role(), QAccessible::Notification);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("9"));
    QVERIFY(notice->testAttribute(Qt::WA_DontShowOnScreen));
    QVERIFY(!notice->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QAccessible::queryAccessibleInterface(window_.get())->childCount(),
             static_cast<int>(quorvane::kButtonCount) + 1);
    click({"cmdCac"});
    QVERIFY(notice->isHidden());
    click({"cmdOne"});
    QVERIFY(notice->isVisible());

    QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
    QTimer watchdog; // fails a window that stays open instead of hanging
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(10'000);
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
