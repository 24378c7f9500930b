// Sine, cosine and tangent. The argument is reduced exactly by the bits of 2/pi (Payne and
// Hanek's method): |x| * 2/pi = k + f with |f| <= 1/2, so |x| = k pi/2 + r, r = f pi/2,
// |r| <= pi/4. Only the bits of 2/pi that reach the last two bits of k and the first bits of f
// take part, so the largest doubles cost little more than small ones. Then the Taylor series of
// sin r / r and cos r in r^2, for r beyond 1/32 after sin and cos of the nearest 32nd from a
// table.

#include <algorithm>
#include <cmath>
#include <iterator>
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

constexpr int kTableWords = static_cast<int>(std::size(tables::kTwoOverPi));
constexpr int kFastWords = 3; // 128 fraction bits

// r = mantissa * 2^-shift (mantissa in [1/4, 2)) with its sign, and k mod 4.
template <int N>
struct Reduced {
    Fixed<N> mantissa;
    int shift = 0;
    bool negative = false;
    int quadrant = 0;
};

// The bits of m * 2/pi * 2^e after the binary point, from `count` words of the table.
struct Product {
    std::array<std::uint64_t, kTableWords + 2> fraction{};
    int quadrant = 0;
    int correctBits = 0; // how many of the fraction's leading bits are exact
    bool wholeTable = false;
};

int floorDivide64(int i) noexcept { return i >= 0 ? i / 64 : -((-i + 63) / 64); }

Product multiplyByTwoOverPi(std::uint64_t m, int e, int count) noexcept {
    // Word j of the table adds m W[j] 2^(e - 64 (j + 1)); the words before `first` add multiples
    // of 4, which change neither k mod 4 nor f.
    const int first = e > 65 ? (e - 65 + 63) / 64 : 0;
    Product out;
    if (first + count >= kTableWords) {
        count = kTableWords - first;
        out.wholeTable = true;
    }
    const int s0 = e - 64 * first - 64;
    // P = m * (W[first] ... W[first + count - 1]): count + 1 words, most significant first.
    std::array<std::uint64_t, kTableWords + 1> p{};
    std::uint64_t carry = 0;
    for (int j = count - 1; j >= 0; --j) {
        const Wide t = multiplyWide(m, tables::kTwoOverPi[first + j]);
        p[j + 1] = t.low + carry;
        carry = t.high + static_cast<std::uint64_t>(p[j + 1] < t.low);
    }
    p[0] = carry;
    const auto word = [&](int t) { return t >= 0 && t <= count ? p[count - t] : 0; };
    const auto bitsFrom = [&](int i) { // P's 64 bits from bit i upward
        const int t = floorDivide64(i), offset = i - 64 * t;
        return offset == 0 ? word(t) : (word(t) >> offset) | (word(t + 1) << (64 - offset));
    };
    const int point = 64 * (count - 1) - s0; // the bit of P that has the weight 2^0
    out.quadrant = static_cast<int>(bitsFrom(point) & 3U);
    // The words left out add less than m * 2^(e - 64 (first + count)) = 2^(53 - point).
    out.correctBits = point - 54;
    for (int k = 0; k * 64 < point && k < static_cast<int>(out.fraction.size()); ++k) {
        out.fraction[k] = bitsFrom(point - 64 * (k + 1));
    }
    return out;
}

template <int N>
Reduced<N> reduce(double magnitude) noexcept {
    const Decomposed d = decompose(magnitude);
    Reduced<N> r;
    if (magnitude <= 0.785) { // below pi/4 already: r = x exactly
        r.mantissa = Fixed<N>::fromScaled(d.mantissa, -53, false);
        r.shift = -(d.exponent + 53);
        return r;
    }
    constexpr int kNeeded = Fixed<N>::kFractionBits + 8;
    for (int count = N + 2;; count += 2) {
        Product p = multiplyByTwoOverPi(d.mantissa, d.exponent, count);
        auto& g = p.fraction;
        const int size = static_cast<int>(g.size());
        r.quadrant = p.quadrant;
        r.negative = false;
        if (g[0] >> 63) { // f >= 1/2: take f - 1 and one more quarter turn
            r.negative = true;
            r.quadrant = (r.quadrant + 1) & 3;
            std::uint64_t borrow = 1;
            for (int k = size - 1; k >= 0; --k) {
                g[k] = ~g[k] + borrow;
                borrow = static_cast<std::uint64_t>(borrow != 0 && g[k] == 0);
            }
        }
        int zeros = 0, k = 0;
        while (k < size && g[k] == 0) {
            zeros += 64;
            ++k;
        }
        if (k < size) {
            zeros += std::countl_zero(g[k]);
        }
        if (p.correctBits - zeros < kNeeded && !p.wholeTable) {
            continue; // f lies so near 0 that more bits of 2/pi are needed
        }
        // The fraction shifted left past its leading zeros, in [1/2, 1), times pi/2.
        Fixed<N> f;
        for (int i = 1; i < N; ++i) {
            const int at = zeros + 64 * (i - 1);
            const int t = at / 64, rest = at % 64;
            const std::uint64_t hi = t < size ? g[t] : 0;
            const std::uint64_t lo = t + 1 < size ? g[t + 1] : 0;
            f.w[i] = rest == 0 ? hi : (hi << rest) | (lo >> (64 - rest));
        }
        r.mantissa = f * Fixed<N>::table(tables::kHalfPi);
        r.shift = zeros;
        return r;
    }
}

