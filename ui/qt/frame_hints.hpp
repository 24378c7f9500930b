#pragma once

class QWidget;

namespace quorvane::ui::qt {

// Tells an X11 window manager what the window's frame is: a fixed-size dialog with no task-bar
// button. Qt says "fixed size" through WM_NORMAL_HINTS (minimum = maximum) only, still offers the
// resize function in _MOTIF_WM_HINTS, and sets _NET_WM_STATE_SKIP_TASKBAR for no window type of its
// own (a Qt::Tool window is only a utility window). Both are put right here.
//
// Call it after the native window exists and before it is first shown: a window manager reads
// these when the window is mapped, and Qt keeps the state it finds on the window. On other
// platforms (offscreen, Wayland) it does nothing, and a build for a system without X11 compiles it
// to nothing.
void applyFixedFrameHints(QWidget& window);

} // namespace quorvane::ui::qt
