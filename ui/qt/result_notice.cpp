#include "result_notice.hpp"

#include <string>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>
#include <QtGlobal>

#include "announcement.hpp"
#include "translations.hpp"

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#define QUORVANE_ANNOUNCEMENT_EVENT 1
#endif

namespace quorvane::ui::qt {
namespace {

#ifndef QUORVANE_ANNOUNCEMENT_EVENT
// The notification window: a plain widget that Qt gives a role of its own, Notification.
class NoticeWindow final : public QWidget {
public:
    NoticeWindow() {
        static const bool installed = [] {
            QAccessible::installFactory(&NoticeWindow::accessible);
            return true;
        }();
        (void)installed;
        setObjectName(QStringLiteral("txtResNotice"));
        // Shown only to assistive technologies: no window on the screen, no focus, and no say
        // in when the program ends.
        setAttribute(Qt::WA_DontShowOnScreen);
        setAttribute(Qt::WA_QuitOnClose, false);
        setFocusPolicy(Qt::NoFocus);
    }

    void say(const QString& text) {
        // Hidden first, so that showing it again is news to the screen reader even when the
        // text is the same as the last one ("=" twice on 0 + 0).
        hide();
        setAccessibleName(text);
        show();
    }

private:
    static QAccessibleInterface* accessible(const QString& className, QObject* object) {
        auto* window = qobject_cast<QWidget*>(object);
        if (window != nullptr && window->objectName() == QLatin1String("txtResNotice") &&
            className == QLatin1String("QWidget")) {
            return new QAccessibleWidget(window, QAccessible::Notification);
        }
        return nullptr;
    }
};
#endif

} // namespace

ResultNotice::ResultNotice(QWidget& source) : source_(source) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ResultNotice::sayPending);
}

ResultNotice::~ResultNotice() = default;

void ResultNotice::announce(const QString& display) {
    // In the user's language, as the spoken names are (English where no catalog has the words).
    static const model::SpokenWords words = model::spokenWords(
        [](const model::WindowText& word) { return translated(word).toStdString(); });
    pending_ =
        QString::fromStdString(model::spokenDisplay(display.toStdString(), std::nullopt, words));
    settle_.start();
}

void ResultNotice::holdOff() {
#ifndef QUORVANE_ANNOUNCEMENT_EVENT
    // The notification window is a window coming and going, which the reader answers with a
    // look at every window of the program; an announcement is one small event, and holding it
    // made Qt 6.8's reader (Orca 48) fall behind a burst instead of keeping up.
    if (settle_.isActive()) {
        settle_.start();
    }
#endif
}

void ResultNotice::sayPending() {
#ifdef QUORVANE_ANNOUNCEMENT_EVENT
    QAccessibleAnnouncementEvent event(&source_, pending_);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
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
    static_cast<NoticeWindow&>(*window_).say(pending_);
#endif
    emit said(pending_);
}

} // namespace quorvane::ui::qt
