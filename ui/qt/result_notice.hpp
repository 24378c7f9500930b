#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace quorvane::ui::qt {

class NoticeWindow;

// Tells a screen reader a text about the display (its spoken form after the presses, the
// confirmation of a copy), while the focus stays on the pressed button: the display itself never
// has the focus, and screen readers stay silent about text that changes away from it.
//
// Presses in quick succession are announced together: the text is said once the presses (and,
// with the notification window, the focus moves among them) have paused for kSettleMs, so a
// burst ends in one announcement of its last display and the reader (and the accessibility bus)
// is never handed more than it can speak.
//
// With Qt 6.8 and later the text is an assertive announcement of the display: a screen reader
// stops saying the one before, so the newest display is the one heard. Before, it is the name of
// a notification that appears (a11y/notice_window.hpp), which no reader is told to cut short.
class ResultNotice final : public QObject {
    Q_OBJECT

public:
    // source: the widget whose text is announced (the display).
    explicit ResultNotice(QWidget& source);
    ~ResultNotice() override;

    // Says the text once the presses pause; a text not yet said is dropped for it.
    void announce(const QString& spoken);

    // More keys (a focus move): with the notification window, a text not yet said waits until
    // they pause too, so that a burst of keys, presses among them, ends in one announcement.
    void holdOff();

    static constexpr int kSettleMs = 100;

signals:
    // The text just given to the screen reader.
    void said(const QString& text);

private:
    void sayPending();

    QWidget& source_;
    QTimer settle_;
    QString pending_;
    std::unique_ptr<NoticeWindow> window_; // where there is no announcement event
};

} // namespace quorvane::ui::qt
