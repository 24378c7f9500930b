#include "main_window.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTimer>

#include "a11y/atspi_state_signal.hpp"
#include "a11y/focus_events.hpp"
#include "caption_font.hpp"
#include "frame_hints.hpp"
#include "program_icon.hpp"
#include "result_notice.hpp"
#include "translations.hpp"
#include "window_layout.hpp"
#include "window_rules.hpp"
#include "window_scale.hpp"

namespace quorvane::ui::qt {
namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The display's font where the face is installed; elsewhere the face the captions are drawn in,
// the desktop's own and already loaded by then, stands in at the same size and weight. Asking Qt
// for a face its font list lacks would make it fetch fontconfig's whole list of stand-ins for
// that name before the first paint, a few per cent of the start-up, only to draw fontconfig's
// first sans-serif, which need not be the desktop's. The font grows with the window.
QFont displayFont(const QFont& captions, const TwipsScale& scale) {
    const QString face = toQString(model::kDisplayFontFamily);
    QFont font(QFontDatabase::families().contains(face, Qt::CaseInsensitive)
                   ? face
                   : QFontInfo(captions).family());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(model::kDisplayFontPoints * scale.factor());
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

mainFrm::mainFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(toQString(model::kWindowName));
    setWindowTitle(toQString(model::kCaption));
    setIconAfterFirstPaint(*this);
    // The keypad and the display keep their places in every language: a right-to-left one does
    // not mirror the window.
    setLayoutDirection(Qt::LeftToRight);

    // The geometry of the client area, so the frame the window manager adds goes around it; a
    // window made larger by a large desktop font moves in as far as it takes to stay on screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    scale_ = TwipsScale(windowScale(font(), available.size()));
    QRect client(model::twipsToPixels(model::kClientLeft), model::twipsToPixels(model::kClientTop),
                 scale_.pixels(model::kClientWidth), scale_.pixels(model::kClientHeight));
    if (available.isValid()) {
        client.moveRight(std::min(client.right(), available.right() - kFrameAllowance.width()));
        client.moveBottom(std::min(client.bottom(), available.bottom() - kFrameAllowance.height()));
        client.moveLeft(std::max(client.left(), available.left()));
        client.moveTop(std::max(client.top(), available.top()));
    }
    setFixedSize(client.size());
    setGeometry(client);

    // Before the first focus move: a burst of keys must not leave a screen reader behind.
    coalesceFocusEvents();
    buildControls();

    // The frame's hints have to be on the native window before it is first mapped.
    create();
    applyFixedFrameHints(*this);

    // calculator_ ran its start-up as the window was created, before it is first shown.
    showDisplay();
}

// The captions' font is set once the buttons are there, on the window: the buttons take it from
// there, the display keeps its own face.
void mainFrm::buildControls() {
    buildDisplay();
    buildButtons();
    setFont(captionFont(font(), buttons_));
}

// The window's fonts are the desktop's, fitted to the buttons: where the desktop's font changes
// while the program runs, the captions are fitted anew and the display takes the new face. The
// window keeps its size; only the fonts follow.
void mainFrm::fitFonts() {
    setFont(captionFont(QApplication::font(this), buttons_));
    txtRes_->setFont(displayFont(font(), scale_));
}

// The buttons go before the window does, and the focus moves as they go: nothing is told then.
mainFrm::~mainFrm() { disconnect(qApp, nullptr, this, nullptr); }

void mainFrm::buildDisplay() {
    txtRes_ = new QLineEdit(this);
    txtRes_->setObjectName(toQString(model::kDisplayName));
    txtRes_->setAccessibleName(translated(model::kDisplayName, model::kDisplayAccessibleName));
    txtRes_->setGeometry(scale_.pixels(model::kDisplayRect));
    txtRes_->setFont(displayFont(font(), scale_));
    txtRes_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The engine's display cuts every text to this length; the box shows all of it.
    txtRes_->setMaxLength(static_cast<int>(DisplayText::kMaxLength));
    txtRes_->setReadOnly(true);
    txtRes_->setEnabled(false);
    // Disabled, it never takes the focus anyway; saying so keeps screen readers from offering it.
    txtRes_->setFocusPolicy(Qt::NoFocus);
    followPalette();
}

// The display is disabled, yet it is the one thing in the window that must be read: its text is
// drawn in the colours of an enabled box, which every look makes legible, rather than the faded
// ones of the disabled style. They are taken from the window's palette, again whenever it changes
// (a switch to a dark scheme while the program runs).
void mainFrm::followPalette() {
    const QPalette& window = palette();
    QPalette legible;
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base}) {
        legible.setColor(QPalette::Disabled, role, window.color(QPalette::Active, role));
    }
    txtRes_->setPalette(legible);
}

