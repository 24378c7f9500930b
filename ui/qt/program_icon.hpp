#pragma once

class QWidget;

namespace quorvane::ui::qt {

// Gives the window the program icon, the same artwork at every size a window manager or task
// switcher asks for, once the window has been painted for the first time (or made active, if that
// comes first): the icon is the window manager's, no part of the first picture, and decoding its
// five images would delay that picture. Window managers take a new icon whenever it is set.
void setIconAfterFirstPaint(QWidget& window);

} // namespace quorvane::ui::qt
