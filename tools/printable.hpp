#pragma once

#include <string>
#include <string_view>

namespace quorvane::tools {

// A press as it may be shown in a message on a terminal: printable ASCII and valid UTF-8 as they
// are; control bytes (C0, DEL and C1), bytes of invalid UTF-8, '\\' and '"' as C-style escapes
// ("\x00", "\x1b", "\\", "\""). With `cut`, the text was cut short, and a character it splits
// at its end is left out rather than shown as stray bytes.
std::string printable(std::string_view text, bool cut);

} // namespace quorvane::tools
