#include "result_notice.hpp"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <QtGlobal>

#include "a11y/notice_window.hpp"

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#define QUORVANE_ANNOUNCEMENT_EVENT 1
#endif

namespace quorvane::ui::qt {

ResultNotice::ResultNotice(QWidget& source) : source_(source) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ResultNotice::sayPending);
}

ResultNotice::~ResultNotice() = default;

void ResultNotice::announce(const QString& spoken) {
    pending_ = spoken;
    settle_.start();
}

void ResultNotice::holdOff() {
#ifndef QUORVANE_ANNOUNCEMENT_EVENT
    // The notification is an object coming and going, which the reader answers with a look
    // around it; an announcement is one small event, and holding it made Qt 6.8's reader
    // (Orca 48) fall behind a burst instead of keeping up.
    if (settle_.isActive()) {
        settle_.start();
    }
#endif
}

void ResultNotice::sayPending() {
#ifdef QUORVANE_ANNOUNCEMENT_EVENT
    // Assertive: the reader stops the display it is still saying, so a press that comes faster
    // than speech is heard with its own display and no older one after it.
    QAccessibleAnnouncementEvent event(&source_, pending_);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    (void)source_;
    // Showing the notice window closes an open popup: a press just before the Menu key would
    // close the menu the key opened. The notice waits for the menu to close.
    if (QApplication::activePopupWidget() != nullptr) {
        settle_.start();
        return;
    }
    if (!window_) {
        window_ = std::make_unique<NoticeWindow>();
    }
    window_->say(pending_);
#endif
    emit said(pending_);
}

} // namespace quorvane::ui::qt
