// The arc tangent. Small arguments take the series of atan(x)/x in x^2 directly; up to 1,
// atan x = atan c + atan((x - c)/(1 + x c)) with c the nearest 64th (its arc tangent from the
// table) leaves a series in a t of at most 1/128; beyond 1, atan x = pi/2 - atan(1/x).

#include <cmath>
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

// Terms of a series in w <= 2^-wBits until they fall below 2^-(F + 8).
template <int N>
constexpr int termsBelow(int wBits) noexcept {
    return (Fixed<N>::kFractionBits + 8) / wBits + 2;
}

// atan(u) for 0 <= u <= 1 as a fixed-point number (absolute error a few units).
template <int N>
Fixed<N> arcTangentUpToOne(const Fixed<N>& u, double estimate) noexcept {
    const int k = static_cast<int>(std::lround(estimate * 64.0));
    const Fixed<N> c = Fixed<N>::integer(k).shiftedRight(6);
    const Fixed<N> t = (u - c) * reciprocal(Fixed<N>::integer(1) + u * c);
    const Fixed<N> series = t * oddSeries<true>(t * t, termsBelow<N>(14));
    return Fixed<N>::table(tables::kArcTangentOf64ths[k]) + series;
}

constexpr int kFastWords = 3; // 128 fraction bits

// atan x with N words, with its error bound (none, when `widest`).
template <int N>
Estimate<N> arcTangent(double x, bool widest) noexcept {
    const double magnitude = std::fabs(x);
    const Decomposed d = decompose(magnitude);
    Fixed<N> value;
    int scale = 0;
    if (magnitude < 1.0 / 64.0) { // x (1 - x^2/3 + x^4/5 ...), x = mantissa * 2^-shift
        const Fixed<N> m = Fixed<N>::fromScaled(d.mantissa, -53, false);
        const int shift = -(d.exponent + 53);
        Fixed<N> w;
        if (2 * shift < 64 * N) {
            w = (m * m).shiftedRight(2 * shift);
        }
        value = m * oddSeries<true>(w, termsBelow<N>(12));
        scale = -shift;
    } else if (magnitude <= 1.0) {
        value = arcTangentUpToOne(Fixed<N>::fromDouble(magnitude), magnitude);
    } else { // pi/2 - atan(1/x); 1/x = 1/(mantissa 2^-52) * 2^-(exponent + 52)
        const Fixed<N> m = Fixed<N>::fromScaled(d.mantissa, -52, false);
        const int shift = d.exponent + 52;
        const Fixed<N> u = shift < 64 * N ? reciprocal(m).shiftedRight(shift) : Fixed<N>{};
        const double estimate = 1.0 / magnitude;
        Fixed<N> angle;
        if (estimate < 1.0 / 128.0) {
            angle = u * oddSeries<true>(u * u, termsBelow<N>(14));
        } else {
            angle = arcTangentUpToOne(u, estimate);
        }
        value = Fixed<N>::table(tables::kHalfPi) - angle;
    }
    // A few units of error in each step, against results of at least 1/64 or relative ones:
    // the bound allows 2^20 times that.
    Fixed<N> error;
    if (!widest) {
        error = errorBound(value, Fixed<N>::kFractionBits - 22, 1U << 16);
    }
    return {value, error, scale, x < 0};
}

template <Level first>
double evaluate(double x) noexcept {
    if (std::isnan(x)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 0.0) {
        return x;
    }
    if (std::isinf(x)) { // atan(+-inf) = +-pi/2, and the largest double's rounds to that too
        x = x > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    }
    return fromLevel<first, kFastWords>(
        [&]<int N>(bool widest) { return arcTangent<N>(x, widest); });
}

} // namespace

double arcTangent(double x) noexcept { return evaluate<Level::Fast>(x); }

double arcTangentFrom(double x, Level first) noexcept {
    return forLevel<double (*)(double) noexcept>(
        first, {&evaluate<Level::Fast>, &evaluate<Level::Wide>, &evaluate<Level::Widest>})(x);
}

Approximation approximateArcTangent(double x, Level level) {
    return approximateAt<kFastWords>(level,
                                     [&]<int N>(bool widest) { return arcTangent<N>(x, widest); });
}

} // namespace quorvane::elementary