void mainFrm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && txtRes_ != nullptr) {
        followPalette();
    }
}

// A change of the desktop's font reaches each widget as a change of the application's font, which
// leaves alone the fonts the window set.
bool mainFrm::event(QEvent* event) {
    if (event->type() == QEvent::ApplicationFontChange && txtRes_ != nullptr) {
        fitFonts();
    }
    return QDialog::event(event);
}

void mainFrm::buildButtons() {
    std::array<QPushButton*, kButtonCount> byButton{};
    std::size_t made = 0;
    for (const model::ButtonLayout& layout : model::buttonLayout()) {
        const ButtonInfo& info = buttonInfo(layout.button);
        auto* button = new QPushButton(toQString(info.caption), this);
        button->setObjectName(toQString(info.name));
        button->setAccessibleName(translated(info.name, layout.accessibleName));
        button->setGeometry(scale_.pixels(layout.rect));
        // Enter presses whichever button has the focus, as Space does.
        button->setAutoDefault(true);
        const Button pressed = layout.button;
        connect(button, &QPushButton::clicked, this, [this, pressed] { press(pressed); });
        byButton[static_cast<std::size_t>(layout.button)] = button;
        buttons_[made++] = button;
        if (layout.button == model::kDefaultButton) {
            button->setDefault(true);
            toldDefault_ = button;
        }
    }

    // The display comes first in the focus order; being disabled, it is always passed over.
    QWidget* previous = txtRes_;
    for (Button inOrder : model::focusOrder()) {
        QPushButton* next = byButton[static_cast<std::size_t>(inOrder)];
        setTabOrder(previous, next);
        previous = next;
    }
    byButton[static_cast<std::size_t>(model::focusOrder()[0])]->setFocus(Qt::OtherFocusReason);
    connect(qApp, &QApplication::focusChanged, this, &mainFrm::tellDefaultMoved);
}

// The dialog makes the focused button the default one, and cmdEqual again when no button has the
// focus, without a word to the accessibility layer: screen readers would go on naming a stale
// default button. Each move is told as a state change of the button that lost the state and of
// the one that gained it: as an event to Qt's accessibility layer, for the bridges that pass it
// on, and as the signal on the AT-SPI bus itself, which Qt's bridge (up to 6.8 at least) does not
// send for this state.
void mainFrm::tellDefaultMoved() {
    QPushButton* now = nullptr;
    for (QPushButton* button : buttons_) {
        if (button->isDefault()) {
            now = button;
            break;
        }
    }
    if (now == toldDefault_) {
        return;
    }
    QAccessible::State changed;
    changed.defaultButton = true;
    for (QPushButton* button : {toldDefault_, now}) {
        if (button != nullptr) {
            QAccessibleStateChangeEvent event(button, changed);
            QAccessible::updateAccessibility(&event);
            tellAtspiStateChanged(*button, "is-default", button == now);
        }
    }
    toldDefault_ = now;
    emit defaultMoved(now);
}

void mainFrm::showDisplay() {
    txtRes_->setText(QString::fromStdString(calculator_.displayText().str()));
}

