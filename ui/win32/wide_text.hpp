#pragma once

#include <string>
#include <string_view>

namespace quorvane::ui::win32 {

// The program's texts are UTF-8 (the engine's display, the layout table, the announcements'
// words); Windows takes and gives UTF-16. Text that is not valid UTF-8 comes out with U+FFFD in
// place of what cannot be read.
std::wstring widened(std::string_view text);
std::string narrowed(std::wstring_view text);

} // namespace quorvane::ui::win32
