// Cases the fuzz target and the soak turned up, kept as plain key sequences. Each fixes how the
// calculator meets a display the next press cannot read, a state the invariants of
// tests/robustness rely on.

#include <string>

#include "press.hpp"

namespace quorvane::testing {
namespace {

// The hexadecimal view of 33333333333333 is 1E51057E1555, and its leading number text, 1E51057,
// lies far beyond the double range: a view, not only typing, can leave such a display.
const std::string kHexBeyondRange = repeated("3", 14) + "cmdShowHex";

TEST(UnreadableDisplay, AHexViewCanReadBeyondTheDoubleRange) {
    EXPECT_EQ(finalDisplay(kHexBeyondRange), "1E51057E1555");
}

// Every button on that view: the arithmetic buttons and 1/x show their message, the functions of
// the value theirs, and the buttons that find no number text leave the view as it is.
TEST(UnreadableDisplay, EveryButtonOnAHexViewBeyondTheDoubleRange) {
    const KeyCase table[] = {
        {"+", "Overflow error!"},
        {"-", "Overflow error!"},
        {"x", "Overflow error!"},
        {"/", "Overflow error!"},
        {"x^y", "Overflow error!"},
        {"=", "Overflow error!"},
        {"%", "Overflow error!"},
        {"Sqrt", "Overflow Error!"},
        {"Sqr", "Overflow Error!"},
        {"x^3", "Overflow Error!"},
        {"!", "Overflow Error!"},
        {"Sin", "Overflow Error!"},
        {"Cos", "Overflow Error!"},
        {"Tan", "Overflow Error!"},
        {"1/x", "Overflow error!"},    // as the operators
        {"+/-", "1E51057E1555"},       // no number text: nothing to negate
        {"Backspace", "1E51057E1555"}, // no number text: nothing is cut
        {"cmdShowHex", "1E51057E1555"},
        {"M+ MR", "0"}, // the memory is left alone
        {".", "1E51057E1555."},
        {"5", "5"}, // the view is a finished value
        {"C/AC", ""},
    };
    for (const KeyCase& row : table) {
        EXPECT_EQ(finalDisplay(kHexBeyondRange + " " + row.presses), row.expected)
            << "after the view: " << row.presses;
    }
}

// As for a number typed beyond the range, an arithmetic button ends the entry and changes
// nothing else, and the calculator goes on working.
TEST(UnreadableDisplay, AnOperatorOnTheViewChangesNothingButTheEntry) {
    for (const char* button : {"+", "-", "x", "/", "x^y", "=", "%"}) {
        Calculator calculator;
        pressAll(calculator, "7 x 2 = 3 x " + kHexBeyondRange);
        const CalculatorState before = calculator.state();
        pressAll(calculator, button);
        CalculatorState expected = before;
        expected.flgNewEntry = Boolean::True;
        EXPECT_EQ(calculator.state(), expected) << button;
        pressAll(calculator, "2 =");
        EXPECT_EQ(calculator.displayText().str(), "84") << button;
    }
}

} // namespace
} // namespace quorvane::testing