// After each press the new text is also told to screen readers; the text at start-up, empty,
// is not news. What tells them is made on the first press while one listens, off the way to the
// first paint, and never where no screen reader ever runs.
void mainFrm::press(Button button) {
    calculator_.click(button);
    showDisplay();
    if (!reader_.listening()) {
        return;
    }
    if (!notice_) {
        notice_ = std::make_unique<ResultNotice>(*txtRes_);
        connect(notice_.get(), &ResultNotice::said, this, &mainFrm::announced);
        connect(qApp, &QApplication::focusChanged, notice_.get(), &ResultNotice::holdOff);
    }
    notice_->announce(txtRes_->text());
}

// What the display shows, as text on the clipboard; the calculator is not asked anything. An
// empty display leaves the clipboard as it was, as the menu's greyed-out "Copy" says.
void mainFrm::copyDisplay() const {
    if (!txtRes_->text().isEmpty()) {
        QGuiApplication::clipboard()->setText(txtRes_->text());
    }
}

namespace {

// The keys that open a context menu from the keyboard: the Menu key and Shift+F10.
bool opensMenu(const QKeyEvent& event) {
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// While a popup is open, the focus widget stays what it was, so closing the popup moves no focus
// that the accessibility layer would hear of: a screen reader keeps its focus on the popup's
// item, gone now, and says nothing. Telling it the focused button again gives it back its place.
// A window that lost its activation to another one meanwhile has no focus to tell.
void tellFocusBack(const QWidget& window) {
    QWidget* focused = window.focusWidget();
    if (focused != nullptr && window.isActiveWindow()) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

// Escape, the platform's copy key and the menu keys do what the window's rules say
// (window_rules.hpp), whichever button has the focus: Escape nothing, as there is no cancel
// button; the copy key copies the display; the menu keys open the display's menu (the display
// itself never takes the focus). Every other key goes to the dialog, which moves the focus and
// presses buttons by the same rules.
void mainFrm::keyPressEvent(QKeyEvent* event) {
    const std::optional<model::Key> key = event->matches(QKeySequence::Cancel) ? model::Key::Escape
                                          : event->matches(QKeySequence::Copy) ? model::Key::Copy
                                          : opensMenu(*event) ? model::Key::ContextMenu
                                                              : std::optional<model::Key>();
    if (!key.has_value()) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (model::actionFor(*key)) {
    case model::KeyAction::CopyDisplay:
        copyDisplay();
        event->accept();
        return;
    case model::KeyAction::Nothing:
        event->accept();
        return;
    case model::KeyAction::OpenDisplayMenu:
        openDisplayMenu(txtRes_->mapToGlobal(QPoint(0, txtRes_->height())), true);
        event->accept();
        return;
    case model::KeyAction::PressFocused:
    case model::KeyAction::FocusNext:
    case model::KeyAction::FocusPrevious:
    case model::KeyAction::FocusUp:
    case model::KeyAction::FocusDown:
    case model::KeyAction::FocusLeft:
    case model::KeyAction::FocusRight:
        QDialog::keyPressEvent(event);
        return;
    }
}

// A disabled display passes its context-menu requests on to the window; on the display they open
// a menu with "Copy". From the keyboard (the X11 platform turns the Menu key into a request to the
// focused button) the menu is the display's too, opened below it.
void mainFrm::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        openDisplayMenu(txtRes_->mapToGlobal(QPoint(0, txtRes_->height())), true);
    } else if (txtRes_->geometry().contains(event->pos())) {
        openDisplayMenu(event->globalPos(), false);
    } else {
        QDialog::contextMenuEvent(event);
        return;
    }
    event->accept();
}

// Opened from the keyboard, its item is selected at once, as keyboard users expect: that is also
// what a screen reader reads ("Copy"), where a menu without a selection says nothing.
void mainFrm::openDisplayMenu(const QPoint& where, bool fromKeyboard) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("txtResMenu"));
    menu.setAccessibleName(translated(model::kDisplayName, model::kDisplayAccessibleName));
    QAction* copy = menu.addAction(translated(model::kCopyText), this, &mainFrm::copyDisplay);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!txtRes_->text().isEmpty());
    if (fromKeyboard) {
        QTimer::singleShot(0, &menu, [&menu, copy] { menu.setActiveAction(copy); });
    }
    menu.exec(where);
    tellFocusBack(*this);
}

} // namespace quorvane::ui::qt
