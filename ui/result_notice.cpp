#include "result_notice.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quorvane::ui {
namespace {

// Qt gives a plain widget no role of its own; this one is a notification to assistive tools.
QAccessibleInterface* noticeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(ResultNotice::staticMetaObject.className()) &&
        object != nullptr && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

ResultNotice::ResultNotice(QWidget* display) : QWidget(display) {
    static const bool installed = [] {
        QAccessible::installFactory(noticeAccessible);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("txtResNotice"));
    // No size and no focus: nothing of it is ever drawn or reached by the keyboard or the mouse.
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ResultNotice::announce(const QString& text) {
    // Hidden first, so that showing it again is news to the screen reader even when the text is
    // the same as the last one ("=" twice on 0 + 0).
    hide();
    setAccessibleName(text);
    if (!text.isEmpty()) {
        show();
    }
}

} // namespace quorvane::ui
