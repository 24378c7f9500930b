// x^y = exp(y log x). The logarithm: x = M 2^E with M in [1/sqrt 2, sqrt 2], log x = E log 2 +
// log c + 2 atanh((M - c)/(M + c)) with c the nearest 64th to M; the exponential:
// y log x = (64 k + i) log 2 / 64 + r, |r| <= log 2 / 128, so x^y = 2^k 2^(i/64) exp(r). Where x^y is a number with at most 54 significant bits (a double, or a point halfway
// between two, where no approximation however close could decide the rounding) it is computed
// exactly instead: x^y is such a number only when x is a perfect power of the right kind.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "elementary.hpp"
#include "fixed.hpp"
#include "levels.hpp"
#include "rounding.hpp"
#include "series.hpp"
#include "tables.hpp"

namespace quorvane::elementary {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// An odd integer times a power of two (value = odd * 2^exponent), for a finite non-zero double.
struct OddScaled {
    std::uint64_t odd;
    int exponent;
};

OddScaled oddScaled(double v) noexcept {
    const Decomposed d = decompose(v);
    const int zeros = std::countr_zero(d.mantissa);
    return {d.mantissa >> zeros, d.exponent + zeros};
}

// base^n when it stays below 2^54, else nothing.
std::optional<std::uint64_t> smallPower(std::uint64_t base, std::uint64_t n) noexcept {
    constexpr std::uint64_t kLargest = (std::uint64_t{1} << 54) - 1;
    std::uint64_t result = 1;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (result > kLargest / base) {
            return std::nullopt; // result * base would pass kLargest
        }
        result *= base;
    }
    return result;
}

// The integer square root of an odd v below 2^53 when v is a perfect square. v is exact as a
// double and the square root is correctly rounded, so a square's root comes out exact; for any
// other v, r * r differs from v whatever whole number r is.
std::optional<std::uint64_t> exactSquareRoot(std::uint64_t v) noexcept {
    const auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(v)));
    return r * r == v ? std::optional<std::uint64_t>(r) : std::nullopt;
}

// odd * 2^exponent, rounded once (or beyond the range: infinity; below it: 0).
double scaledResult(std::uint64_t odd, std::int64_t exponent) noexcept {
    if (exponent > 2000) {
        return kInfinity;
    }
    if (exponent < -2200) {
        return 0.0;
    }
    return roundToDouble(Fixed<2>::integer(static_cast<std::int64_t>(odd)),
                         static_cast<int>(exponent));
}

// a^y for a > 0 when the result has at most 54 significant bits (or lies beyond the double range
// as an exact power of two). With a = A 2^B (A odd) and y = C 2^D (C odd), a^y is rational only
// when A is a perfect 2^-D-th power T^(2^-D) and 2^-D divides B; then a^y = T^C 2^(B C / 2^-D),
// which is a number of few bits only when C > 0 or T = 1.
std::optional<double> exactPower(double a, double y) noexcept {
    const OddScaled base = oddScaled(a);
    const OddScaled exponent = oddScaled(std::fabs(y));
    const bool negativeExponent = y < 0;
    if (exponent.exponent < -5 && base.odd != 1) {
        return std::nullopt; // A would be a 64th power or higher: A >= 3^64 > 2^53
    }
    std::uint64_t root = base.odd;
    std::int64_t b = base.exponent;
    for (int i = 0; i < -exponent.exponent; ++i) { // the 2^-D-th root of A and of 2^B
        const auto r = exactSquareRoot(root);
        if (!r || b % 2 != 0) {
            return std::nullopt;
        }
        root = *r;
        b /= 2;
    }
    // a^y = root^C' * 2^(b C'), C' = C * 2^max(D, 0) the exponent's integer multiplier
    if (root == 1) { // a is a power of two, and not 1 (taken before): b is not 0
        if (exponent.exponent > 12 || exponent.odd > 4096) {
            return (b > 0) != negativeExponent ? kInfinity : 0.0;
        }
        const std::int64_t n = static_cast<std::int64_t>(exponent.odd)
                               << std::max(exponent.exponent, 0);
        return scaledResult(1, negativeExponent ? -b * n : b * n);
    }
    if (negativeExponent || exponent.exponent > 5 || exponent.odd > 64) {
        return std::nullopt; // an odd root >= 3 to a power of 64 or more has over 54 bits
    }
    const std::uint64_t n = exponent.odd << std::max(exponent.exponent, 0);
    const auto p = smallPower(root, n);
    if (!p) {
        return std::nullopt;
    }
    return scaledResult(*p, b * static_cast<std::int64_t>(n));
}

constexpr int kFastWords = 4; // 192 fraction bits

