#include "program_icon.hpp"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "first_paint.hpp"

// The icons are compiled into this static library; its resources are registered by hand because
// nothing else refers to them and the linker would drop them. Q_INIT_RESOURCE cannot be used
// inside a namespace.
static void registerResources() { Q_INIT_RESOURCE(quorvane); }

namespace quorvane::ui::qt {
namespace {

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

} // namespace

void setIconAfterFirstPaint(QWidget& window) {
    registerResources();
    afterFirstPaint(window, [&window] { window.setWindowIcon(programIcon()); });
}

} // namespace quorvane::ui::qt
