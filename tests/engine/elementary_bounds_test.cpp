// Each level's error bound against the exact value: for every argument, the exact |f(x)| (GNU
// MPFR, 2400 bits) must lie within the bound the level states around its approximation, the
// bound the rounding test relies on. A bound that claims more than the arithmetic delivers is
// invisible in the results almost everywhere (the rounding still comes out right unless the
// exact value lies near a boundary), but not here. The largest error found, as a fraction of
// the bound, is printed for each function and level.

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "elementary/levels.hpp"
#include "elementary_arguments.hpp"
#include "exact.hpp"

namespace quorvane {
namespace {

using arguments::Argument;
using elementary::Approximation;
using elementary::Function;
using elementary::Level;

constexpr const char* kNames[] = {"Sine", "Cosine", "Tangent", "ArcTangent", "Power"};

// |f(x)| (|x|^y) to 2400 bits.
void exactMagnitude(const Argument& a, mpfr_ptr r) {
    exact::Real x(64), y(64);
    mpfr_set_d(x.get(), a.f == Function::Power ? std::fabs(a.x) : a.x, MPFR_RNDN);
    mpfr_set_d(y.get(), a.y, MPFR_RNDN);
    switch (a.f) {
    case Function::Sine:
        mpfr_sin(r, x.get(), MPFR_RNDN);
        break;
    case Function::Cosine:
        mpfr_cos(r, x.get(), MPFR_RNDN);
        break;
    case Function::Tangent:
        mpfr_tan(r, x.get(), MPFR_RNDN);
        break;
    case Function::ArcTangent:
        mpfr_atan(r, x.get(), MPFR_RNDN);
        break;
    case Function::Power:
        mpfr_pow(r, x.get(), y.get(), MPFR_RNDN);
        break;
    }
    mpfr_abs(r, r, MPFR_RNDN);
}

// More arguments where the reduction loses most: the doubles nearest k pi/2 at every scale.
std::vector<Argument> nearMultiplesOfHalfPi() {
    std::vector<Argument> out;
    exact::Real pi(2400), k(2400);
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    std::mt19937_64 g(41);
    for (int scale = 0; scale < 1020; scale += 17) {
        const double multiple = static_cast<double>(g() >> 11);
        mpfr_set_d(k.get(), multiple, MPFR_RNDN);
        mpfr_mul_2si(k.get(), k.get(), scale - 54, MPFR_RNDN);
        mpfr_mul(k.get(), k.get(), pi.get(), MPFR_RNDN);
        const double v = mpfr_get_d(k.get(), MPFR_RNDN);
        if (std::isfinite(v) && v > 1) {
            for (const Function f : {Function::Sine, Function::Cosine, Function::Tangent}) {
                out.push_back({f, v, 0});
                out.push_back({f, std::nextafter(v, 0.0), 0});
            }
        }
    }
    return out;
}

// Where a series reaches the end of its range, so that its first term left out is largest: the
// arc tangent's t near 1/128 (x, or 1/x, half a 64th past one), and x^y where
// r = z - n log 2 / 64 nears log 2 / 128 while the rest of the bound stays small (y log x small).
std::vector<Argument> seriesEnds() {
    std::vector<Argument> out;
    for (int k = 1; k < 64; ++k) {
        for (const double part :
             {0.4999, 0.9999}) { // t near 1/128; near 1/64 were c the 64th below
            const double below = (k + part) / 64;
            out.push_back({Function::ArcTangent, below, 0});
            out.push_back({Function::ArcTangent, 1 / below, 0});
        }
    }
    for (const double x : {1.1, 0.9, 1.3, 0.75, 1.2345, 1.00001}) {
        for (int n = -8; n <= 8; ++n) {
            for (const double side : {-0.499, 0.499}) {
                out.push_back(
                    {Function::Power, x, (n + side) * (0.6931471805599453 / 64) / std::log(x)});
            }
        }
    }
    return out;
}

// x^y where one term of its bound is nearly all of it. A y below 2^(52 - F) has bits below the
// last word of a level, lost when y is made fixed-point: up to |log x| units of y log x, the
// most at the ends of the double range (all ones below the word: nearly a whole unit lost). And
// a large |y| times the error of log M, at the mantissas half a 64th from the nearest one (the
// series' largest t), with x^y near 2^1000 or 2^-1000 (the exponent of x 0: log 2 plays no part).
std::vector<Argument> powerBoundTerms() {
    std::vector<Argument> out;
    const double extremes[] = {std::numeric_limits<double>::denorm_min(),
                               3 * std::numeric_limits<double>::denorm_min(),
                               0x1.8p-1022,
                               1e-300,
                               std::numeric_limits<double>::max(),
                               1e300,
                               0.1};
    // 53 bits from 2^-150 down, 2^-193 ... 2^-202 below the fast level's last word (F = 192);
    // from 2^-406 down, 2^-449 ... 2^-458 below the wide level's (F = 448).
    for (const double x : extremes) {
        for (const double y : {0x1.fffffffffffffp-150, 0x1.fffffffffffffp-406}) {
            out.push_back({Function::Power, x, y});
            out.push_back({Function::Power, x, -y});
        }
    }
    for (int j = -19; j <= 27; ++j) {
        for (const double side : {-0.4999, 0.4999}) {
            const double m = 1 + (j + side) / 64;
            if (m * m < 0.5 || m * m > 2) {
                continue; // beyond [1/sqrt 2, sqrt 2]: its exponent would not be 0
            }
            for (const double t : {1000.5, -1000.5}) {
                out.push_back({Function::Power, m, t / std::log2(m)});
            }
        }
    }
    return out;
}

TEST(ElementaryBounds, EveryLevelsBoundHoldsAgainstTheExactValue) {
    std::vector<Argument> all = arguments::levelArguments(31, 60);
    const auto near = arguments::nearMidpoints();
    all.insert(all.end(), near.begin(), near.end());
    const auto multiples = nearMultiplesOfHalfPi();
    all.insert(all.end(), multiples.begin(), multiples.end());
    const auto ends = seriesEnds();
    all.insert(all.end(), ends.begin(), ends.end());
    const auto terms = powerBoundTerms();
    all.insert(all.end(), terms.begin(), terms.end());

    exact::Real want(2400), value(2400), error(2400), difference(2400), ratio(64);
    std::map<std::pair<int, int>, double> largest; // (function, level) -> error / bound
    int checked = 0;
    for (const Argument& a : all) {
        if (a.x == 0 || !std::isfinite(a.x)) {
            continue;
        }
        exactMagnitude(a, want.get());
        for (const Level level : {Level::Fast, Level::Wide}) {
            const Approximation p = approximate(a.f, a.x, a.y, level);
            const mpz_class v = abs(exact::fromWords(p.value)), e = exact::fromWords(p.error);
            mpfr_set_z_2exp(value.get(), v.get_mpz_t(), p.scale - p.fractionBits, MPFR_RNDN);
            mpfr_set_z_2exp(error.get(), e.get_mpz_t(), p.scale - p.fractionBits, MPFR_RNDN);
            mpfr_sub(difference.get(), value.get(), want.get(), MPFR_RNDN);
            mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
            ASSERT_LE(mpfr_cmp(difference.get(), error.get()), 0)
                << kNames[static_cast<int>(a.f)] << std::hexfloat << " (" << a.x << ", " << a.y
                << ") at level " << static_cast<int>(level) << ": the error is "
                << mpfr_get_d(difference.get(), MPFR_RNDN) << ", the bound "
                << mpfr_get_d(error.get(), MPFR_RNDN);
            mpfr_div(ratio.get(), difference.get(), error.get(), MPFR_RNDN);
            double& top = largest[{static_cast<int>(a.f), static_cast<int>(level)}];
            top = std::max(top, mpfr_get_d(ratio.get(), MPFR_RNDN));
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
    for (const auto& [key, r] : largest) {
        std::printf("%-10s level %d: largest error %.3g of its bound (2^%.1f)\n", kNames[key.first],
                    key.second, r, r > 0 ? std::log2(r) : -9999.0);
    }
}

} // namespace
} // namespace quorvane