// |x|^y with N words, with its error bound (none, when `widest`).
template <int N>
Estimate<N> powerWith(double a, double y, bool negative, bool widest) noexcept {
    constexpr int kF = Fixed<N>::kFractionBits;
    const Decomposed d = decompose(a);
    // a = M 2^E, M in [1/sqrt 2, sqrt 2]: from m 2^e with m in [2^52, 2^53).
    const bool halve = d.mantissa > 6369051672525772U; // sqrt 2 * 2^52 = 6369051672525772.7
    const Fixed<N> m = Fixed<N>::fromScaled(d.mantissa, halve ? -53 : -52, false);
    const std::int64_t e = d.exponent + 52 + (halve ? 1 : 0);
    const Fixed<N> one = Fixed<N>::integer(1);
    // log M = log c + 2 atanh((M - c)/(M + c)), c = 1 + j/64 the nearest 64th: |t| < 1/170.
    const int j = static_cast<int>(std::floor((m.approximate() - 1.0) * 64.0 + 0.5));
    const Fixed<N> c = one + Fixed<N>::integer(j).shiftedRight(6);
    const Fixed<N> t = (m - c) * reciprocal(m + c);
    constexpr int kLogTerms = (kF + 8) / 14 + 2; // t^2 < 2^-14
    const Fixed<N> logM = Fixed<N>::table(tables::kLogOf64ths[j + 19]) +
                          (t * oddSeries<false>(t * t, kLogTerms)).times(2);
    const Fixed<N> ln2 = Fixed<N>::table(tables::kLn2);
    const Fixed<N> logA = ln2.times(e) + logM;
    const Fixed<N> z = logA * Fixed<N>::fromDouble(y);
    // exp(z) = 2^k 2^(i/64) exp(r), n = 64 k + i the nearest whole number to z 64 / log 2,
    // |r| <= log 2 / 128 and a little more, as n comes from an estimate of z: below 0.0056.
    const double zEstimate = z.approximate();
    const auto n =
        static_cast<std::int64_t>(std::floor(zEstimate * (64.0 / 0.6931471805599453) + 0.5));
    const std::int64_t k = n >= 0 ? n / 64 : -((-n + 63) / 64);
    const auto i = static_cast<int>(n - 64 * k);
    const Fixed<N> r = z - ln2.times(n).shiftedRight(6);
    constexpr int kTerms = termsOfFactorialSeries(0.0056, 1, 0, kF + 8);
    const Fixed<N> value = Fixed<N>::table(tables::kTwoTo64ths[i]) * exponentialSeries(r, kTerms);
    Estimate<N> estimate{value, {}, static_cast<int>(k), negative};
    if (!widest) {
        // In units of 2^-F: log a errs by |e| (log 2 truncated) and a few units; z by |y| times
        // that, plus |log a| for y's bits below 2^-F; r by |k| more; 2^(i/64) exp(r) < 2 by
        // twice r's error and a few units. Doubles suffice for the bound, taken twice. It is
        // always far below 1: |y log2 a| <= 1080 with |log2 a| >= 2^-53 log2 e gives |y| < 2^63
        // (which y's conversion to Fixed<N> needs too), and |y| (|e| + 64) stays below 2^69.
        const double logError = std::fabs(static_cast<double>(e)) + 64.0;
        const double zError = std::fabs(y) * logError + std::fabs(logA.approximate()) + 16.0;
        const double units =
            2.0 * (2.0 * (zError + std::fabs(static_cast<double>(k)) + 8.0) + 64.0);
        estimate.error = Fixed<N>::fromDouble(std::ldexp(units, -kF));
        estimate.error.w[N - 1] += 1;
    }
    return estimate;
}

struct IntegerKind {
    bool integer;
    bool odd;
};

IntegerKind integerKind(double y) noexcept {
    const OddScaled v = oddScaled(std::fabs(y));
    return {v.exponent >= 0, v.exponent == 0};
}

template <Level first>
double evaluate(double x, double y) noexcept {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (y == 0.0) {
        return 1.0;
    }
    const IntegerKind kind = integerKind(y);
    const bool negative = std::signbit(x) && kind.odd;
    if (x == 0.0) { // 0 to a positive power is 0; to a negative one it is infinite
        return y > 0 ? (negative ? -0.0 : 0.0) : (negative ? -kInfinity : kInfinity);
    }
    if (x < 0 && !kind.integer) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double a = std::fabs(x);
    const auto sign = [&](double v) { return negative ? -v : v; };
    if (a == 1.0) {
        return sign(1.0);
    }
    if (const auto exact = exactPower(a, y)) {
        return sign(*exact);
    }
    // Far beyond the range either way (with a margin no estimate's error could cross): the
    // result is infinite, or it lies below half the smallest subnormal and rounds to 0.
    const double binaryLog = y * std::log2(a);
    if (binaryLog > 1030.0) {
        return sign(kInfinity);
    }
    if (binaryLog < -1080.0) {
        return sign(0.0);
    }
    return fromLevel<first, kFastWords>(
        [&]<int N>(bool widest) { return powerWith<N>(a, y, negative, widest); });
}

} // namespace

double power(double x, double y) noexcept { return evaluate<Level::Fast>(x, y); }

double powerFrom(double x, double y, Level first) noexcept {
    return forLevel<double (*)(double, double) noexcept>(
        first, {&evaluate<Level::Fast>, &evaluate<Level::Wide>, &evaluate<Level::Widest>})(x, y);
}

// For the x and y evaluate hands to the levels: finite, x not 0 or +-1, not an exact power.
Approximation approximatePower(double x, double y, Level level) {
    const bool negative = std::signbit(x) && integerKind(y).odd;
    return approximateAt<kFastWords>(
        level, [&]<int N>(bool widest) { return powerWith<N>(std::fabs(x), y, negative, widest); });
}

} // namespace quorvane::elementary
