#pragma once

#include <functional>

class QWidget;

namespace quorvane::ui::qt {

// Runs `then` once, as soon as the window's first paint is drawn and on the screen, or at once if
// the window is made active before that (a window manager's focus, a task switcher showing it):
// for work that is no part of the first picture.
void afterFirstPaint(QWidget& window, std::function<void()> then);

} // namespace quorvane::ui::qt
