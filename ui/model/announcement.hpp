#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "buttons.hpp"
#include "window_texts.hpp"

namespace quorvane::ui::model {

// What a screen reader is given to say for the display: its text as a listener needs to hear it
// to write it down. Speech readers take "1.5" for "1 dot 5" (or, in German, "1 5") and read the
// digits after a point as one large number, so every sign of a number is said as a word of the
// user's language and the digits after the point one by one:
//   "1.25"     -> "1 point 2 5"       "9."     -> "9 point"      ".5" -> "point 5"
//   "-3"       -> "minus 3"           "1.5E-05" -> "1 point 5 times ten to the power of minus 5"
//   "FF" after Show Hex -> "F, F"     (a hexadecimal number is read digit by digit: "1, 0", not ten)
//   ""         -> "empty"             "Division by zero!" -> the message in the user's language
// The digits before the point stay a number ("125" is said as a number), which is how a number is
// written down. Shared by every window: each fills SpokenWords from its catalogs.
struct SpokenWords {
    std::string empty{kEmptyDisplayText.english};
    std::string point{kPointText.english};
    std::string minus{kMinusText.english};
    std::string exponent{kExponentText.english}; // %1 stands for the exponent as spoken
    std::string copied{kCopiedText.english};     // %1 stands for the display as spoken
    std::array<std::string, kMessageTexts.size()> messages{std::string(kMessageTexts[0].english),
                                                           std::string(kMessageTexts[1].english),
                                                           std::string(kMessageTexts[2].english)};
};

// Every word from the front end's catalog lookup (UTF-8): translate(kPointText) and so on.
SpokenWords spokenWords(const std::function<std::string(const WindowText&)>& translate);

// The display as spoken after `pressed` (the button whose press showed it; none at start-up).
// Show Hex makes the display a hexadecimal number, spoken digit by digit.
std::string spokenDisplay(std::string_view display, std::optional<Button> pressed,
                          const SpokenWords& words = {});

// The confirmation of a copy of `display`, shown after `lastPressed`: "Copied 5".
std::string spokenCopy(std::string_view display, std::optional<Button> lastPressed,
                       const SpokenWords& words = {});

} // namespace quorvane::ui::model
