// What a screen reader is given for the display: for the displays the calculator really shows,
// after the press that showed them, and for the texts at the edges of what it can show.

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "announcement.hpp"
#include "press.hpp"

namespace {

using quorvane::Button;
using quorvane::testing::buttonNamed;
using quorvane::testing::finalDisplay;
using quorvane::ui::model::spokenCopy;
using quorvane::ui::model::spokenDisplay;
using quorvane::ui::model::SpokenWords;
using quorvane::ui::model::spokenWords;
using quorvane::ui::model::WindowText;

// The last button of a sequence of presses: the one whose press showed the display.
std::optional<Button> lastPress(std::string_view presses) {
    std::istringstream in{std::string(presses)};
    std::optional<Button> last;
    for (std::string press; in >> press;) {
        last = buttonNamed(press);
    }
    return last;
}

struct Spoken {
    std::string_view presses; // by caption, from a fresh start
    std::string_view display;
    std::string_view spoken;
};

// clang-format off
constexpr Spoken kSpoken[] = {
    {"",                      "",                      "empty"},
    {"2 C/AC",                "",                      "empty"},
    {"2 Backspace",           "",                      "empty"},
    {"0",                     "",                      "empty"},
    {"1",                     "1",                     "1"},
    {"1 2 5",                 "125",                   "125"},
    {"1 .",                   "1.",                    "1 point"},
    {"9 .",                   "9.",                    "9 point"},
    {".",                     "0.",                    "0 point"},
    {". 5",                   "0.5",                   "0 point 5"},
    {"1 . 5",                 "1.5",                   "1 point 5"},
    {"1 . 2 5",               "1.25",                  "1 point 2 5"},
    {"1 . 5 Backspace",       "1.",                    "1 point"},
    {"0 . 5 +/-",             "-0.5",                  "minus 0 point 5"},
    {"3 +/-",                 "-3",                    "minus 3"},
    {"7 +/- .",               "-7.",                   "minus 7 point"},
    {"1 +/- Backspace",       "-",                     "minus"},
    {"2 + 3 =",               "5",                     "5"},
    {"0 . 5 x 0 . 5 =",       "0.25",                  "0 point 2 5"},
    {"1 / 3 =",               "0.333333333333333",     "0 point 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3"},
    {"2 Sqrt",                "1.4142135623731",       "1 point 4 1 4 2 1 3 5 6 2 3 7 3 1"},
    {"1 0 0 0 0 0 x^3",       "1E+15",                 "1 times ten to the power of 15"},
    {"1 . 5 / 1 0 0 0 0 0 =", "1.5E-05",               "1 point 5 times ten to the power of minus 5"},
    {"1 0 x^y 3 0 8 = x 1 . 7 9 7 6 9 3 1 3 4 8 6 2 3 1 = +/-",
                              "-1.79769313486231E+308",
     "minus 1 point 7 9 7 6 9 3 1 3 4 8 6 2 3 1 times ten to the power of 308"},
    {"1 / 0 =",               "Division by zero!",     "Division by zero!"},
    {"1 0 0 0 !",             "Overflow Error!",       "Overflow Error!"},
    {"1 0 x^y 3 0 9 =",       "Overflow error!",       "Overflow error!"},
    // After Show Hex the display is hexadecimal, said digit by digit: "1, 0" is sixteen, not ten.
    {"2 5 5 cmdShowHex",      "FF",                    "F, F"},
    {"1 6 cmdShowHex",        "10",                    "1, 0"},
    {"1 +/- cmdShowHex",      "FFFFFFFFFFFFFFFF",      "F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F"},
    {"9 2 2 3 3 7 2 0 3 6 8 5 4 7 7 5 2 0 0 cmdShowHex",
                              "7FFFFFFFFFFFFC00",      "7, F, F, F, F, F, F, F, F, F, F, F, F, C, 0, 0"},
    // The next digit starts a decimal number again.
    {"1 6 cmdShowHex 5",      "5",                     "5"},
    {"1 6 cmdShowHex 1 0",    "10",                    "10"},
};
// clang-format on

TEST(SpokenDisplay, SaysEachDisplayAfterItsPress) {
    for (const Spoken& row : kSpoken) {
        SCOPED_TRACE(std::string(row.presses));
        const std::string display = finalDisplay(row.presses);
        EXPECT_EQ(display, row.display);
        EXPECT_EQ(spokenDisplay(display, lastPress(row.presses)), row.spoken);
    }
}

// Texts no short sequence shows, and a hexadecimal number told apart by its letters alone.
TEST(SpokenDisplay, SaysTheEdgesOfWhatTheDisplayHolds) {
    struct Row {
        std::string_view display;
        std::optional<Button> pressed;
        std::string_view spoken;
    };
    // clang-format off
    const Row rows[] = {
        {".5",                  Button::cmdDot,     "point 5"},
        {"-.5",                 Button::cmdDot,     "minus point 5"},
        {".",                   Button::cmdDot,     "point"},
        {"0",                   Button::cmdZero,    "0"},
        {"1E+15",               Button::cmdEqual,   "1 times ten to the power of 15"},
        {"2.5E-308",            Button::cmdEqual,   "2 point 5 times ten to the power of minus 308"},
        {"1E+00",               Button::cmdEqual,   "1 times ten to the power of 0"},
        {"7FFFFFFFFFFFFFFF",    Button::cmdShowHex, "7, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F"},
        {"7FFFFFFFFFFFFFFF",    std::nullopt,       "7, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F"},
        {"1E5",                 Button::cmdShowHex, "1, E, 5"},
        {"1E5",                 std::nullopt,       "1, E, 5"},
        {"15",                  std::nullopt,       "15"},
        // Digits typed after an exponent stay part of it.
        {"1E+151",              Button::cmdOne,     "1 times ten to the power of 151"},
        // Every digit is a digit, '9' and '0' too: a whole number, an exponent, hexadecimal.
        {"19",                  Button::cmdNine,    "19"},
        {"90",                  Button::cmdZero,    "90"},
        {"1.9",                 Button::cmdNine,    "1 point 9"},
        {"1E+19",               Button::cmdEqual,   "1 times ten to the power of 19"},
        {"9A",                  Button::cmdShowHex, "9, A"},
        {"9A",                  std::nullopt,       "9, A"},
        {"1.5E5",               Button::cmdEqual,   "1 point 5 times ten to the power of 5"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.display));
        EXPECT_EQ(spokenDisplay(row.display, row.pressed), row.spoken);
    }
}

