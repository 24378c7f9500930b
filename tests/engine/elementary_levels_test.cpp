// The functions' wide levels, which the product reaches only when the fast level's error
// interval straddles a rounding boundary: each argument of the recorded table (the doubles
// nearest the exact values, from GNU MPFR: elementary_slow_table.cpp) computed from the wide
// level on and from the widest alone, bit for bit, on every platform's build. Where the table
// says the fast level refuses, the product's own path runs the wide level, and the test checks
// that it does refuse there.

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "elementary/elementary.hpp"
#include "elementary/levels.hpp"

namespace quorvane {
namespace {

using F = elementary::Function;
using elementary::Level;

struct Case {
    F f;
    double x;
    double y;
    double expected;
    bool fastRefuses;
};

const Case kCases[] = {
#include "elementary_slow_cases.inc"
};

double product(const Case& c) {
    switch (c.f) {
    case F::Sine:
        return elementary::sine(c.x);
    case F::Cosine:
        return elementary::cosine(c.x);
    case F::Tangent:
        return elementary::tangent(c.x);
    case F::ArcTangent:
        return elementary::arcTangent(c.x);
    case F::Power:
        break;
    }
    return elementary::power(c.x, c.y);
}

::testing::AssertionResult sameBits(double got, double want) {
    if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << got << " is not " << want;
}

const char* name(F f) {
    constexpr const char* kNames[] = {"Sine", "Cosine", "Tangent", "ArcTangent", "Power"};
    return kNames[static_cast<int>(f)];
}

TEST(ElementaryLevels, WideAndWidestAgreeWithTheExactRounding) {
    ASSERT_GT(std::size(kCases), 250U);
    for (const Case& c : kCases) {
        EXPECT_TRUE(sameBits(evaluateFrom(c.f, c.x, c.y, Level::Fast), c.expected))
            << name(c.f) << std::hexfloat << " (" << c.x << ", " << c.y << ") from Fast";
        const auto widest = approximate(c.f, c.x, c.y, Level::Widest);
        ASSERT_TRUE(widest.rounded.has_value()) << name(c.f) << std::hexfloat << c.x;
        EXPECT_TRUE(sameBits(*widest.rounded, c.expected))
            << name(c.f) << std::hexfloat << " (" << c.x << ", " << c.y << ") widest";
        EXPECT_TRUE(sameBits(evaluateFrom(c.f, c.x, c.y, Level::Wide), c.expected))
            << name(c.f) << std::hexfloat << " (" << c.x << ", " << c.y << ") from Wide";
        EXPECT_TRUE(sameBits(evaluateFrom(c.f, c.x, c.y, Level::Widest), c.expected))
            << name(c.f) << std::hexfloat << " (" << c.x << ", " << c.y << ") at Widest";
        EXPECT_TRUE(sameBits(product(c), c.expected))
            << name(c.f) << std::hexfloat << " (" << c.x << ", " << c.y << ")";
    }
}

// Where the fast level refuses, the wide level decides, and its answer is the product's.
TEST(ElementaryLevels, TheFastLevelRefusesNearAMidpointAndTheWideDecides) {
    int refused = 0;
    for (const Case& c : kCases) {
        const auto fast = approximate(c.f, c.x, c.y, Level::Fast);
        if (!c.fastRefuses) {
            continue;
        }
        ++refused;
        EXPECT_FALSE(fast.rounded.has_value())
            << name(c.f) << std::hexfloat << " (" << c.x << ") decided at the fast level";
        const auto wide = approximate(c.f, c.x, c.y, Level::Wide);
        ASSERT_TRUE(wide.rounded.has_value()) << name(c.f) << std::hexfloat << " (" << c.x << ")";
        EXPECT_TRUE(sameBits(*wide.rounded, c.expected)) << name(c.f) << std::hexfloat << c.x;
    }
    EXPECT_GE(refused, 5);
}

// The order of the levels, on a fixture whose estimate at each width is chosen: a level's answer
// is taken only when its interval lies within one double, the next width is tried only when it
// does not, and the widest is asked for its nearest double, without an error bound.
struct ChosenLevels {
    bool fastDecides = true;
    bool wideDecides = true;
    mutable std::vector<std::pair<int, bool>> asked; // (words, widest) of each estimate made

