#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quorvane::ui::model {

// The layout table as JSON, as quorvane-layout-dump prints it for the window tests
// (tests/e2e/window_layout.py): the client area, the display, and each button in the order of the
// enum with its control name, caption, spoken name, rectangle in twips and place in the Tab order.
std::string layoutJson();

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 passed through.
std::string jsonString(std::string_view text);

// Writes `text` to `out` and closes it; whether all of it reached the file. A full disk can show
// as the text is written (a stream without a buffer, or a text longer than its buffer) or only as
// the buffer is flushed on closing.
bool writeAndClose(std::FILE* out, std::string_view text);

} // namespace quorvane::ui::model
