#pragma once

#include <string>
#include <string_view>

#include "window_texts.hpp"

namespace quorvane::ui::model {

// What a screen reader is given to say after a press: the display's text as a listener needs to
// hear it. Speech reads a trailing "." as the end of a sentence ("1." would sound as "1") and a
// leading one not at all, so a point with no digit on one side is spoken as the word; an empty
// display, which would say nothing, is spoken as kEmptyAnnouncement. Numbers, exponent forms
// ("1E+20") and messages ("Overflow Error!") are left as they are. Shared by every window.
//
// The two words are the English ones unless a window gives its user's (translated by their
// contexts, kEmptyDisplayText and kPointText).
struct AnnouncementWords {
    std::string_view empty = kEmptyDisplayText.english;
    std::string_view point = kPointText.english;
};
std::string announcementText(std::string_view display, const AnnouncementWords& words = {});

inline constexpr std::string_view kEmptyAnnouncement = kEmptyDisplayText.english;
inline constexpr std::string_view kPointWord = kPointText.english;

} // namespace quorvane::ui::model
