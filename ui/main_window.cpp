#include "main_window.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QString>

#include "caption_font.hpp"
#include "frame_hints.hpp"
#include "result_notice.hpp"
#include "window_layout.hpp"
#include "window_rules.hpp"

// The icons are compiled into this static library; its resources are registered by hand because
// nothing else refers to them and the linker would drop them. Q_INIT_RESOURCE cannot be used
// inside a namespace.
static void registerResources() { Q_INIT_RESOURCE(quorvane); }

namespace quorvane::ui {
namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect toPixels(const TwipsRect& r) {
    return {twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width),
            twipsToPixels(r.height)};
}

// The program icon, the same artwork at every size a window manager or task switcher asks for.
// Each image is read as the PNG it is: QIcon::addFile would first probe every image and icon
// plugin Qt has (loading QtSvg among them), which costs more start-up time than the rest of the
// window together.
QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 72}) {
        QImageReader reader(QStringLiteral(":/icons/quorvane-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// The display's font where the face exists; elsewhere fontconfig's sans-serif of the same size
// and weight stands in.
QFont displayFont() {
    QFont font(toQString(kDisplayFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kDisplayFontPoints);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

mainFrm::mainFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    registerResources();
    setObjectName(toQString(kWindowName));
    setWindowTitle(toQString(kCaption));
    setWindowIcon(programIcon());

    // The geometry of the client area, so the frame the window manager adds goes around it.
    const QRect client(twipsToPixels(kClientLeft), twipsToPixels(kClientTop),
                       twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    setFixedSize(client.size());
    setGeometry(client);

    buildDisplay();
    buildButtons();

    // The frame's hints have to be on the native window before it is first mapped.
    create();
    applyFixedFrameHints(*this);

    // calculator_ ran its start-up as the window was created, before it is first shown.
    showDisplay();
}

mainFrm::~mainFrm() = default;

void mainFrm::buildDisplay() {
    txtRes_ = new QLineEdit(this);
    txtRes_->setObjectName(toQString(kDisplayName));
    txtRes_->setAccessibleName(toQString(kDisplayAccessibleName));
    txtRes_->setGeometry(toPixels(kDisplayRect));
    txtRes_->setFont(displayFont());
    txtRes_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The engine's display cuts every text to this length; the box shows all of it.
    txtRes_->setMaxLength(static_cast<int>(DisplayText::kMaxLength));
    txtRes_->setReadOnly(true);
    txtRes_->setEnabled(false);
    // Disabled, it never takes the focus anyway; saying so keeps screen readers from offering it.
    txtRes_->setFocusPolicy(Qt::NoFocus);
    followPalette();
    notice_ = std::make_unique<ResultNotice>();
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

void mainFrm::buildButtons() {
    std::array<QPushButton*, kButtonCount> byButton{};
    std::array<QPushButton*, kButtonCount> all{};
    std::size_t made = 0;
    for (const ButtonLayout& layout : buttonLayout()) {
        const ButtonInfo& info = buttonInfo(layout.button);
        auto* button = new QPushButton(toQString(info.caption), this);
        button->setObjectName(toQString(info.name));
        button->setAccessibleName(toQString(layout.accessibleName));
        button->setGeometry(toPixels(layout.rect));
        // Enter presses whichever button has the focus, as Space does.
        button->setAutoDefault(true);
        const Button pressed = layout.button;
        connect(button, &QPushButton::clicked, this, [this, pressed] { press(pressed); });
        byButton[static_cast<std::size_t>(layout.button)] = button;
        all[made++] = button;
        if (layout.button == kDefaultButton) {
            button->setDefault(true);
        }
    }
    const QFont captions = captionFont(font(), all);
    for (QPushButton* button : all) {
        button->setFont(captions);
    }

    // The display comes first in the focus order; being disabled, it is always passed over.
    QWidget* previous = txtRes_;
    for (Button inOrder : focusOrder()) {
        QPushButton* next = byButton[static_cast<std::size_t>(inOrder)];
        setTabOrder(previous, next);
        previous = next;
    }
    byButton[static_cast<std::size_t>(focusOrder()[0])]->setFocus(Qt::OtherFocusReason);
}

void mainFrm::showDisplay() {
    txtRes_->setText(QString::fromStdString(calculator_.displayText().str()));
}

// After each press the new text is also told to screen readers; the text at start-up, empty,
// is not news.
void mainFrm::press(Button button) {
    calculator_.click(button);
    showDisplay();
    notice_->announce(txtRes_->text());
}

// What the display shows, as text on the clipboard; the calculator is not asked anything.
void mainFrm::copyDisplay() const { QGuiApplication::clipboard()->setText(txtRes_->text()); }

// Escape and the platform's copy key do what the window's rules say (window_rules.hpp): Escape
// nothing, as there is no cancel button; the copy key copies the display, whichever button has
// the focus. Every other key goes to the dialog, which moves the focus and presses buttons by the
// same rules.
void mainFrm::keyPressEvent(QKeyEvent* event) {
    const std::optional<Key> key = event->matches(QKeySequence::Cancel) ? Key::Escape
                                   : event->matches(QKeySequence::Copy) ? Key::Copy
                                                                        : std::optional<Key>();
    if (!key.has_value()) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (actionFor(*key)) {
    case KeyAction::CopyDisplay:
        copyDisplay();
        event->accept();
        return;
    case KeyAction::Nothing:
        event->accept();
        return;
    case KeyAction::PressFocused:
    case KeyAction::FocusNext:
    case KeyAction::FocusPrevious:
    case KeyAction::OpenDisplayMenu:
        QDialog::keyPressEvent(event);
        return;
    }
}

// A disabled display passes its context-menu requests on to the window; on the display they open
// a menu with "Copy".
void mainFrm::contextMenuEvent(QContextMenuEvent* event) {
    if (!txtRes_->geometry().contains(event->pos())) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("txtResMenu"));
    QAction* copy = menu.addAction(tr("Copy"), this, &mainFrm::copyDisplay);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!txtRes_->text().isEmpty());
    menu.exec(event->globalPos());
    event->accept();
}

} // namespace quorvane::ui
