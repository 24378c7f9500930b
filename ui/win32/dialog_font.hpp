#pragma once

#include <windows.h>

#include <string_view>

namespace quorvane::ui::win32 {

// A font of the classic dialog family where Windows has it; otherwise the face Windows itself
// uses for message boxes, at the same size and weight. A bold is only taken from a face that has
// one of its own: Windows thickens a face without one (Microsoft Sans Serif, which stands in for
// "MS Sans Serif", has none) into strokes barely darker than its regular, and the display would
// lose the weight that sets it apart from the buttons. Such a face gives way to the message
// font's, then to the faces Windows ships with a bold; only where none has one is the thickened
// weight kept.
HFONT dialogFont(std::string_view family, int hundredthsOfPoints, LONG weight, UINT dpi);

// Whether the font is drawn from a face of its own weight, rather than thickened from a lighter
// face: a face's bold is another file, with another full name ("Tahoma Bold").
bool hasOwnWeight(HFONT font);

} // namespace quorvane::ui::win32
