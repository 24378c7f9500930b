// The elementary functions at arguments where a function's last bit is easily wrong: the
// expected doubles are the exact values rounded once (from GNU MPFR), compared bit for bit, so
// the same table checks every platform's build (the full comparison with MPFR runs on Linux:
// quorvane-elementary-check).

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "elementary/rounding.hpp"
#include "engine_error.hpp"
#include "runtime.hpp"

namespace quorvane {
namespace {

::testing::AssertionResult sameBits(double got, double want) {
    if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << got << " is not " << want;
}

struct UnaryCase {
    double (*function)(double) noexcept;
    double argument;
    double expected;
};

TEST(Elementary, NearestDoubleOfTheExactValue) {
    const UnaryCase table[] = {
        {Sine, 0x1.fd13dff7a9366p+4, 0x1.901bd2298ff95p-2},       // 1823 degrees
        {Sine, 0x1.63c4960f3c89bp+5, 0x1.e0bd27424503dp-2},       // 2548 degrees
        {Tangent, 0x1.43eee03e1961bp+1, -0x1.66819a3a0bf79p-1},   // 145 degrees
        {Cosine, 0x1.e28c731eb695p+1, -0x1.9e3779b97f4a9p-1},     // 216 degrees
        {Sine, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},      // pi
        {Cosine, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},    // pi/2
        {Tangent, 0x1.921fb54442d18p+0, 0x1.d02967c31cdb5p+53},   // pi/2
        {Sine, 0x1.6ac5b262ca1ffp+849, 0x1p+0},                   // the double nearest a
        {Cosine, 0x1.6ac5b262ca1ffp+849, -0x1.14ae72e6ba22fp-61}, // multiple of pi/2
        {Sine, 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8},    // the largest double
        {Tangent, 0x1.fffffffffffffp+1023, -0x1.4530cfe729484p-8},
        {Sine, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022}, // the smallest subnormal
        {Tangent, 0x1.5798ee2308c3ap-27, 0x1.5798ee2308c3ap-27},
        {Sine, -0.0, -0.0},
        {Tangent, -0.0, -0.0},
        {Cosine, -0.0, 1.0},
        {ArcTangent, 0x1p+0, 0x1.921fb54442d18p-1},
        {ArcTangent, 0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+0},
        {ArcTangent, 0x1p-6, 0x1.fff555bbb729bp-7},
        {ArcTangent, -0x0.03739a252b281p-1022, -0x0.03739a252b281p-1022},
    };
    for (const UnaryCase& c : table) {
        EXPECT_TRUE(sameBits(c.function(c.argument), c.expected)) << std::hexfloat << c.argument;
    }
}

struct PowerCase {
    double x, y, expected;
};

TEST(Elementary, PowerRoundsOnceExactCasesIncluded) {
    const PowerCase table[] = {
        {0x1.0cccccccccccdp+0, -0x1.bae147ae147aep+1, 0x1.b07810a74f8a4p-1}, // 1.05^-3.46
        {3, 34, 0x1.d9fe779881944p+53},        // 54 bits, halfway: to even (down)
        {134217727, 2, 0x1.ffffff8p+53},       // (2^27 - 1)^2, halfway: to even (up)
        {2, -1074, 0x0.0000000000001p-1022},   // the smallest subnormal
        {2, -1075, 0.0},                       // halfway to 0: to even
        {2, -1074.5, 0x0.0000000000001p-1022}, // above halfway: up
        {2, 0x1.fffffffffffffp+9, 0x1.ffffffffffd3ap+1023},
        {10, -5, 0x1.4f8b588e368f1p-17},
        {10, 22, 1e22}, // the largest exact power of ten
        {-2, -3, -0.125},
        {-10, 15, -1e15},
        {2.25, 0.5, 1.5},
        {0.25, 1.5, 0.125},
        {10, 0x1.344p+8, 0x1.fa788589d81d3p+1023}, // 10^308.25
        {10, -323.5, 0x0.0000000000001p-1022},
        {-0.0, 3, -0.0},
        {9007198946437695, 0.5, 94906264}, // 94906264^2 - 1: the double root squared is too big
        {-2, 1023, -0x1p+1023},
    };
    for (const PowerCase& c : table) {
        EXPECT_TRUE(sameBits(Power(c.x, c.y), c.expected)) << c.x << " ^ " << c.y;
    }
}

// Beyond the double range or not real: the failure of the engine's one kind.
TEST(Elementary, PowerFailsExactlyBeyondTheRange) {
    const double failing[][2] = {
        {2, 1024}, {0.5, -1024}, {-2, 1024}, {10, 309},    {-8, 1.0 / 3},
        {0, -0.5}, {-0.0, -1},   {1e300, 2}, {2, 0x1p+62}, {1.0000001, 1e13},
    };
    for (const auto& c : failing) {
        EXPECT_THROW(Power(c[0], c[1]), EngineError) << c[0] << " ^ " << c[1];
    }
    EXPECT_NO_THROW(Power(2, -1e6)); // underflow to 0 passes
    EXPECT_TRUE(sameBits(Power(2, -1e6), 0.0));
    EXPECT_TRUE(sameBits(Power(-2, -1e6 - 1), -0.0));
}

// The one rounding every function ends in: an integer times a power of two, to nearest, ties to
// even, through the subnormals and up to the overflow.
TEST(Elementary, RoundingOfScaledIntegers) {
    using elementary::Fixed;
    using elementary::roundToDouble;
    struct Case {
        std::int64_t integer;
        int scale;
        double expected;
    };
    constexpr std::int64_t k2p54 = std::int64_t{1} << 54;
    const Case table[] = {
        {k2p54 + 2, -54, 1.0},                         // 1 + 2^-53: halfway, to even (down)
        {k2p54 + 6, -54, 1.0 + 0x1p-51},               // 1 + 3 2^-53: halfway, to even (up)
        {k2p54 + 3, -54, 1.0 + 0x1p-52},               // above halfway: up
        {k2p54 + 1, -54, 1.0},                         // below halfway: down
        {1, -1075, 0.0},                               // half the smallest subnormal: to 0
        {3, -1076, 0x1p-1074},                         // three quarters of it: up
        {3, -1075, 0x1p-1073},                         // 1.5 of it: halfway, to even (up)
        {5, -1075, 0x1p-1073},                         // 2.5 of it: halfway, to even (down)
        {2 * k2p54 - 3, 969, 0x1.fffffffffffffp+1023}, // just below halfway to 2^1024
        {k2p54 - 1, 970, HUGE_VAL},                    // halfway to 2^1024: to even, beyond
        {1, 1024, HUGE_VAL},
        {k2p54 / 2 - 1, -1074 - 53, 0x1p-1074}, // (1 - 2^-53) 2^-1074: up
    };
    for (const Case& c : table) {
        EXPECT_TRUE(sameBits(roundToDouble(Fixed<2>::integer(c.integer), c.scale), c.expected))
            << c.integer << " * 2^" << c.scale;
    }
}

// An approximation decides only when its whole error interval rounds to one double: the interval
// around 1 + 2^-53 (a midpoint, at scale -54 the integer 2^54 + 2), in quarters of a unit.
TEST(Elementary, RoundingTestRefusesAStraddledBoundary) {
    using elementary::Fixed;
    using elementary::roundIfDecided;
    constexpr std::int64_t k2p54 = std::int64_t{1} << 54;
    const auto quarters = [](std::int64_t integer, int q) { // integer + q/4, q may be negative
        Fixed<2> f = Fixed<2>::integer(integer);
        Fixed<2> part;
        part.w[1] = std::uint64_t{1} << 62;
        return q >= 0 ? f + part.times(q) : f - part.times(-q);
    };
    struct Case {
        std::int64_t integer;
        int approximationQuarters, errorQuarters;
        bool negative;
        std::optional<double> expected;
    };
    const Case table[] = {
        {k2p54 + 2, 2, 1, false, 1.0 + 0x1p-52},        // wholly above the midpoint: up
        {k2p54 + 2, -2, 1, true, -1.0},                 // wholly below: down, the sign applied
        {k2p54 + 2, 2, 3, false, std::nullopt},         // its low end below the midpoint
        {k2p54 + 2, -2, 3, false, std::nullopt},        // its high end above it
        {k2p54 + 2, 0, 0, false, 1.0},                  // no error (the widest level): to even
        {k2p54 + 2, 0, 1, false, std::nullopt},         // the midpoint inside
        {k2p54, 1, 1, false, 1.0},                      // 1 and a little above
        {0, 1, 2, false, std::nullopt},                 // reaching below 0: no sign to go by
        {0, 0, 0, false, std::nullopt},                 // 0 itself
        {k2p54 - 1, 0, 3, false, std::nullopt},         // 1 - 2^-54, the midpoint below 1
        {k2p54 - 2, 0, 3, false, 0x1.fffffffffffffp-1}, // 1 - 2^-53, the double below 1
    };
    for (const Case& c : table) {
        const auto got = roundIfDecided(quarters(c.integer, c.approximationQuarters),
                                        quarters(0, c.errorQuarters), -54, c.negative);
        ASSERT_EQ(got.has_value(), c.expected.has_value())
            << c.integer << " + " << c.approximationQuarters << "/4 within " << c.errorQuarters;
        if (got) {
            EXPECT_TRUE(sameBits(*got, *c.expected)) << c.integer;
        }
    }
}

} // namespace
} // namespace quorvane