    // 1 + N/256 at N words, within 0 (one double) or 2^-20 (many doubles).
    template <int N>
    elementary::Estimate<N> operator()(bool widest) const {
        asked.emplace_back(N, widest);
        using elementary::Fixed;
        const bool decides = N == kFast ? fastDecides : wideDecides;
        elementary::Estimate<N> e;
        e.value = Fixed<N>::integer(1) + Fixed<N>::integer(N).shiftedRight(8);
        e.error = decides || widest ? Fixed<N>{} : Fixed<N>::integer(1).shiftedRight(20);
        return e;
    }
    static constexpr int kFast = 3;
};

double chosenAnswer(int words) { return 1.0 + words / 256.0; }

TEST(ElementaryLevels, EachLevelIsAskedOnlyWhenTheOneBeforeRefuses) {
    constexpr int kFast = ChosenLevels::kFast, kWide = elementary::kWideWords, kWidest = kWide + 1;
    using From = double (*)(const ChosenLevels&) noexcept;
    const From fromFast = &elementary::fromLevel<Level::Fast, kFast, ChosenLevels>;
    const From fromWide = &elementary::fromLevel<Level::Wide, kFast, ChosenLevels>;
    const From fromWidest = &elementary::fromLevel<Level::Widest, kFast, ChosenLevels>;
    struct Row {
        const char* what;
        From from;
        bool fastDecides, wideDecides;
        std::vector<std::pair<int, bool>> asked;
        int answerFrom;
    };
    const Row rows[] = {
        {"fast decides", fromFast, true, true, {{kFast, false}}, kFast},
        {"fast refuses", fromFast, false, true, {{kFast, false}, {kWide, false}}, kWide},
        {"both refuse",
         fromFast,
         false,
         false,
         {{kFast, false}, {kWide, false}, {kWidest, true}},
         kWidest},
        {"from wide", fromWide, false, true, {{kWide, false}}, kWide},
        {"from wide, it refuses",
         fromWide,
         true,
         false,
         {{kWide, false}, {kWidest, true}},
         kWidest},
        {"widest alone", fromWidest, true, true, {{kWidest, true}}, kWidest},
    };
    for (const Row& row : rows) {
        ChosenLevels levels;
        levels.fastDecides = row.fastDecides;
        levels.wideDecides = row.wideDecides;
        EXPECT_EQ(row.from(levels), chosenAnswer(row.answerFrom)) << row.what;
        EXPECT_EQ(levels.asked, row.asked) << row.what;
    }
}

// atan(+-infinity) = +-pi/2 exactly: the double nearest it, at every level; the arguments every
// level leaves alone (zeros, infinities, NaN) are the same from every level.
TEST(ElementaryLevels, ArcTangentOfInfinityIsHalfPi) {
    const double nan = std::nan("");
    for (const Level level : {Level::Fast, Level::Wide, Level::Widest}) {
        for (const double zero : {0.0, -0.0}) {
            EXPECT_TRUE(sameBits(evaluateFrom(F::ArcTangent, zero, 0, level), zero));
            EXPECT_TRUE(sameBits(evaluateFrom(F::Sine, zero, 0, level), zero));
            EXPECT_TRUE(sameBits(evaluateFrom(F::Tangent, zero, 0, level), zero));
            EXPECT_TRUE(sameBits(evaluateFrom(F::Cosine, zero, 0, level), 1.0));
        }
        EXPECT_TRUE(std::isnan(evaluateFrom(F::ArcTangent, nan, 0, level)));
        for (const double odd : {nan, HUGE_VAL, -HUGE_VAL}) {
            EXPECT_TRUE(std::isnan(evaluateFrom(F::Sine, odd, 0, level)));
            EXPECT_TRUE(std::isnan(evaluateFrom(F::Power, odd, 2, level)));
            EXPECT_TRUE(std::isnan(evaluateFrom(F::Power, 2, odd, level)));
        }
        EXPECT_TRUE(
            sameBits(evaluateFrom(F::ArcTangent, HUGE_VAL, 0, level), 0x1.921fb54442d18p+0));
        EXPECT_TRUE(
            sameBits(evaluateFrom(F::ArcTangent, -HUGE_VAL, 0, level), -0x1.921fb54442d18p+0));
    }
    EXPECT_TRUE(std::isnan(elementary::arcTangent(std::nan(""))));
    for (double (*f)(double) noexcept :
         {elementary::sine, elementary::cosine, elementary::tangent}) {
        EXPECT_TRUE(std::isnan(f(HUGE_VAL)));
        EXPECT_TRUE(std::isnan(f(-HUGE_VAL)));
    }
}

} // namespace
} // namespace quorvane
