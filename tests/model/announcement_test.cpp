// What a screen reader is given after a press, for the displays the calculator really shows.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "announcement.hpp"
#include "press.hpp"

namespace {

using quorvane::testing::finalDisplay;
using quorvane::ui::model::announcementText;

struct Spoken {
    std::string_view presses; // by caption, from a fresh start
    std::string_view display;
    std::string_view announced;
};

// clang-format off
constexpr Spoken kSpoken[] = {
    {"",                      "",                      "empty"},
    {"2 C/AC",                "",                      "empty"},
    {"2 Backspace",           "",                      "empty"},
    {"0",                     "",                      "empty"},
    {"1",                     "1",                     "1"},
    {"1 .",                   "1.",                    "1 point"},
    {".",                     "0.",                    "0 point"},
    {"1 . 5",                 "1.5",                   "1.5"},
    {"1 . 5 Backspace",       "1.",                    "1 point"},
    {"7 +/- .",               "-7.",                   "-7 point"},
    {"2 + 3 =",               "5",                     "5"},
    {"0 . 5 x 0 . 5 =",       "0.25",                  "0.25"},
    {"1 / 3 =",               "0.333333333333333",     "0.333333333333333"},
    {"1 0 0 0 0 0 x^3",       "1E+15",                 "1E+15"},
    {"1 / 0 =",               "Division by zero!",     "Division by zero!"},
    {"1 0 0 0 !",             "Overflow Error!",       "Overflow Error!"},
    {"2 5 5 cmdShowHex",      "FF",                    "FF"},
};
// clang-format on

TEST(Announcement, SaysEachDisplayAsItIsHeard) {
    for (const Spoken& row : kSpoken) {
        SCOPED_TRACE(std::string(row.presses));
        const std::string display = finalDisplay(row.presses);
        EXPECT_EQ(display, row.display);
        EXPECT_EQ(announcementText(display), row.announced);
    }
}

// A point at either edge, where speech would drop it, whatever produced the text.
TEST(Announcement, APointAtAnEdgeIsAWord) {
    EXPECT_EQ(announcementText("."), "point");
    EXPECT_EQ(announcementText(".5"), "point 5");
    EXPECT_EQ(announcementText("-.5"), "-point 5");
    EXPECT_EQ(announcementText("1.5E-05"), "1.5E-05");
}

// The point of a display that shows "1." differs from "1" in what is said, as on the screen.
TEST(Announcement, DisplaysThatDifferAreSaidDifferently) {
    EXPECT_NE(announcementText("1."), announcementText("1"));
    EXPECT_NE(announcementText("0."), announcementText("0"));
    EXPECT_NE(announcementText(""), announcementText("0"));
}

} // namespace
