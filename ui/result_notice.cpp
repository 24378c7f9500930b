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

ResultNotice::ResultNotice() {
    static const bool installed = [] {
        QAccessible::installFactory(noticeAccessible);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("txtResNotice"));
    // Shown only to assistive technologies: no window on the screen, no focus, and no say in
    // when the program ends.
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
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
