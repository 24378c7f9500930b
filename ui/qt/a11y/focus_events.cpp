#include "focus_events.hpp"

#include <algorithm>
#include <utility>

#include <QAccessible>
#include <QCoreApplication>
#include <QtGlobal>

namespace quorvane::ui::qt {

FocusEventCoalescer::FocusEventCoalescer(std::function<void(QAccessibleEvent*)> tell,
                                         int shortestMs, int longestMs)
    : tell_(std::move(tell)), shortestMs_(shortestMs), longestMs_(longestMs) {
    spell_.setInterval(shortestMs_);
    connect(&spell_, &QTimer::timeout, this, [this] {
        if (held_.isNull()) {
            spell_.stop();
            spell_.setInterval(shortestMs_);
        } else {
            tellHeld();
            spell_.start(std::min(2 * spell_.interval(), longestMs_));
        }
    });
}

namespace {

// Changes a reader reads off the object when it looks at it, not news it speaks as it comes:
// they need not wait for the focus to be told first.
bool readWhenLookedAt(QAccessible::Event type) {
    switch (type) {
    case QAccessible::StateChanged:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextSelectionChanged:
    case QAccessible::ValueChanged:
        return true;
    default:
        return false;
    }
}

} // namespace

void FocusEventCoalescer::handle(QAccessibleEvent* event) {
    if (readWhenLookedAt(event->type())) {
        tell_(event);
        return;
    }
    if (event->type() != QAccessible::Focus || event->object() == nullptr) {
        tellHeld();
        tell_(event);
        return;
    }
    if (spell_.isActive()) {
        held_ = event->object();
        heldChild_ = event->child();
        return;
    }
    tell_(event);
    spell_.start();
}

void FocusEventCoalescer::tellHeld() {
    if (held_.isNull()) {
        return;
    }
    QAccessibleEvent held(held_.data(), QAccessible::Focus);
    held.setChild(heldChild_);
    held_.clear();
    tell_(&held);
}

namespace {

FocusEventCoalescer* installed = nullptr;

void handleInstalled(QAccessibleEvent* event) { installed->handle(event); }

// On to the platform's bridge, as if no handler were installed.
void tellPlatform(QAccessibleEvent* event) {
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&handleInstalled);
}

} // namespace

void coalesceFocusEvents() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Measured with Qt 6.8 and the Orca of its time (48): that Orca keeps up with a burst of
    // moves told as they come, dropping the moves a later one makes stale, and held moves made
    // it lag by tens of seconds instead of one or two. So they are told as they come.
    return;
#endif
    if (installed != nullptr) {
        return;
    }
    installed = new FocusEventCoalescer(&tellPlatform);
    installed->setParent(QCoreApplication::instance());
    QObject::connect(installed, &QObject::destroyed, [] {
        QAccessible::installUpdateHandler(nullptr);
        installed = nullptr;
    });
    QAccessible::installUpdateHandler(&handleInstalled);
}

} // namespace quorvane::ui::qt
