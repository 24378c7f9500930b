// Reciprocal, change of sign and the hexadecimal view.

#include "press.hpp"

namespace quorvane::testing {
namespace {

TEST(Reciprocal, KeySequences) {
    const KeyCase table[] = {
        {"1/x", "Division by zero!"},
        {"0 . 1/x", "Division by zero!"},
        {"9 0 Tan 1/x", "Division by zero!"},
        {"4 1/x", "0.25"},
        {"8 +/- 1/x", "-0.125"},
        {"3 1/x", "0.333333333333333"},
        {"2 5 5 cmdShowHex 1/x", "Division by zero!"}, // "FF" leads with no digit
        {"1 6 cmdShowHex 1/x", "0.1"},
        {"1 2 . 1/x", "0.0833333333333333"},
        {"4 1/x 1/x", "4"},
        {"4 1/x 5", "5"},
        {"8 / 0 = 1/x", "Division by zero!"},
        {"9 + 4 1/x =", "9.25"},
        // A leading value or a reciprocal beyond the double range shows the message "/" shows
        // for the same quotient.
        {"1 0 x^y 3 0 9 +/- = 1/x", "Overflow error!"},
        {"1 0 x^y 3 2 3 +/- = 1/x", "Overflow error!"}, // a subnormal
        {"1 0 x^y 3 0 8 +/- = / 1 0 = 1/x", "Overflow error!"},
        {"1 0 x^y 3 0 8 +/- = 1/x", "1E+308"},
        {"1 2 3 9 0 4 cmdShowHex 1/x", "Overflow error!"}, // the view "1E400"
        {"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 +/- 9 9 9 9 1/x", "Overflow error!"},
        {"1 0 x^y 3 0 9 +/- = 1/x 5", "5"},
    };
    expectFinalDisplays(table);
}

TEST(Reciprocal, EndsTheEntryEvenOnAMessage) {
    Calculator calculator;
    pressAll(calculator, "0 . 1/x");
    EXPECT_EQ(calculator.state().flgNewEntry, Boolean::True);
    pressAll(calculator, "7");
    EXPECT_EQ(calculator.displayText().str(), "7");
}

TEST(ChangeOfSign, KeySequences) {
    const KeyCase table[] = {
        {"+/-", ""},
        {"5 +/-", "-5"},
        {"5 +/- 3", "-53"},   // typing goes on
        {"5 . +/- 3", "-53"}, // the point is lost in the rewrite
        {"5 +/- +/-", "5"},
        {"1 2 . 5 0 +/- +/-", "12.5"},
        {"0 . +/-", "0"},
        {". 0 +/-", "0"}, // no negative zero
        {"2 +/- x^3", "-8"},
        {"7 + 2 +/- =", "5"},
        {"1 2 + +/- 5", "5"}, // a finished value stays finished
        {"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 +/-", "-1.11111111111111E+15"},
        // What is no number stays as it is.
        {"9 0 Tan +/-", "Overflow Error!"},
        {"8 / 0 = +/-", "Division by zero!"},
        {"2 5 5 cmdShowHex +/-", "FF"},
        {"5 +/- Backspace +/-", "-"},
        {"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 +/- 9 9 9 9 +/-", "-1.11111111111111E+159999"},
        {"4 8 5 cmdShowHex +/-", "-100000"}, // "1E5" is a number text
    };
    expectFinalDisplays(table);
}

TEST(ChangeOfSign, LeavesTheEntryFlagAlone) {
    Calculator calculator;
    pressAll(calculator, "5 +/-");
    EXPECT_EQ(calculator.state().flgNewEntry, Boolean::False);
    pressAll(calculator, "+ +/-");
    EXPECT_EQ(calculator.state().flgNewEntry, Boolean::True);
}

TEST(HexView, KeySequences) {
    const KeyCase table[] = {
        {"2 5 5 cmdShowHex", "FF"},
        {"1 6 cmdShowHex", "10"},
        {"1 6 cmdShowHex cmdShowHex", "A"}, // "10" reads as ten
        {"0 . cmdShowHex", "0"},
        {"2 . 5 cmdShowHex", "3"}, // halves away from zero
        {"2 . 4 cmdShowHex", "2"},
        {"1 +/- cmdShowHex", "FFFFFFFFFFFFFFFF"}, // 64-bit two's complement
        {"2 5 5 +/- cmdShowHex", "FFFFFFFFFFFFFF01"},
        {"2 . 5 +/- cmdShowHex", "FFFFFFFFFFFFFFFD"},
        {"2 x^y 6 2 = cmdShowHex", "4000000000000800"}, // of the value shown, 4.61168601842739E+18
        {"2 x^y 6 2 = +/- cmdShowHex", "BFFFFFFFFFFFF800"},
        // The view serves -2^63 up to 2^63, not included, after rounding; beyond it the message.
        {"9 2 2 3 3 7 2 0 3 6 8 5 4 7 7 4 7 8 4 cmdShowHex", "7FFFFFFFFFFFFC00"},
        {"5 +/- Backspace 9 2 2 3 3 7 2 0 3 6 8 5 4 7 7 5 8 0 8 cmdShowHex", "8000000000000000"},
        {"5 +/- Backspace 9 2 2 3 3 7 2 0 3 6 8 5 4 7 7 7 8 5 6 cmdShowHex", "Overflow Error!"},
        {"9 2 2 3 3 7 2 0 3 6 8 5 4 7 7 5 8 0 7 cmdShowHex", "Overflow Error!"}, // reads as 2^63
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 cmdShowHex", "Overflow Error!"},
        {"2 x^y 6 3 = cmdShowHex", "Overflow Error!"},
        {"2 x^y 6 3 = +/- cmdShowHex", "Overflow Error!"}, // -9.22337203685478E+18 < -2^63
        {"1 0 x^y 2 0 = cmdShowHex", "Overflow Error!"},
        {"1 0 x^y 3 0 8 = cmdShowHex", "Overflow Error!"},
        {"1 0 x^y 2 0 = cmdShowHex 5", "5"},
        {"cmdShowHex", ""},
        {"8 / 0 = cmdShowHex", "Division by zero!"},
        {"2 5 5 cmdShowHex cmdShowHex", "FF"},
        {"1 2 . cmdShowHex", "C"},
        {"1 6 cmdShowHex 5", "5"},
        {"4 8 5 cmdShowHex", "1E5"},
        {"4 8 5 cmdShowHex + 1 =", "100001"}, // and it reads as 100000
    };
    expectFinalDisplays(table);
}

TEST(HexView, EndsTheEntryEvenWhenNothingChanges) {
    Calculator calculator;
    pressAll(calculator, "cmdShowHex");
    EXPECT_EQ(calculator.state().flgNewEntry, Boolean::True);
}

// Also where they show a message: a view beyond the double range (for 1/x) or beyond 64 bits
// (for Show Hex).
TEST(ReciprocalSignHex, TouchNoOperandOperatorOrMemory) {
    for (const char* button : {"1/x", "+/-", "cmdShowHex"}) {
        for (const char* display : {"4", "1 2 3 9 0 4 cmdShowHex", "2 x^y 6 3 ="}) {
            Calculator calculator;
            pressAll(calculator, std::string("7 x 2 M+ 3 + ") + display);
            CalculatorState expected = calculator.state();
            pressAll(calculator, button);
            expected.flgNewEntry = calculator.state().flgNewEntry;
            EXPECT_EQ(calculator.state(), expected) << display << " then " << button;
        }
    }
}

} // namespace
} // namespace quorvane::testing
