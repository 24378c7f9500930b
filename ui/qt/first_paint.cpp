#include "first_paint.hpp"

#include <utility>

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

namespace quorvane::ui::qt {
namespace {

// Waits for the window's first Paint event; a call queued from it runs once that paint is drawn
// and flushed to the screen. Then this goes.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> then)
        : QObject(&window), window_(window), then_(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) {
            return false;
        }
        if (event->type() == QEvent::Paint) {
            QMetaObject::invokeMethod(this, &FirstPaintWatch::run, Qt::QueuedConnection);
        } else if (event->type() == QEvent::WindowActivate) {
            run();
        }
        return false;
    }

private:
    void run() {
        if (done_) {
            return;
        }
        done_ = true;
        window_.removeEventFilter(this);
        then_();
        deleteLater();
    }

    QWidget& window_;
    std::function<void()> then_;
    bool done_ = false;
};

} // namespace

void afterFirstPaint(QWidget& window, std::function<void()> then) {
    new FirstPaintWatch(window, std::move(then));
}

} // namespace quorvane::ui::qt
