#include "program_icon.hpp"

#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <QWidget>

// The icons are compiled into this static library; its resources are registered by hand because
// nothing else refers to them and the linker would drop them. Q_INIT_RESOURCE cannot be used
// inside a namespace.
static void registerResources() { Q_INIT_RESOURCE(quorvane); }

namespace quorvane::ui {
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

// Waits for the window's first Paint event: the icon is set once that paint is drawn and on the
// screen (a queued call runs after it). A window made active before then (a window manager's
// focus, a task switcher showing it) gets its icon at once. Then this goes.
class IconAfterFirstPaint final : public QObject {
public:
    explicit IconAfterFirstPaint(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) {
            return false;
        }
        if (event->type() == QEvent::Paint) {
            QMetaObject::invokeMethod(this, &IconAfterFirstPaint::setIcon, Qt::QueuedConnection);
        } else if (event->type() == QEvent::WindowActivate) {
            setIcon();
        }
        return false;
    }

private:
    void setIcon() {
        if (done_) {
            return;
        }
        done_ = true;
        window_.removeEventFilter(this);
        window_.setWindowIcon(programIcon());
        deleteLater();
    }

    QWidget& window_;
    bool done_ = false;
};

} // namespace

void setIconAfterFirstPaint(QWidget& window) {
    registerResources();
    new IconAfterFirstPaint(window);
}

} // namespace quorvane::ui