// Texts no calculator shows, read sign by sign: a letter past F is not hexadecimal, an "E" without
// a number before it and digits after it is a letter, a blank parts two numbers and is not said.
TEST(SpokenDisplay, SaysSignsOutsideANumberOneByOne) {
    struct Row {
        std::string_view display;
        std::string_view spoken;
    };
    // clang-format off
    const Row rows[] = {
        {"7G",     "7 G"},
        {"E+5",    "E + 5"},
        {"-E+5",   "minus E + 5"},
        {"1.5E",   "1 point 5 E"},
        {"1.5EX",  "1 point 5 E X"},
        {"1.5E+",  "1 point 5 E +"},
        {"1.5E+X", "1 point 5 E + X"},
        {"2E+5.",  "2 times ten to the power of 5 point"},
        {"1 5",    "1 5"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.display));
        EXPECT_EQ(spokenDisplay(row.display, Button::cmdEqual), row.spoken);
    }
}

// Each word comes from the words given, so a German window says German; the messages are said
// in them too, while the display keeps its English.
TEST(SpokenDisplay, SaysItInTheWordsGiven) {
    SpokenWords german;
    german.empty = "leer";
    german.point = "Punkt";
    german.minus = "minus";
    german.exponent = "mal zehn hoch %1";
    german.copied = "%1 kopiert";
    german.messages = {"Überlauf bei einer Funktion", "Überlauf bei einer Rechnung",
                       "Division durch null"};
    struct Row {
        std::string_view display;
        std::string_view spoken;
    };
    const Row rows[] = {
        {"", "leer"},
        {"1.25", "1 Punkt 2 5"},
        {"-1.5E-05", "minus 1 Punkt 5 mal zehn hoch minus 5"},
        {"Overflow Error!", "Überlauf bei einer Funktion"},
        {"Overflow error!", "Überlauf bei einer Rechnung"},
        {"Division by zero!", "Division durch null"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.display));
        EXPECT_EQ(spokenDisplay(row.display, Button::cmdEqual, german), row.spoken);
    }
    EXPECT_EQ(spokenCopy("-3", Button::cmdPlusminus, german), "minus 3 kopiert");
}

// A catalog that dropped the %1 still has the number said after its words.
TEST(SpokenDisplay, SaysTheNumberWhereATranslationLostItsPlace) {
    SpokenWords words;
    words.exponent = "hoch";
    words.copied = "kopiert";
    EXPECT_EQ(spokenDisplay("1E+15", Button::cmdEqual, words), "1 hoch 15");
    EXPECT_EQ(spokenCopy("5", Button::cmdEqual, words), "kopiert 5");
    words.empty = ""; // and nothing said adds no blank
    EXPECT_EQ(spokenCopy("", Button::cmdCac, words), "kopiert");
}

TEST(SpokenDisplay, CopyIsConfirmedWithTheDisplayAsSpoken) {
    EXPECT_EQ(spokenCopy("5", Button::cmdEqual), "Copied 5");
    EXPECT_EQ(spokenCopy("1.5", Button::cmdFive), "Copied 1 point 5");
    EXPECT_EQ(spokenCopy("10", Button::cmdShowHex), "Copied 1, 0");
    EXPECT_EQ(spokenCopy("Division by zero!", Button::cmdEqual), "Copied Division by zero!");
}

// Displays that differ on the screen differ in what is said.
TEST(SpokenDisplay, DisplaysThatDifferAreSaidDifferently) {
    const std::string_view displays[] = {"",   "0",   "0.",  "1", "1.",   "-1",
                                         "10", "1.0", "0.1", "-", "1E+15"};
    std::set<std::string> said;
    for (std::string_view display : displays) {
        EXPECT_TRUE(said.insert(spokenDisplay(display, Button::cmdEqual)).second) << display;
    }
    EXPECT_NE(spokenDisplay("10", Button::cmdShowHex), spokenDisplay("10", Button::cmdEqual));
}

// The front end's lookup fills every word, each by its own text.
TEST(SpokenWords, TakesEachWordFromTheCatalog) {
    const SpokenWords words =
        spokenWords([](const WindowText& text) { return "<" + std::string(text.english) + ">"; });
    EXPECT_EQ(words.empty, "<empty>");
    EXPECT_EQ(words.point, "<point>");
    EXPECT_EQ(words.minus, "<minus>");
    EXPECT_EQ(words.exponent, "<times ten to the power of %1>");
    EXPECT_EQ(words.copied, "<Copied %1>");
    EXPECT_EQ(words.messages[0], "<Overflow Error!>");
    EXPECT_EQ(words.messages[1], "<Overflow error!>");
    EXPECT_EQ(words.messages[2], "<Division by zero!>");
}

} // namespace
