#include "main_window.hpp"

#include <algorithm>
#include <array>

#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QString>

#include "frame_hints.hpp"
#include "window_layout.hpp"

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
}

void mainFrm::buildButtons() {
    std::array<QPushButton*, kButtonCount + 1> byFocus{}; // index = focus place, 0 unused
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
        byFocus[static_cast<std::size_t>(layout.focus)] = button;
        if (layout.button == Button::cmdEqual) {
            button->setDefault(true);
        }
    }

    // The display comes first in the focus order; being disabled, it is always passed over.
    QWidget* previous = txtRes_;
    for (std::size_t place = 1; place < byFocus.size(); ++place) {
        setTabOrder(previous, byFocus[place]);
        previous = byFocus[place];
    }
    byFocus[1]->setFocus(Qt::OtherFocusReason);
}

void mainFrm::showDisplay() {
    txtRes_->setText(QString::fromStdString(calculator_.displayText().str()));
}

void mainFrm::press(Button button) {
    calculator_.click(button);
    showDisplay();
}

// There is no cancel button: Escape leaves the window open. Every other key goes to the dialog.
void mainFrm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorvane::ui
