// The one-value memory: M+, M- and MR.

#include <cmath>

#include "press.hpp"

namespace quorvane::testing {
namespace {

TEST(Memory, KeySequences) {
    const KeyCase table[] = {
        {"MR", "0"},
        {"5 M+ 3 M+ MR", "8"},
        {"5 M- MR", "-5"},
        {"1 2 M+ 3", "3"}, // M+ ended the typing of 12
        {"2 . 5 M+ 2 . 5 M- MR", "0"},
        {"1 2 . M+", "12."}, // the display is read, not normalised
        {"1 2 . M+ MR", "12"},
        {"1 + 2 = 0 5 M+", "05"},
        {"1 + 2 = 0 5 M+ MR", "5"},
        {"5 M+ C/AC MR", "0"},
        {"M+ MR", "0"},
        {"8 / 0 = M+ MR", "0"},
        {"8 / 0 = M+", "Division by zero!"},
        {"2 5 5 cmdShowHex M+ MR", "0"}, // "FF" is no number
        {"1 6 cmdShowHex M+ MR", "10"},  // "10" is ten, not sixteen
        {"5 +/- Backspace M+ MR", "0"},
        {"8 M+ 2 + MR =", "10"},
        {"8 M+ MR Sqrt", "2.82842712474619"},
        {"5 M+ MR MR", "5"},
        {"1 M+ MR 5", "5"},  // a digit replaces the recalled value
        {"1 M+ MR .", "1."}, // the point does not
        {". 1 M+ 0 . 2 M+ MR", "0.3"},
        // A sum beyond the double range keeps the old memory and says so.
        {"1 0 x^y 3 0 8 = M+ M+", "Overflow error!"},
        {"1 0 x^y 3 0 8 = M+ M+ MR", "1E+308"},
        {"1 0 x^y 3 0 8 = M- M- MR", "-1E+308"},
    };
    expectFinalDisplays(table);
}

TEST(Memory, HoldsAnIntegerZeroUntilTheFirstEffectiveAddition) {
    Calculator calculator;
    pressAll(calculator, "M+ M-"); // the empty display is no number
    EXPECT_EQ(calculator.state().varMemory, Variant::integer(0));
    pressAll(calculator, "2 . 5 M+");
    EXPECT_EQ(calculator.state().varMemory, Variant::number(2.5));
    pressAll(calculator, "C/AC");
    EXPECT_EQ(calculator.state().varMemory, Variant::integer(0));
}

TEST(Memory, KeepsAFiniteValueWhenTheSumOverflows) {
    Calculator calculator;
    pressAll(calculator, "1 0 x^y 3 0 8 = M+ M+");
    const Variant& memory = calculator.state().varMemory;
    ASSERT_EQ(memory.kind(), Variant::Kind::Double);
    EXPECT_EQ(memory.asDouble(), 1e308);
    EXPECT_EQ(calculator.state().flgNewEntry, Boolean::True);
    pressAll(calculator, "MR M- MR"); // and it goes on working
    EXPECT_EQ(calculator.displayText().str(), "0");
}

} // namespace
} // namespace quorvane::testing
