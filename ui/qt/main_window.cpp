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
                          Qt::WindowCloseButtonHint),
      // In the user's language, as the spoken names are (English where no catalog has the words).
      words_(model::spokenWords(
          [](const model::WindowText& word) { return translated(word).toStdString(); })) {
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
    setFont(captionFont(font(), byButton_));
}

// The window's fonts are the desktop's, fitted to the buttons: where the desktop's font changes
// while the program runs, the captions are fitted anew and the display takes the new face. The
// window keeps its size; only the fonts follow.
void mainFrm::fitFonts() {
    setFont(captionFont(QApplication::font(this), byButton_));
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
    for (const model::ButtonLayout& layout : model::buttonLayout()) {
        const ButtonInfo& info = buttonInfo(layout.button);
        auto* button = new QPushButton(toQString(info.caption), this);
        button->setObjectName(toQString(info.name));
        button->setAccessibleName(translated(info.name, layout.accessibleName));
        button->setGeometry(scale_.pixels(layout.rect));
        // Enter presses whichever button has the focus, as Space does.
        button->setAutoDefault(true);
        // The arrow keys reach the button first, which would move the focus along the Tab order.
        button->installEventFilter(this);
        const Button pressed = layout.button;
        connect(button, &QPushButton::clicked, this, [this, pressed] { press(pressed); });
        byButton_[static_cast<std::size_t>(layout.button)] = button;
        if (layout.button == model::kDefaultButton) {
            button->setDefault(true);
            toldDefault_ = button;
        }
    }

    // The display comes first in the focus order; being disabled, it is always passed over.
    QWidget* previous = txtRes_;
    for (Button inOrder : model::focusOrder()) {
        QPushButton* next = buttonOf(inOrder);
        setTabOrder(previous, next);
        previous = next;
    }
    buttonOf(model::focusOrder()[0])->setFocus(Qt::OtherFocusReason);
    connect(qApp, &QApplication::focusChanged, this, &mainFrm::followFocus);
}

QPushButton* mainFrm::buttonOf(Button button) const {
    return byButton_[static_cast<std::size_t>(button)];
}

// The button with the window's focus, which it keeps while another window is active.
std::optional<Button> mainFrm::focusedButton() const {
    const QWidget* focused = focusWidget();
    for (std::size_t i = 0; i < byButton_.size(); ++i) {
        if (byButton_[i] != nullptr && byButton_[i] == focused) {
            return static_cast<Button>(i);
        }
    }
    return std::nullopt;
}

