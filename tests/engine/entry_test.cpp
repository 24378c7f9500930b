// Start-up, C/AC and number entry: the digits with the zero rule, the point and Backspace.

#include "press.hpp"

namespace quorvane::testing {
namespace {

// A new calculator has run its start-up: nothing can press a button before it.
TEST(StartUp, LeavesAnEmptyDisplayInTypingMode) {
    const Calculator calculator;
    const CalculatorState& s = calculator.state();
    EXPECT_EQ(calculator.displayText().str(), "");
    EXPECT_EQ(s.flgNewEntry, Boolean::False);
    EXPECT_EQ(s.flgTimesEntered, Boolean::False);
    EXPECT_EQ(s.flgOperatorPending, Boolean::False);
    EXPECT_TRUE(s.varFirstOperand.isEmpty());
    EXPECT_TRUE(s.varSecondOperand.isEmpty());
    EXPECT_TRUE(s.varOperator.isEmpty());
    EXPECT_EQ(s.varNextOperator, Variant::text(""));
    EXPECT_EQ(s.varMemory, Variant::integer(0)); // an integer, not text and not Empty
    EXPECT_EQ(s.dblPi, 3.141592653589793);
}

TEST(Clear, KeepsOperandsOperatorAndTimesFlagButClearsMemoryAndPending) {
    Calculator calculator;
    pressAll(calculator, "5 M+ 2 x 3 = 4 x C/AC");
    const CalculatorState& s = calculator.state();
    EXPECT_EQ(calculator.displayText().str(), "");
    EXPECT_EQ(s.flgNewEntry, Boolean::False);
    EXPECT_EQ(s.flgOperatorPending, Boolean::False);
    EXPECT_EQ(s.varMemory, Variant::integer(0));
    EXPECT_EQ(s.flgTimesEntered, Boolean::True);
    EXPECT_EQ(s.varFirstOperand, Variant::text("24"));
    EXPECT_EQ(s.varSecondOperand, Variant::text("4"));
    EXPECT_EQ(s.varOperator, Variant::text("x"));
}

TEST(Clear, KeySequences) {
    const KeyCase table[] = {
        {"7", "7"},
        {"MR", "0"},
        {"5 M+ C/AC MR", "0"},
        {"7 + 2 = C/AC =", "9"},     // the kept 9 + the empty display read as 0
        {"5 0 x C/AC 1 0 %", "5"},   // "%" still takes 10 percent of the kept 50
        {"7 + 2 C/AC 3 + 4 =", "7"}, // the pending addition to 7 is gone
        {"2 + 3 = C/AC 4 =", "9"},
        {"8 / 0 = C/AC 5 + 1 =", "6"},
        {"1 2 C/AC 3", "3"},
        {"C/AC C/AC", ""},
    };
    expectFinalDisplays(table);
}

TEST(NumberEntry, KeySequences) {
    const KeyCase table[] = {
        // The zero rule looks only at the text.
        {"0", ""},
        {"0 0 5", "5"},
        {"5 0 0", "500"},
        {"5 - 5 = 0", "0"},
        {"5 - 5 = 0 7", "7"},
        {"1 2 + 0", "0"},
        {"1 2 + 0 0", "0"},
        {"1 2 + 0 0 5", "05"},
        {"MR 0", "0"},
        {"MR 0 7", "7"},
        // The point.
        {". 5", "0.5"},
        {". 0", "0.0"},
        {". .", "0."},
        {"1 . . 5", "1.5"},
        {"1 2 + .", "12."},
        {"1 2 + . 5", "5"},   // the point went onto the finished 12, the digit replaced it
        {"5 / 2 = .", "2.5"}, // a finished value with a point takes no second one
        {"5 / 2 = . 7", "7"},
        {"8 / 0 = .", "Division by zero!."},
        // Backspace shortens number texts only, finished or not.
        {"1 2 3 Backspace", "12"},
        {"1 2 3 Backspace Backspace Backspace", ""},
        {"1 2 3 Backspace Backspace Backspace Backspace", ""},
        {"Backspace", ""},
        {"5 +/- Backspace", "-"},
        {"5 +/- Backspace Backspace", "-"},
        {"8 / 0 = Backspace", "Division by zero!"},
        {"9 0 Tan Backspace", "Overflow Error!"},
        {"2 5 5 cmdShowHex Backspace", "FF"},
        {"4 8 5 cmdShowHex Backspace", "1E"}, // "1E5" is a number text, "1E" is not
        {"4 8 5 cmdShowHex Backspace Backspace", "1E"},
        {"2 5 / 2 = Backspace", "12."},
        {"2 5 / 2 = Backspace 7", "7"}, // Backspace leaves the value finished
        {"1 2 + Backspace 3", "3"},
    };
    expectFinalDisplays(table);
}

TEST(NumberEntry, TheDisplayHoldsTwentyFiveCharacters) {
    const std::string ones(25, '1');
    EXPECT_EQ(finalDisplay(repeated("1", 26)), ones);
    EXPECT_EQ(finalDisplay(repeated("1", 25) + "."), ones);
    EXPECT_EQ(finalDisplay(". " + repeated("1", 30)), "0." + std::string(23, '1'));
}

TEST(NumberEntry, DigitsNeverStartAFreshEntryOnTheirOwn) {
    Calculator calculator;
    pressAll(calculator, "1 2 + 3");
    EXPECT_EQ(calculator.state().flgNewEntry, Boolean::False);
    pressAll(calculator, ". Backspace 0");
    EXPECT_EQ(calculator.state().flgNewEntry, Boolean::False);
    EXPECT_EQ(calculator.displayText().str(), "30");
}

} // namespace
} // namespace quorvane::testing
