#pragma once

#include <string>
#include <string_view>

namespace quorvane::ui {

// What a screen reader is given to say after a press: the display's text as a listener needs to
// hear it. Speech reads a trailing "." as the end of a sentence ("1." would sound as "1") and a
// leading one not at all, so a point with no digit on one side is spoken as the word; an empty
// display, which would say nothing, is spoken as kEmptyAnnouncement. Numbers, exponent forms
// ("1E+20") and messages ("Overflow Error!") are left as they are. Shared by every window.
std::string announcementText(std::string_view display);

inline constexpr std::string_view kEmptyAnnouncement = "empty";
inline constexpr std::string_view kPointWord = "point";

} // namespace quorvane::ui
