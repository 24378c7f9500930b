// The readers and writers of number text.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "engine_error.hpp"
#include "number_text.hpp"

namespace quorvane {
namespace {

// Largest finite double. The text "1.7976931348623157E+308" rounds to it, while
// "1.797693134862316E+308" lies more than half a step above it, so the readers must fail there and
// not return infinity.
constexpr double kMax = std::numeric_limits<double>::max();
// Smallest positive double. Its neighbours are zero and twice its value, so the fifteen digits of
// "4.94065645841247E-324" are enough to read it back exactly.
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();

// nullopt: the reader must fail.
struct ReadCase {
    // Must not be null, since it is turned into a std::string and a string_view.
    const char* text;
    // The sign of a zero counts here: 0.0 and -0.0 are different expectations.
    std::optional<double> value;
};

// Takes the reader as a function pointer, so LeadingValue and ParseNumber go through the same
// checks.
void expectReads(double (*reader)(std::string_view), const ReadCase& c) {
    // Names the text in a failure message, because the checks below are shared by whole tables.
    SCOPED_TRACE(std::string("text: \"") + c.text + '"');
    if (c.value) {
        const double v = reader(c.text);
        EXPECT_EQ(v, *c.value);
        // 0.0 == -0.0 holds, so the comparison above cannot tell them apart. Without this check
        // "-1E-400" could lose its sign unnoticed.
        EXPECT_EQ(std::signbit(v), std::signbit(*c.value));
    } else {
        EXPECT_THROW(reader(c.text), EngineError);
    }
}

// Text without a leading number gives 0, and an exponent without digits is left out, so "1E+"
// reads as 1. Only a value beyond the double range throws; one too small becomes a signed zero.
// The range applies to the whole value, not to the exponent alone: 1E-33 written out in decimals
// with "E+340" is 1e307 and must be read.
TEST(LeadingValue, ReadsTheLongestNumberAtTheStart) {
    // clang-format off
    const ReadCase table[] = {
        {"", 0.0}, {"-", 0.0}, {"+", 0.0}, {".", 0.0}, {"-.", 0.0}, {"FF", 0.0},
        {"Overflow Error!", 0.0}, {"Overflow error!", 0.0}, {"Division by zero!", 0.0},
        {"1A", 1.0}, {"12.", 12.0}, {"05", 5.0}, {"12.5", 12.5}, {".5", 0.5}, {"-.5", -0.5},
        {"+3", 3.0}, {"-0", -0.0}, {"1.2.3", 1.2}, {"1E5", 1e5}, {"1e-2", 0.01}, {"1E+2x", 100.0},
        {"1E", 1.0}, {"1E+", 1.0}, {"1E-", 1.0}, {"1EE5", 1.0}, {"2.5E3.5", 2500.0},
        {"--1", 0.0}, {"+-1", 0.0}, {" 1", 0.0}, {"1 2", 1.0}, {"inf", 0.0}, {"nan", 0.0},
        {"0x10", 0.0}, {"1,5", 1.0},
        {"1E-400", 0.0}, {"-1E-400", -0.0}, {"4.94065645841247E-324", kMinSubnormal},
        {"1.79769313486231E+308", 1.79769313486231e308}, {"1.7976931348623157E+308", kMax},
        {"1E400", std::nullopt}, {"-1.11111111111111E+159999", std::nullopt},
        {"1.797693134862316E+308", std::nullopt},
        {"1E+99999999999999999999", std::nullopt}, {"1E-99999999999999999999", 0.0},
        {"0.000000000000000000000000000000001E+340", 1e307},
        {"000000000000000000001", 1.0},
    };
    // clang-format on
    for (const ReadCase& c : table) {
        expectReads(LeadingValue, c);
    }
}

// The whole text must be a number: "1A", which LeadingValue reads as 1, throws here, and so does
// the empty text. A trailing point is accepted after plain digits ("12.") but not after an
// exponent ("1E5.").
TEST(ParseNumber, ReadsOnlyWholeNumberTexts) {
    // clang-format off
    const ReadCase table[] = {
        {"0.", 0.0}, {"12.", 12.0}, {"-0.", -0.0}, {"05", 5.0}, {"+7", 7.0}, {".5", 0.5},
        {"1E5", 1e5}, {"1e5", 1e5}, {"1E-05", 1e-5}, {"-1.5E+15", -1.5e15},
        {"0.1", 0.1}, {"1E-400", 0.0}, {"1.7976931348623157E+308", kMax},
        {"", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1A", std::nullopt},
        {"FF", std::nullopt}, {"Overflow Error!", std::nullopt},
        {"Overflow error!", std::nullopt}, {"Division by zero!", std::nullopt},
        {" 1", std::nullopt}, {"1 ", std::nullopt}, {"inf", std::nullopt},
        {"-inf", std::nullopt}, {"nan", std::nullopt}, {"0x1p3", std::nullopt},
        {"1E", std::nullopt}, {"1e+", std::nullopt}, {"1..", std::nullopt},
        {"1E5.", std::nullopt}, {"1E400", std::nullopt}, {"-1E400", std::nullopt},
    };
    // clang-format on
    for (const ReadCase& c : table) {
        expectReads(ParseNumber, c);
    }
}

// Being numeric includes being in range: "1E400" is well formed but gives False, while "1E-400"
// gives True because it reads as zero. An exception escaping from a call would fail the test.
TEST(IsNumericText, AgreesWithParseNumberAndNeverThrows) {
    for (const char* text : {"12.", "0.", "-0.", "1E5", "+1", "1E-400"}) {
        EXPECT_EQ(IsNumericText(text), Boolean::True) << text;
    }
    for (const char* text : {"", "-", "FF", "1A", "Overflow Error!", "Overflow error!",
                             "Division by zero!", "1E400", "1E", "-1.11111111111111E+159999"}) {
        EXPECT_EQ(IsNumericText(text), Boolean::False) << text;
    }
}

// The value is rounded to fifteen digits first, and the notation follows from the rounded value:
// 999999999999999.4 stays plain, 999999999999999.5 becomes "1E+15". Exponents are used from 1E+15
// upwards and below 0.0001, with at least two exponent digits. Trailing zeros are dropped and
// negative zero loses its sign.
TEST(FormatNumber, WritesFifteenSignificantDigits) {
    // clang-format off
    const struct {
        double value;
        const char* text;
    } table[] = {
        {0.0, "0"}, {-0.0, "0"}, {13.0, "13"}, {-53.0, "-53"}, {12.5, "12.5"}, {0.5, "0.5"},
        {13.125, "13.125"}, {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"}, {-2.0 / 3.0, "-0.666666666666667"},
        {1e15, "1E+15"}, {1e-5, "1E-05"}, {1.5e-5, "1.5E-05"}, {1e200, "1E+200"},
        {1e-200, "1E-200"}, {1.23e-100, "1.23E-100"}, {1e100, "1E+100"}, {1e21, "1E+21"},
        {1e-10, "1E-10"}, {1e99, "1E+99"},
        {123456789012345.0, "123456789012345"}, {-123456789012345.0, "-123456789012345"},
        {999999999999999.4, "999999999999999"}, {999999999999999.5, "1E+15"},
        {1234567890123456.0, "1.23456789012346E+15"}, {0.0001, "0.0001"},
        {0.00012345, "0.00012345"}, {0.000099999999999999999, "0.0001"},
        {0.99999999999999994, "1"}, {9.5, "9.5"}, {100.0, "100"}, {1e14, "100000000000000"},
        {kMax, "1.79769313486231E+308"}, {-kMax, "-1.79769313486231E+308"},
        {1.7976931348623e308, "1.7976931348623E+308"},
        {1.79769313486231e308, "1.79769313486231E+308"},
        {kMinSubnormal, "4.94065645841247E-324"}, {-kMinSubnormal, "-4.94065645841247E-324"},
        {std::numeric_limits<double>::min(), "2.2250738585072E-308"},
        {7.257415615307999e306, "7.257415615308E+306"},
    };
    // clang-format on
    for (const auto& row : table) {
        EXPECT_EQ(FormatNumber(row.value), row.text) << "value " << row.value;
    }
}

// The range is checked after rounding: "2147483647.4" gives 2147483647, but "2147483647.5" rounds
// to 2147483648 and throws. Text that is no number throws too, including the empty text.
TEST(RoundToLong, RoundsHalvesAwayFromZeroWithinThirtyTwoBits) {
    // clang-format off
    const struct {
        const char* text;
        // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit
        // int before the minus is applied.
        std::optional<std::int32_t> value;
    } table[] = {
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt}, {"2147483647.4", 2147483647}, {"2147483647.5", std::nullopt},
        {"-2147483648.5", std::nullopt}, {"90.5", 91}, {"-90.5", -91}, {"89.5", 90},
        {"89.4", 89}, {"0.3", 0}, {"-0.5", -1}, {"12.", 12}, {"1E5", 100000},
        {"3000000000", std::nullopt}, {"1E+300", std::nullopt}, {"", std::nullopt},
        {"FF", std::nullopt}, {"Overflow Error!", std::nullopt},
    };
    // clang-format on
    for (const auto& row : table) {
        if (row.value) {
            EXPECT_EQ(RoundToLong(row.text), *row.value) << row.text;
        } else {
            EXPECT_THROW(RoundToLong(row.text), EngineError) << row.text;
        }
    }
}

// Halves round away from zero before conversion, and negative values appear as 64-bit two's
// complement: -2.5 becomes -3, which ends in FD. The range runs from -2^63, included, to 2^63,
// excluded. The rows around these limits use neighbouring doubles, 1024 below 2^63 and 2048 below
// -2^63.
TEST(HexText, WritesWholeNumbersInUpperCaseBaseSixteen) {
    // clang-format off
    const struct {
        double value;
        const char* text; // nullptr: outside the range
    } table[] = {
        {0.0, "0"}, {-0.0, "0"}, {255.0, "FF"}, {16.0, "10"}, {10.0, "A"}, {485.0, "1E5"},
        {2.5, "3"}, {2.4, "2"}, {0.5, "1"}, {-0.4, "0"}, {-1.0, "FFFFFFFFFFFFFFFF"},
        {-255.0, "FFFFFFFFFFFFFF01"}, {-2.5, "FFFFFFFFFFFFFFFD"},
        {9223372036854774784.0, "7FFFFFFFFFFFFC00"}, {-9223372036854775808.0, "8000000000000000"},
        {9223372036854775808.0, nullptr}, {-9223372036854777856.0, nullptr}, {1e300, nullptr},
    };
    // clang-format on
    for (const auto& row : table) {
        if (row.text) {
            // Compares whole Variants, so the result must be a text even when its digits look like
            // a number, as "10" does for 16.
            EXPECT_EQ(HexText(Variant::number(row.value)), Variant::text(row.text)) << row.value;
        } else {
            EXPECT_THROW(HexText(Variant::number(row.value)), EngineError) << row.value;
        }
    }
}

} // namespace
} // namespace quorvane
