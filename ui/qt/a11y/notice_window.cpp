#include "notice_window.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quorvane::ui::qt {
namespace {

constexpr QLatin1String kNoticeName("txtResNotice");

// A plain widget that Qt gives a role of its own, Notification.
QAccessibleInterface* noticeAccessible(const QString& className, QObject* object) {
    auto* window = qobject_cast<QWidget*>(object);
    if (window != nullptr && window->objectName() == kNoticeName &&
        className == QLatin1String("QWidget")) {
        return new QAccessibleWidget(window, QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

NoticeWindow::NoticeWindow() {
    static const bool installed = [] {
        QAccessible::installFactory(&noticeAccessible);
        return true;
    }();
    (void)installed;
    setObjectName(kNoticeName);
    // Shown only to assistive technologies: no window on the screen, no focus, and no say in
    // when the program ends.
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
}

void NoticeWindow::say(const QString& text) {
    // Hidden first, so that showing it again is news to the screen reader even when the text is
    // the same as the last one ("=" twice on 0 + 0).
    hide();
    setAccessibleName(text);
    show();
}

} // namespace quorvane::ui::qt
