#pragma once

#include <windows.h>

namespace quorvane::ui::win32 {

// The Windows program's life: opens the calculator's window and runs its messages until it
// closes. The status to end with: 0 once the window has closed, 1 when Windows refused it.
int runWindow(HINSTANCE instance);

} // namespace quorvane::ui::win32
