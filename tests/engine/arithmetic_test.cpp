// Two-operand arithmetic: chaining left to right, repeated "=", "x^y", "%", and the messages.

#include <string>

#include "press.hpp"

namespace quorvane::testing {
namespace {

TEST(Arithmetic, EveryStepOfAChain) {
    const KeyCase table[] = {
        {"2 + 3 x 4 =", "2|2|3|5|4|20"},  // no precedence
        {"2 + 3 = = =", "2|2|3|5|10|20"}, // "=" repeats with the result as both operands
        {"2 + x 3 =", "2|2|4|3|12"},      // a second operator evaluates the first
        {"2 + 3 = + 1 =", "2|2|3|5|10|1|11"},
        {"2 + 3 = 4 x", "2|2|3|5|4|9"},
        {"2 0 0 x 1 0 + 5 % =", "2|20|200|200|1|10|2000|5|100|2100"},
        {"8 / 0 + 5 = = C/AC 5 + 1 =",
         "8|8|0|Division by zero!|5|Overflow error!|Overflow error!||5|5|1|6"},
        {"2 x^y 3 + 1 =", "2|2|3|3|1|4"}, // nothing pending: the power is dropped
        {"1 + 2 x^y 3 +", "1|1|2|2|3|8"}, // something pending: the power is computed
    };
    expectEveryDisplay(table);
}

TEST(Arithmetic, FinalDisplays) {
    const KeyCase table[] = {
        {"2 + 3 =", "5"},
        {"2 + =", "4"},
        {"7 - 2 = =", "0"},
        {"9 / 3 = =", "1"},
        {"2 x 5 = =", "100"},
        {"2 + 3 = 4 =", "9"},
        {"2 + 3 = C/AC 4 =", "9"},
        {"=", "0"}, // nothing to apply: the display normalises
        {"1 2 . =", "12"},
        {"0 . 1 + 0 . 2 =", "0.3"},
        {"1 / 3 =", "0.333333333333333"},
        {"2 / 3 =", "0.666666666666667"},
        {"3 x^y 1 +/- = x 3 =", "0.999999999999999"}, // the display's precision is the calculator's
        {"5 - 8 =", "-3"},
        {"3 +/- x 0 =", "0"}, // negative zero is written "0"
        // Power.
        {"2 x^y 1 0 =", "1024"},
        {"4 x^y 0 . 5 =", "2"},
        {"2 + 3 x^y 2 =", "9"}, // the pending 2 + is dropped
        {"8 +/- x^y 0 . 5 =", "Overflow error!"},
        {"8 +/- x^y . 5 =", "-32768"}, // the point joined the finished 8
        {"8 +/- x^y 3 =", "-512"},
        {"1 . 0 5 x^y 3 . 4 6 +/- =", "0.844666023658438"}, // correctly rounded, as everywhere
        {"3 x^y 3 4 =", "1.66771816996666E+16"},            // 3^34, halfway between two doubles
        {"0 . x^y 1 +/- =", "Overflow error!"},             // zero to a negative power
        {"1 0 x^y 4 0 0 =", "Overflow error!"},
        {"1 0 x^y 4 0 0 +/- =", "0"}, // underflow passes
        {"1 0 x^y 2 0 0 =", "1E+200"},
        {"1 0 x^y 2 0 0 = x =", "Overflow error!"},
        {"2 x^y 1 0 = =", "Overflow error!"}, // 1024 to the 1024th
        // Exponent form from 1E+15 on and below 1E-04.
        {"1 0 x^y 1 5 =", "1E+15"},
        {"1 0 x^y 1 4 =", "100000000000000"},
        {". 0 0 0 0 1 +", "1E-05"},
        {". 0 0 0 1 +", "0.0001"},
        {"1 . 5 / 1 0 0 0 0 0 =", "1.5E-05"},
        {"1 0 x^y 1 0 +/- =", "1E-10"}, // two exponent digits up to 99, three from 100
        {"1 0 x^y 9 9 +/- =", "1E-99"},
        {"1 0 x^y 1 0 0 +/- =", "1E-100"},
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 + 1 =", "1E+15"},
        // Division by zero.
        {"8 / 0 =", "Division by zero!"},
        {"8 / 0 = =", "Division by zero!"},
        {"8 / 0 +", "Division by zero!"},
        {"0 . / 0 =", "Division by zero!"},
        {"8 / 0 = / 0 =", "Division by zero!"}, // the message first operand is never read
        {"8 / 0 = / 2 =", "Overflow error!"},
        {"1 / 0 . 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 =",
         "1E+19"}, // tiny divisors are divided by
        // Overflow of the four operations.
        {"1 0 x^y 3 0 8 = + =", "Overflow error!"},
        {"1 0 x^y 3 0 8 = M+ +/- - MR =", "Overflow error!"},
        {"1 0 x^y 2 0 0 +/- = M+ 1 0 x^y 2 0 0 = / MR =", "Overflow error!"},
        // A message stays in play as the first operand until an operator stores a fresh one.
        {"1 / 0 + 2 = 3 =", "Overflow error!"},
        {"1 / 0 + 2 = 3 x^y 2 =", "9"},
        {"1 / 0 + 2 = C/AC 3 + 2 =", "5"},
        // A message in the display is read as 0 by the next operator.
        {"9 0 Tan + 2 =", "2"},
        {"8 / 0 = C/AC =", "Division by zero!"}, // the empty display divides as 0
    };
    expectFinalDisplays(table);
}

TEST(Percent, KeySequences) {
    const KeyCase table[] = {
        {"2 0 0 x 1 0 %", "20"},
        {"2 0 0 x 1 0 % =", "4000"},
        {"2 0 0 x 1 0 % %", "20"}, // the first "%" used up the "x"
        {"5 0 + 1 0 %", "10"},     // no "x": the display only normalises
        {"5 0 + 1 0 % =", "60"},
        {"5 0 x 1 0 = 5 0 %", "50"}, // "=" ended the "x"
        {"%", "0"},
        {"1 2 . %", "12"},
        {"1 / 0 x 5 %", "Overflow error!"}, // a message as first operand
        {"1 / 0 x 5 % 3 %", "3"},           // and the "x" is used up
        {"1 0 x^y 3 0 0 = M+ x MR %", "Overflow error!"},
        {"1 0 x^y 3 0 8 = x 5 0 0 %", "Overflow error!"},
        {"1 0 x^y 3 0 8 = x 5 0 %", "Overflow error!"}, // the product overflows before the quotient
    };
    expectFinalDisplays(table);
}

TEST(Percent, ComputesFromTheKeptFirstOperandAfterClear) {
    Calculator calculator;
    pressAll(calculator, "5 0 x C/AC 1 0 %");
    EXPECT_EQ(calculator.displayText().str(), "5");
    EXPECT_EQ(calculator.state().flgTimesEntered, Boolean::False);
    EXPECT_EQ(calculator.state().varSecondOperand, Variant::text("10"));
}

TEST(Arithmetic, OperatorButtonsWriteTheirFields) {
    Calculator calculator;
    pressAll(calculator, "1 2 . x");
    const CalculatorState& s = calculator.state();
    EXPECT_EQ(s.varFirstOperand, Variant::text("12")); // normalised before it is taken
    EXPECT_EQ(s.varOperator, Variant::text("x"));
    EXPECT_EQ(s.flgTimesEntered, Boolean::True);
    EXPECT_EQ(s.flgOperatorPending, Boolean::True);
    EXPECT_EQ(s.flgNewEntry, Boolean::True);

    pressAll(calculator, "3 -");
    EXPECT_EQ(s.varFirstOperand, Variant::text("36"));
    EXPECT_EQ(s.varSecondOperand, Variant::text("3"));
    EXPECT_EQ(s.varOperator, Variant::text("-"));
    EXPECT_EQ(s.varNextOperator, Variant::text("-"));
    EXPECT_EQ(s.flgTimesEntered, Boolean::True); // only "=" and "%" end it

    pressAll(calculator, "1 =");
    EXPECT_EQ(s.varFirstOperand, Variant::text("35"));
    EXPECT_EQ(s.varOperator, Variant::text("-"));
    EXPECT_EQ(s.flgOperatorPending, Boolean::True); // "=" keeps the operation pending
    EXPECT_EQ(s.flgTimesEntered, Boolean::False);

    pressAll(calculator, "2 x^y");
    EXPECT_EQ(s.varFirstOperand, Variant::text("2"));
    EXPECT_EQ(s.varOperator, Variant::text("^"));
    EXPECT_EQ(s.flgOperatorPending, Boolean::True);
}

// Digits typed into the exponent of a text that "+/-" rewrote can take the display's leading
// value beyond the double range. The operator buttons then show the arithmetic message, end the
// entry, and leave every other field as it was.
TEST(Arithmetic, ADisplayBeyondTheDoubleRangeShowsTheMessageAndChangesNothingElse) {
    const std::string huge = repeated("1", 16) + "+/- 9 9 9 9";
    EXPECT_EQ(finalDisplay(huge), "-1.11111111111111E+159999");
    for (const char* button : {"+", "-", "x", "/", "x^y", "=", "%"}) {
        Calculator calculator;
        pressAll(calculator, "7 x 2 = 3 x " + huge);
        const CalculatorState before = calculator.state();
        pressAll(calculator, button);
        EXPECT_EQ(calculator.displayText().str(), "Overflow error!") << button;
        CalculatorState expected = before;
        expected.flgNewEntry = Boolean::True;
        EXPECT_EQ(calculator.state(), expected) << button;
        pressAll(calculator, "2 ="); // and the calculator goes on working
        EXPECT_EQ(calculator.displayText().str(), "84") << button;
    }
}

} // namespace
} // namespace quorvane::testing
