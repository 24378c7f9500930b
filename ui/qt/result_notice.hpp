#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace quorvane::ui::qt {

// Tells a screen reader the display's text after the presses, while the focus stays on the pressed
// button: the display itself never has the focus, and screen readers stay silent about text that
// changes away from it.
//
// Presses in quick succession are announced together: the text is said once the presses (and,
// with the notification window, the focus moves among them) have paused for kSettleMs, so a
// burst ends in one announcement of its last display and the reader (and the accessibility bus)
// is never handed more than it can speak.
//
// With Qt 6.8 and later the text is an announcement of the display, which screen readers say as
// it is. Before, it is the name of a notification that appears: a never-drawn window of the
// program, made on the first announcement (not a part of the calculator's window, which keeps the
// reader from first reciting where it sits, "... dialog, Display read only text").
class ResultNotice final : public QObject {
    Q_OBJECT

public:
    // source: the widget whose text is announced (the display).
    explicit ResultNotice(QWidget& source);
    ~ResultNotice() override;

    // Says the text, or the word for an empty display, once the presses pause.
    void announce(const QString& display);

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
    std::unique_ptr<QWidget> window_; // the notification window, where there is no announcement
};

} // namespace quorvane::ui::qt
