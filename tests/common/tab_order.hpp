#pragma once

// The window's Tab order, first to last, as its users meet it: the digits first, then the point,
// equals and the operators, the functions, Show Hex last. Written out here, apart from the
// layout table whose focus places give it, so that the model's rules and the Qt window are both
// held to it and a slip in the table shows.

#include <iterator>
#include <string_view>

#include "buttons.hpp"

namespace quorvane::testing {

inline constexpr std::string_view kTabOrder[] = {
    "cmdZero",      "cmdOne",       "cmdTwo",     "cmdThree",  "cmdFour",      "cmdFive",
    "cmdSix",       "cmdSeven",     "cmdEight",   "cmdNine",   "cmdDot",       "cmdEqual",
    "cmdMultiply",  "cmdPlus",      "cmdCac",     "cmdDivide", "cmdMinus",     "cmdMplus",
    "cmdSqrt",      "cmdPercent",   "cmdOnebyx",  "cmdMminus", "cmdFactorial", "cmdMemrecall",
    "cmdBackspace", "cmdPlusminus", "cmdXpowy",   "cmdSin",    "cmdCos",       "cmdTan",
    "cmdSqr",       "cmdXpow3",     "cmdShowHex",
};
static_assert(std::size(kTabOrder) == kButtonCount, "kTabOrder (tests/common/tab_order.hpp) "
                                                    "lacks a button or has one too many");

} // namespace quorvane::testing
