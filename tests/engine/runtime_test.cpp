// The Variant operations, text operations, Power, SquareRoot and the floating-point check.

#include <gtest/gtest.h>

#include "engine_error.hpp"
#include "runtime.hpp"

namespace quorvane {
namespace {

// The kinds of both sides choose the comparison: two texts compare by their characters, so "x" and
// "X" differ, while an integer on one side makes it a comparison of numbers.
TEST(Variants, CompareByTheKindOfTheConstant) {
    EXPECT_EQ(VariantEquals(Variant::text("+"), Variant()), Boolean::False);
    EXPECT_EQ(VariantEquals(Variant::text("+"), Variant::text("+")), Boolean::True);
    EXPECT_EQ(VariantEquals(Variant::text("x"), Variant::text("X")), Boolean::False);
    // Beside a text, Empty counts as the empty text.
    EXPECT_EQ(VariantEquals(Variant::text(""), Variant()), Boolean::True);
    EXPECT_EQ(VariantNotEquals(Variant::integer(0), Variant::text("0")), Boolean::False);
    EXPECT_EQ(VariantNotEquals(Variant::integer(0), Variant::text("0.5")), Boolean::True);
    // No tolerance is applied: 1E-300 is tiny but still not 0.
    EXPECT_EQ(VariantNotEquals(Variant::integer(0), Variant::text("1E-300")), Boolean::True);
    // Read as a number, "-0." is negative zero, which equals 0 although the texts differ.
    EXPECT_EQ(VariantEquals(Variant::integer(0), Variant::text("-0.")), Boolean::True);
    // A text that is no number throws instead of comparing as unequal.
    EXPECT_THROW(VariantEquals(Variant::integer(0), Variant::text("FF")), EngineError);
}

TEST(Variants, AddToTheMemoryAsNumbers) {
    // The sum is a Double even when the memory still holds the integer 0.
    EXPECT_EQ(VariantAdd(Variant::integer(0), Variant::text("2.5")), Variant::number(2.5));
    EXPECT_EQ(VariantSubtract(Variant::integer(0), Variant::text("2.5")), Variant::number(-2.5));
    EXPECT_EQ(VariantText(VariantAdd(Variant::number(2.5), Variant::text("-2.5"))), "0");
    EXPECT_EQ(VariantAdd(Variant::number(1.0), Variant::text("12.")), Variant::number(13.0));
    // 1e308 + 1e308 is 2e308, above the largest double of about 1.8e308, so the sum throws instead
    // of becoming infinite.
    EXPECT_THROW(VariantAdd(Variant::number(1e308), Variant::text("1E+308")), EngineError);
    EXPECT_THROW(VariantSubtract(Variant::number(-1e308), Variant::text("1E+308")), EngineError);
}

TEST(Variants, TextOfEachKind) {
    EXPECT_EQ(VariantText(Variant::integer(0)), "0");
    EXPECT_EQ(VariantText(Variant::number(0.25)), "0.25");
    EXPECT_EQ(VariantText(Variant::text("FF")), "FF");
    // Two texts that read as numbers are still joined, giving "123" and not 15.
    EXPECT_EQ(VariantConcat(Variant::text("12"), Variant::text("3")), Variant::text("123"));
    EXPECT_EQ(VariantNumber(Variant::text("12.")), 12.0);
    EXPECT_THROW(VariantNumber(Variant::text("Overflow error!")), EngineError);
    EXPECT_THROW(VariantNumber(Variant()), EngineError);
}

TEST(TextOperations, ActOnCharacters) {
    EXPECT_EQ(Substring("5", 1, 0), "");
    EXPECT_EQ(Substring("123", 1, 2), "12");
    // Positions count from 1, and 0 means not found.
    EXPECT_EQ(FindText(1, "12.5", "."), 3);
    EXPECT_EQ(FindText(1, "125", "."), 0);
    EXPECT_EQ(FindText(1, "", "."), 0);
    // The search ignores case, unlike VariantEquals.
    EXPECT_EQ(FindText(1, "aBc", "b"), 2);
    EXPECT_EQ(TextCompare("0", "0"), 0);
    EXPECT_NE(TextCompare("0", "0."), 0);
    EXPECT_NE(TextCompare("", "0"), 0);
    EXPECT_EQ(TextLength("Overflow Error!"), 15);
    EXPECT_EQ(ConcatText("12", "."), "12.");
}

TEST(Power, FailsWithoutAFiniteResult) {
    EXPECT_EQ(Power(2, 10), 1024.0);
    EXPECT_EQ(Power(4, 0.5), 2.0);
    EXPECT_EQ(Power(-2, 3), -8.0);
    EXPECT_EQ(Power(0, 0), 1.0);
    EXPECT_EQ(Power(10, -400), 0.0); // underflow passes
    EXPECT_THROW(Power(10, 400), EngineError);
    EXPECT_THROW(Power(0, -1), EngineError);
    // A fractional power of a negative base has no real result.
    EXPECT_THROW(Power(-8, 0.5), EngineError);
}

TEST(ElementaryFunctions, RootAndPi) {
    EXPECT_THROW(SquareRoot(-1), EngineError);
    EXPECT_EQ(SquareRoot(0), 0.0);
    EXPECT_EQ(SquareRoot(16), 4.0);
    // Multiplying by 4 is exact in binary, so the equality needs no tolerance.
    EXPECT_EQ(ArcTangent(1.0) * 4.0, 3.141592653589793);
}

TEST(FloatStatusCheck, FailsOnOverflowAndInvalidResultsOnly) {
    const double big = 1e200;
    const double tiny = 1e-200;
    const double zero = 0.0;
    EXPECT_THROW(FloatStatusCheck(big * big), EngineError);
    EXPECT_EQ(FloatStatusCheck(tiny * tiny), 0.0);
    EXPECT_THROW(FloatStatusCheck(1.0 / zero), EngineError);
    EXPECT_THROW(FloatStatusCheck(zero / zero), EngineError);
    // Half the smallest positive double rounds to 0, an underflow, which passes as it does in
    // Power.
    EXPECT_EQ(FloatStatusCheck(5e-324 / 2), 0.0);
}

} // namespace
} // namespace quorvane
