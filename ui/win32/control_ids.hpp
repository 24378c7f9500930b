#pragma once

#include "buttons.hpp"

namespace quorvane::ui::win32 {

// The dialog-item ids of the window's controls: the display, then one per button in the order of
// Button. They stay clear of the dialog manager's own IDOK (1) and IDCANCEL (2).
inline constexpr int kDisplayId = 1000;

constexpr int buttonId(Button button) noexcept { return kDisplayId + 1 + static_cast<int>(button); }

} // namespace quorvane::ui::win32
