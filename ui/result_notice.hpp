#pragma once

#include <QString>
#include <QWidget>

namespace quorvane::ui {

// Tells a screen reader the display's new text after each press. The display itself never has
// the focus, and screen readers stay silent about text that changes away from the focus; what
// they do present is a notification that appears. This object is such a notification: named
// after the text, it is shown anew for every press, so the reader speaks the result while the
// focus stays on the pressed button.
//
// It is never drawn: a window that is not put on the screen, so it is no control of the
// calculator's window either. Being a window of the program rather than a part of that window
// keeps the reader from first reciting where it sits ("... dialog, Display read only text").
class ResultNotice final : public QWidget {
    Q_OBJECT

public:
    ResultNotice();

    // Says the text, once; says nothing for an empty text.
    void announce(const QString& text);
};

} // namespace quorvane::ui
