#include "focus_events.hpp"

#include <QAccessible>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace quorvane::ui {
namespace {

void handle(QAccessibleEvent* event);

// Hands an event on to the platform's accessibility bridge, as if no handler were installed.
void deliver(QAccessibleEvent* event) {
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&handle);
}

// The focus move not yet told, and the spell in which further moves are held.
struct Pending {
    QPointer<QObject> object;
    int child = -1;
    QTimer* spell = nullptr;
};
Pending* pending = nullptr;

void tellHeld() {
    if (pending->object.isNull()) {
        return;
    }
    QAccessibleEvent held(pending->object.data(), QAccessible::Focus);
    held.setChild(pending->child);
    pending->object.clear();
    deliver(&held);
}

void handle(QAccessibleEvent* event) {
    if (event->type() == QAccessible::StateChanged) {
        // A button's states are read with its focus, whenever that is told.
        deliver(event);
        return;
    }
    if (event->type() != QAccessible::Focus || event->object() == nullptr) {
        tellHeld();
        deliver(event);
        return;
    }
    if (pending->spell->isActive()) {
        pending->object = event->object();
        pending->child = event->child();
        return;
    }
    deliver(event);
    pending->spell->start();
}

} // namespace

void coalesceFocusEvents() {
    if (pending != nullptr) {
        return;
    }
    pending = new Pending;
    pending->spell = new QTimer(QCoreApplication::instance());
    pending->spell->setInterval(kFocusSettleMs);
    // A move held at the end of the spell is told, and opens a spell of its own; a quiet spell
    // ends the holding.
    QObject::connect(pending->spell, &QTimer::timeout, [] {
        if (pending->object.isNull()) {
            pending->spell->stop();
        } else {
            tellHeld();
        }
    });
    QObject::connect(pending->spell, &QObject::destroyed, [] {
        QAccessible::installUpdateHandler(nullptr);
        delete pending;
        pending = nullptr;
    });
    QAccessible::installUpdateHandler(&handle);
}

} // namespace quorvane::ui
