#pragma once

// The arguments the tests of the functions' levels use: the fixed edges (multiples of pi/2, the
// ends of each table and series range, the extremes), seeded random ones, and those where the
// fast level cannot decide. Everything is made from exact operations and MPFR's correctly
// rounded ones, so the list is the same on every Linux machine (the recorded table of expected
// bits depends on it). Linux only (MPFR).

#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "elementary/levels.hpp"

namespace quorvane::arguments {

using elementary::Function;

struct Argument {
    Function f;
    double x;
    double y;
};

// MPFR's correctly rounded result of op on a value made of exact parts: the same everywhere.
inline double rounded(int (*op)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double v) {
    mpfr_t a;
    mpfr_init2(a, 200);
    mpfr_set_d(a, v, MPFR_RNDN);
    op(a, a, MPFR_RNDN);
    const double result = mpfr_get_d(a, MPFR_RNDN);
    mpfr_clear(a);
    return result;
}

// A double m * 2^e from a random 53-bit m, e uniform in [low, high].
inline double randomDouble(std::mt19937_64& g, int low, int high) {
    const auto m = static_cast<double>((g() >> 11) | (std::uint64_t{1} << 52));
    const int e = low + static_cast<int>(g() % static_cast<std::uint64_t>(high - low + 1));
    return std::ldexp(m, e - 52);
}

// The doubles where sin, tan and atan of a small x (x -+ x^3/c) or cos (1 - x^2/2) lie nearest a
// midpoint between two doubles: c x^3 = (2j + 1) ulp(x) / 2, x^2 / 2 = (2j + 1) 2^-54, and the
// neighbours of each. The caller keeps those where the fast level indeed refuses.
inline std::vector<Argument> nearMidpoints() {
    std::vector<Argument> out;
    const auto neighbours = [&](Function f, double x) {
        double v = std::nextafter(std::nextafter(x, 0.0), 0.0);
        for (int i = 0; i < 5; ++i, v = std::nextafter(v, 1.0)) {
            out.push_back({f, v, 0.0});
        }
    };
    struct Cubic {
        Function f;
        double c;
    };
    const Cubic cubics[] = {
        {Function::Sine, 6.0}, {Function::Tangent, 3.0}, {Function::ArcTangent, 3.0}};
    for (const Cubic& cubic : cubics) {
        for (int e = -28; e <= -24; ++e) {
            for (int j = 0; j < 400; ++j) {
                // x^3 = c (2j + 1) 2^(e - 53), wanted with x in [2^e, 2^(e+1)).
                const double x = rounded(mpfr_cbrt, std::ldexp(cubic.c * (2 * j + 1), e - 53));
                if (x >= std::ldexp(1.0, e) && x < std::ldexp(1.0, e + 1)) {
                    neighbours(cubic.f, x);
                }
            }
        }
    }
    for (int j = 0; j < 400; ++j) {
        neighbours(Function::Cosine, rounded(mpfr_sqrt, std::ldexp(2.0 * j + 1, -53)));
    }
    return out;
}

// Arguments for every level, both signs of each, with `random` seeded ones per function.
inline std::vector<Argument> levelArguments(std::uint64_t seed, int random) {
    constexpr double kMax = std::numeric_limits<double>::max();
    const double circular[] = {0x1.921fb54442d18p+0,
                               0x1.921fb54442d18p+1,
                               0x1.2d97c7f3321d2p+2,
                               0x1.921fb54442d18p+2,
                               0x1.6ac5b262ca1ffp+849,
                               std::ldexp(6381956970095103.0, 797),
                               kMax,
                               1e22,
                               0.785,
                               std::nextafter(0.785, 1.0),
                               0.78539816339744828,
                               1.0 / 32,
                               std::nextafter(1.0 / 32, 0.0),
                               3.0 / 64,
                               5.0 / 64,
                               0.5 + 1.0 / 64,
                               0x1p-30,
                               0x1p-60,
                               0x1p-600,
                               std::numeric_limits<double>::denorm_min(),
                               1.0,
                               1e300,
                               355.0,
                               103993.0};
    const double arcTangent[] = {1.0 / 64,
                                 std::nextafter(1.0 / 64, 0.0),
                                 1.0,
                                 std::nextafter(1.0, 0.0),
                                 std::nextafter(1.0, 2.0),
                                 3.0 / 128,
                                 127.0 / 128,
                                 1.5,
                                 64.0,
                                 128.0,
                                 127.9,
                                 1e300,
                                 kMax,
                                 0x1p-30,
                                 0x1p-600,
                                 std::numeric_limits<double>::denorm_min()};
    const double powers[][2] = {{0x1.0cccccccccccdp+0, -0x1.bae147ae147aep+1}, // 1.05^-3.46
                                {2.718281828459045, 1.5},
                                {10.0, 0.3},
                                {0.1, 7.7},
                                {3.0, 0.5},
                                {7.0, 364.1},
                                {1.0 + 0x1p-52, 0x1.3p+61},
                                {1.0 - 0x1p-53, -0x1.7p+60},
                                {0.5, 1074.3},
                                {1e-300, 3.3},
                                {1e300, -3.3},
                                {-3.0, 41.0},
                                {-1.5, -17.0},
                                {0x1p-1060, 0.99},
                                {1.7e308, 1.0001}};
    std::vector<Argument> out;
    const auto both = [&](Function f, double x, double y = 0.0) {
        out.push_back({f, x, y});
        out.push_back({f, -x, y});
    };
    for (const Function f : {Function::Sine, Function::Cosine, Function::Tangent}) {
        for (const double x : circular) {
            both(f, x);
        }
    }
    for (const double x : arcTangent) {
        both(Function::ArcTangent, x);
    }
    for (const auto& p : powers) {
        out.push_back({Function::Power, p[0], p[1]});
    }
    std::mt19937_64 g(seed);
    for (int i = 0; i < random; ++i) {
        for (const Function f : {Function::Sine, Function::Cosine, Function::Tangent}) {
            out.push_back({f, randomDouble(g, i % 2 == 0 ? -40 : -2, i % 2 == 0 ? 1023 : 4), 0.0});
        }
        out.push_back({Function::ArcTangent, randomDouble(g, i % 2 == 0 ? -40 : -7, 60), 0.0});
        // x^y for x between 2^-30 and 2^31 and |y log2 x| below about 1000: y = t / log2 x.
        const double x = randomDouble(g, -30, 30);
        const double t = static_cast<double>(static_cast<std::int64_t>(g() % 2001) - 1000) +
                         static_cast<double>(g() >> 11) * 0x1p-53;
        const double log2x = rounded(mpfr_log2, x);
        if (log2x != 0) {
            const double y = t / log2x;
            out.push_back({Function::Power, x, y});
            out.push_back({Function::Power, -x, std::round(y)});
        }
    }
    return out;
}

} // namespace quorvane::arguments
