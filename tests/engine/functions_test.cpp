// Functions of the shown value: Sin, Cos, Tan in degrees, Sqrt, Sqr, x^3 and the factorial.

#include "press.hpp"

namespace quorvane::testing {
namespace {

TEST(Functions, KeySequences) {
    const KeyCase table[] = {
        // Sine and cosine of degrees; pi is the double nearest it, so 180 gives no exact 0.
        {"3 0 Sin", "0.5"},
        {"9 0 Sin", "1"},
        {"1 8 0 Sin", "1.22464679914735E-16"},
        {"9 0 Cos", "6.12323399573677E-17"},
        {"6 0 Cos", "0.5"},
        {"3 0 +/- Sin", "-0.5"},
        {"Sin", ""},
        {"Cos", ""},
        {"Tan", ""},
        {"1 2 . Sin", "0.207911690817759"},
        // Each result is the double nearest the exact value, on every platform: a C library's
        // sine, cosine or tangent one unit off changed the last shown digit of these.
        {"1 8 2 3 Sin", "0.390731128489273"},
        {"2 5 4 8 Sin", "0.469471562785887"},
        {"1 0 3 4 Sin", "-0.719339800338652"},
        {"2 1 6 Cos", "-0.809016994374948"},
        {"1 4 5 Tan", "-0.70020753820971"},
        // The tangent is undefined only at the odd multiples of 90; every other value has one.
        {"0 . Tan", "0"},
        {"4 5 Tan", "1"},
        {"8 9 . 4 Tan", "95.4894751711147"},
        {"8 9 . 6 Tan", "143.237121669474"},
        {". 3 Tan", "0.00523603560570013"},
        {"1 8 0 Tan", "-1.22464679914735E-16"}, // pi is the double nearest it
        {"9 0 . 4 Tan", "-143.237121669472"},
        {"8 9 . 5 Tan", "114.58865012931"},
        {"9 0 . 5 Tan", "-114.588650129309"},
        {"9 0 Tan", "Overflow Error!"},
        {"9 0 +/- Tan", "Overflow Error!"},
        {"2 7 0 Tan", "Overflow Error!"},
        {"2 7 0 +/- Tan", "Overflow Error!"},
        {"4 5 0 Tan", "Overflow Error!"},
        {"2 7 0 0 0 0 0 0 0 0 9 0 Tan", "Overflow Error!"}, // beyond 32 bits, still an odd multiple
        {"2 1 4 7 4 8 3 6 4 8 Tan", "-1.27994163386367"},   // 2^31, 128 past a multiple of 180
        {"3 0 0 0 0 0 0 0 0 0 Tan", "-1.73205082369006"},
        // A message or a text with letters is no number for these three and for "!".
        {"8 / 0 = Sin", "Overflow Error!"},
        {"8 / 0 = Cos", "Overflow Error!"},
        {"8 / 0 = Tan", "Overflow Error!"},
        {"8 / 0 = !", "Overflow Error!"},
        {"2 5 5 cmdShowHex Sin", "Overflow Error!"},
        {"5 +/- Backspace Cos", "Overflow Error!"},
        // Sqrt, Sqr and x^3 read the leading value.
        {"Sqrt", "0"},
        {"1 6 Sqrt", "4"},
        {"2 Sqrt", "1.4142135623731"},
        {"4 +/- Sqrt", "Overflow Error!"},
        {"8 / 0 = Sqrt", "0"},
        {"2 5 5 cmdShowHex Sqr", "0"},
        {"4 8 5 cmdShowHex Sqrt", "316.227766016838"}, // "1E5" is the number 100000
        {"1 2 . Sqr", "144"},
        {"2 +/- Sqr", "4"},
        {"1 0 x^y 2 0 0 = Sqr", "Overflow Error!"},
        {"1 0 x^y 1 5 4 = Sqr", "1E+308"},
        {"Sqr", "0"},
        {"3 x^3", "27"},
        {"2 +/- x^3", "-8"},
        {"1 0 x^y 1 1 0 = x^3", "Overflow Error!"}, // the square is still in range
        {"1 0 x^y 1 0 2 = x^3", "1E+306"},
        {"x^3", "0"},
        // The factorial multiplies the falling terms that are at least 1.
        {"0 . !", "1"},
        {"1 !", "1"},
        {"5 +/- !", "1"},
        {". 5 !", "1"},
        {"5 !", "120"},
        {"3 . 5 !", "13.125"},
        {"1 . 5 !", "1.5"},
        {"1 8 !", "6.402373705728E+15"},
        {"1 7 0 !", "7.257415615308E+306"},
        {"1 7 1 !", "Overflow Error!"},
        {"1 0 x^y 3 0 0 = !", "Overflow Error!"}, // a counter too large to fall
        {"1 0 x^y 1 6 = !", "Overflow Error!"},
        {"!", "Overflow Error!"},
        {"9 0 Tan !", "Overflow Error!"},
        // A pending operation takes the function's result as its second operand.
        {"9 + 1 6 Sqrt =", "13"},
        {"2 x^y 3 ! =", "64"},
        {"1 0 x 3 0 Sin =", "5"},
    };
    expectFinalDisplays(table);
}

TEST(Functions, EndTheEntryOnEveryPathAndTouchNothingElse) {
    for (const char* function : {"Sin", "Cos", "Tan", "Sqrt", "Sqr", "x^3", "!"}) {
        for (const char* display : {"", "8", "8 / 0 =", "4 +/-", "9 0"}) {
            Calculator calculator;
            pressAll(calculator, std::string("7 x 2 M+ ") + display);
            CalculatorState expected = calculator.state();
            pressAll(calculator, function);
            expected.flgNewEntry = Boolean::True;
            EXPECT_EQ(calculator.state(), expected) << display << " then " << function;
        }
    }
}

TEST(Functions, ANewDigitReplacesTheResult) {
    EXPECT_EQ(finalDisplay("1 6 Sqrt 5"), "5");
    EXPECT_EQ(finalDisplay("Sin 5"), "5"); // even when the guard was not met
    EXPECT_EQ(finalDisplay("9 0 Tan 5"), "5");
}

} // namespace
} // namespace quorvane::testing
