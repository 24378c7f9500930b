#pragma once

#include <string>

#include <windows.h>

namespace quorvane::ui::win32 {

// Gives a control the name screen readers speak for it, in place of its caption ("Square root"
// rather than "Sqrt"). Everything else they read of it (role, state, value, place, default
// action) stays what Windows itself tells them for that kind of control.
//
// The name lasts as long as the control. COM must be initialised on the control's thread.
void giveSpokenName(HWND control, std::wstring name);

} // namespace quorvane::ui::win32
