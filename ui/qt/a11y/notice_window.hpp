#pragma once

#include <QString>
#include <QWidget>

namespace quorvane::ui::qt {

// For Qt before 6.8, which has no announcement event (QAccessibleAnnouncementEvent): a text is
// told to screen readers as the name of a notification that appears, a never-drawn child of a
// never-drawn window of the program. Nothing here can tell a screen reader to drop an older text
// for a newer one (6.8's assertive announcement does): what these Qt versions allow is to say
// fewer, which ResultNotice does by waiting for the presses to pause.
//
// The window's accessible role is StatusBar and the notification's Notification: Orca 43 says a
// notification that appears after the word "notification" ("notification 5"), but one inside a
// status bar by its text alone ("5"), as a status bar's messages are.
//
// Delete this file, its use in result_notice.cpp and the QUORVANE_ANNOUNCEMENT_EVENT test there
// once the oldest Qt the program is built with is 6.8.
class NoticeWindow final : public QWidget {
public:
    NoticeWindow();

    // Says the text, even the same one as last time.
    void say(const QString& text);

private:
    QWidget notice_;
};

} // namespace quorvane::ui::qt