// The default button is the model's (model::defaultButton): the focused one. The dialog moves
// its default the same way as the focus moves, but puts cmdEqual back while the window is
// inactive, and it does all that without a word to the accessibility layer: screen readers would
// go on naming a stale default button. Each move is told as a state change of the button that
// lost the state and of the one that gained it: as an event to Qt's accessibility layer, for the
// bridges that pass it on, and as the signal on the AT-SPI bus itself, which Qt's bridge (up to
// 6.8 at least) does not send for this state.
void mainFrm::followFocus() {
    QPushButton* now = buttonOf(model::defaultButton(focusedButton()));
    if (!now->isDefault()) {
        now->setDefault(true);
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

// After each press the new text is also told to screen readers, in its spoken form; the text at
// start-up, empty, is not news.
void mainFrm::press(Button button) {
    calculator_.click(button);
    showDisplay();
    lastPressed_ = button;
    tell(toQString(model::spokenDisplay(calculator_.displayText().str(), lastPressed_, words_)));
}

// What tells screen readers is made on the first text while one listens, off the way to the
// first paint, and never where no screen reader ever runs.
void mainFrm::tell(const QString& spoken) {
    if (!reader_.listening()) {
        return;
    }
    if (!notice_) {
        notice_ = std::make_unique<ResultNotice>(*txtRes_);
        connect(notice_.get(), &ResultNotice::said, this, &mainFrm::announced);
        connect(qApp, &QApplication::focusChanged, notice_.get(), &ResultNotice::holdOff);
    }
    notice_->announce(spoken);
}

// What the display shows, as text on the clipboard, when the model offers the copy; the
// calculator is not asked anything. The copy is confirmed to screen readers ("Copied 5").
void mainFrm::copyDisplay() {
    const std::string& text = calculator_.displayText().str();
    if (!model::copyOffered(text)) {
        return;
    }
    QGuiApplication::clipboard()->setText(txtRes_->text());
    tell(toQString(model::spokenCopy(text, lastPressed_, words_)));
}

namespace {

// The keys that open a context menu from the keyboard: the Menu key and Shift+F10.
bool opensMenu(const QKeyEvent& event) {
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// The keys a focused button would answer itself: the arrows, Enter and Space, with or without
// the keypad's modifier (the keypad's arrows without Num Lock, its Enter).
std::optional<model::Key> buttonKeyOf(const QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return std::nullopt;
    }
    switch (event.key()) {
    case Qt::Key_Up:
        return model::Key::Up;
    case Qt::Key_Down:
        return model::Key::Down;
    case Qt::Key_Left:
        return model::Key::Left;
    case Qt::Key_Right:
        return model::Key::Right;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return model::Key::Enter;
    case Qt::Key_Space:
        return model::Key::Space;
    default:
        return std::nullopt;
    }
}

} // namespace

// The keys the focused button would answer itself do what the model says: the arrow keys move
// the focus across the keypad (model::focusAfter), where the button would move it along the Tab
// order; Enter and Space are left to the button, which presses itself as by a click, where the
// model says so, and do nothing where it does not.
bool mainFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const std::optional<model::Key> key = buttonKeyOf(*static_cast<QKeyEvent*>(event));
    const std::optional<Button> focused = focusedButton();
    if (!key.has_value() || !focused.has_value()) {
        return QDialog::eventFilter(watched, event);
    }
    const model::KeyAction action = model::actionFor(*key);
    if (model::movesFocus(action)) {
        if (const Button to = model::focusAfter(*focused, action); to != *focused) {
            buttonOf(to)->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    return action == model::KeyAction::PressFocused ? QDialog::eventFilter(watched, event) : true;
}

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
    const model::KeyAction action = model::actionFor(*key);
    if (action == model::KeyAction::PressFocused || model::movesFocus(action)) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (action == model::KeyAction::CopyDisplay) {
        copyDisplay();
    } else if (action == model::KeyAction::OpenDisplayMenu) {
        openDisplayMenuBelow();
    }
    event->accept();
}

// A disabled display passes its context-menu requests on to the window; on the display they open
// a menu with "Copy". From the keyboard (the X11 platform turns the Menu key into a request to the
// focused button) the menu is the display's too, opened below it.
void mainFrm::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        openDisplayMenuBelow();
    } else if (txtRes_->geometry().contains(event->pos())) {
        openDisplayMenu(event->globalPos(), model::MenuOpenedBy::Mouse);
    } else {
        QDialog::contextMenuEvent(event);
        return;
    }
    event->accept();
}

// From the keyboard the display's menu opens below the display, which has no focus to point at.
void mainFrm::openDisplayMenuBelow() {
    openDisplayMenu(txtRes_->mapToGlobal(QPoint(0, txtRes_->height())),
                    model::MenuOpenedBy::Keyboard);
}

// Whether it opens and what it offers are the model's (model::displayMenu): from the keyboard,
// only with something to copy. Opened from the keyboard, its item is selected at once, as
// keyboard users expect: that is also what a screen reader reads ("Copy"), where a menu without
// a selection says nothing. While it is open the focus widget stays what it was, so its closing
// moves no focus the accessibility layer would hear of: the focused button is told again, as the
// model says (model::focusToTellAfterMenu).
void mainFrm::openDisplayMenu(const QPoint& where, model::MenuOpenedBy by) {
    const model::DisplayMenu offered = model::displayMenu(calculator_.displayText().str(), by);
    if (!offered.opens) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("txtResMenu"));
    menu.setAccessibleName(translated(model::kDisplayName, model::kDisplayAccessibleName));
    QAction* copy = menu.addAction(translated(model::kCopyText), this, &mainFrm::copyDisplay);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(offered.copyEnabled);
    if (by == model::MenuOpenedBy::Keyboard) {
        QTimer::singleShot(0, &menu, [&menu, copy] { menu.setActiveAction(copy); });
    }
    menu.exec(where);
    if (const std::optional<Button> told =
            model::focusToTellAfterMenu(focusedButton(), isActiveWindow())) {
        QAccessibleEvent event(buttonOf(*told), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
        emit focusToldAgain(buttonOf(*told));
    }
}

} // namespace quorvane::ui::qt
