#include "notice_window.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quorvane::ui::qt {
namespace {

constexpr QLatin1String kBarName("txtResNoticeBar");
constexpr QLatin1String kNoticeName("txtResNotice");

// Plain widgets that Qt gives roles of their own: the window a status bar, its child a
// notification.
QAccessibleInterface* noticeAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || className != QLatin1String("QWidget")) {
        return nullptr;
    }
    if (widget->objectName() == kBarName) {
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    }
    if (widget->objectName() == kNoticeName) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

NoticeWindow::NoticeWindow() : notice_(this) {
    static const bool installed = [] {
        QAccessible::installFactory(&noticeAccessible);
        return true;
    }();
    (void)installed;
    setObjectName(kBarName);
    notice_.setObjectName(kNoticeName);
    // Shown only to assistive technologies: no window on the screen, no focus, and no say in
    // when the program ends. The window stays shown; the notification comes and goes in it.
    for (QWidget* widget : {static_cast<QWidget*>(this), &notice_}) {
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->setFocusPolicy(Qt::NoFocus);
    }
    setAttribute(Qt::WA_QuitOnClose, false);
    notice_.hide();
    show();
}

void NoticeWindow::say(const QString& text) {
    // Hidden first, so that showing it again is news to the screen reader even when the text is
    // the same as the last one ("=" twice on 0 + 0).
    notice_.hide();
    notice_.setAccessibleName(text);
    notice_.show();
}

} // namespace quorvane::ui::qt