using Circular = Function; // Sine, Cosine or Tangent

// sin, cos or tan of x with N words, with its error bound (none, when `widest`).
template <int N>
Estimate<N> circular(double x, Circular function, bool widest) noexcept {
    const Reduced<N> r = reduce<N>(std::fabs(x));
    constexpr int kBits = Fixed<N>::kFractionBits + 8;
    // sin r = sine * 2^sineScale (sine between 1/64 and 2) and cos r = cosine, for |r|.
    Fixed<N> sine, cosine;
    int sineScale = 0;
    if (r.shift >= 6) { // |r| < 1/32: the series in w = r^2 < 2^-10 directly
        constexpr int kTerms = std::max(termsOfFactorialSeries(1.0 / 1024, 2, 1, kBits),
                                        termsOfFactorialSeries(1.0 / 1024, 2, 0, kBits));
        Fixed<N> w;
        if (2 * r.shift < 64 * N) {
            w = (r.mantissa * r.mantissa).shiftedRight(2 * r.shift);
        }
        sine = r.mantissa * alternatingFactorialSeries(w, 1, kTerms);
        sineScale = -r.shift;
        cosine = alternatingFactorialSeries(w, 0, kTerms);
    } else { // r = k/32 + h, |h| <= 1/64: sin and cos of k/32 from the table, series in h^2
        constexpr int kTerms = std::max(termsOfFactorialSeries(1.0 / 4000, 2, 1, kBits),
                                        termsOfFactorialSeries(1.0 / 4000, 2, 0, kBits));
        const Fixed<N> rAbsolute = r.mantissa.shiftedRight(r.shift);
        const int k = static_cast<int>(std::lround(rAbsolute.approximate() * 32.0));
        const Fixed<N> h = rAbsolute - Fixed<N>::integer(k).shiftedRight(5);
        const Fixed<N> hh = h * h;
        const Fixed<N> sineH = h * alternatingFactorialSeries(hh, 1, kTerms);
        const Fixed<N> cosineH = alternatingFactorialSeries(hh, 0, kTerms);
        const Fixed<N> sineK = Fixed<N>::table(tables::kSineOf32nds[k]);
        const Fixed<N> cosineK = Fixed<N>::table(tables::kCosineOf32nds[k]);
        sine = sineK * cosineH + cosineK * sineH;
        cosine = cosineK * cosineH - sineK * sineH;
    }
    const bool odd = (r.quadrant & 1) != 0;
    Fixed<N> value;
    int scale = 0;
    bool negative = false;
    if (function == Circular::Tangent) {
        if (!odd) { // tan r
            value = sine * reciprocal(cosine);
            scale = sineScale;
            negative = r.negative;
        } else { // -cot r
            value = cosine * reciprocal(sine);
            scale = -sineScale;
            negative = !r.negative;
        }
    } else {
        if ((function == Circular::Sine) != odd) { // sin r
            value = sine;
            scale = sineScale;
            negative = r.negative;
        } else { // cos r
            value = cosine;
        }
        // sin |x| is -sin r or -cos r in quadrants 2 and 3; cos |x| is -sin r or -cos r in 1, 2.
        const bool flip =
            function == Circular::Sine ? r.quadrant >= 2 : r.quadrant == 1 || r.quadrant == 2;
        negative = negative != flip;
    }
    if (function != Circular::Cosine && x < 0) { // sin and tan are odd, cos is even
        negative = !negative;
    }
    // Each step errs by a few units of the last word, relative to values between 1/64 and 64:
    // the bound allows 2^20 of them.
    Fixed<N> error;
    if (!widest) {
        error = errorBound(value, Fixed<N>::kFractionBits - 22, 64);
    }
    return {value, error, scale, negative};
}

template <Level first>
double evaluate(double x, Circular function) noexcept {
    if (!std::isfinite(x)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 0.0) {
        return function == Circular::Cosine ? 1.0 : x; // sin and tan keep the zero's sign
    }
    return fromLevel<first, kFastWords>(
        [&]<int N>(bool widest) { return circular<N>(x, function, widest); });
}

} // namespace

double sine(double x) noexcept { return evaluate<Level::Fast>(x, Circular::Sine); }
double cosine(double x) noexcept { return evaluate<Level::Fast>(x, Circular::Cosine); }
double tangent(double x) noexcept { return evaluate<Level::Fast>(x, Circular::Tangent); }

double circularFrom(Function f, double x, Level first) noexcept {
    return forLevel<double (*)(double, Circular) noexcept>(
        first, {&evaluate<Level::Fast>, &evaluate<Level::Wide>, &evaluate<Level::Widest>})(x, f);
}

Approximation approximateCircular(Function f, double x, Level level) {
    return approximateAt<kFastWords>(level,
                                     [&]<int N>(bool widest) { return circular<N>(x, f, widest); });
}

} // namespace quorvane::elementary
