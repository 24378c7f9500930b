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
// The largest double is (2^53 - 1) 2^971.
constexpr int kLargestExponent = std::numeric_limits<double>::max_exponent - 53;

// No double from 0.785 up lies so near a multiple of pi/2 that the fraction f of x 2/pi, folded
// to |f| <= 1/2, comes below 2^-62, so f has at most 62 leading zero bits: proved over this
// table's bits by CircularReduction.NoDoubleFromQuarterPiComesWithinTwoToTheMinus62OfAQuarterTurn
// (tests/engine/circular_reduction_test.cpp). The nearest is 6381956970095103 * 2^797, 2^-61.5.
constexpr int kMostLeadingZeros = 62;

// r = mantissa * 2^-shift (mantissa in [1/4, 2)) with its sign, and k mod 4.
template <int N>
struct Reduced {
    Fixed<N> mantissa;
    int shift = 0;
    bool negative = false;
    int quadrant = 0;
};

// Word j of the table adds m W[j] 2^(e - 64 (j + 1)) to m 2^e 2/pi; the words before this one
// add multiples of 4, which change neither k mod 4 nor f.
constexpr int firstWord(int e) noexcept { return e > 65 ? (e - 65 + 63) / 64 : 0; }

// m times the table words first ... first + kWords - 1 as an integer: kWords + 1 words, least
// significant first, and a zero word above them for the bits read across the top.
template <int kWords>
std::array<std::uint64_t, kWords + 2> multiplyByTwoOverPi(std::uint64_t m, int first) noexcept {
    std::array<std::uint64_t, kWords + 2> p{};
    std::uint64_t carry = 0;
    for (int j = 0; j < kWords; ++j) {
        const Wide t = multiplyWide(m, tables::kTwoOverPi[first + kWords - 1 - j]);
        p[j] = t.low + carry;
        carry = t.high + static_cast<std::uint64_t>(p[j] < t.low);
    }
    p[kWords] = carry;
    return p;
}

// The 64 bits of `words` (least significant first) from bit i upward, i >= 0.
template <std::size_t kSize>
std::uint64_t bitsFrom(const std::array<std::uint64_t, kSize>& words, int i) noexcept {
    const int t = i / 64, offset = i % 64;
    // Shifted by 1 and 63 - offset: the word above moves 64 bits, out of sight, at offset 0.
    return (words[t] >> offset) | (words[t + 1] << 1 << (63 - offset));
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
    // P = m (W[first] ... W[first + kWords - 1]) is m 2^e 2/pi mod 4 but for the words left out,
    // which add less than m 2^(e - 64 (first + kWords)) = 2^(53 - point), P's bit `point` having
    // the weight 2^0; point >= 64 (kWords - 1) - 1, as e - 64 first - 64 <= 1. So f's first
    // point - 54 bits are exact: past at most kMostLeadingZeros zeros, the F + 8 that the error
    // bound counts on (error-bounds.md), whatever the argument; no more words are ever needed.
    constexpr int kWords = N + 2;
    static_assert(64 * (kWords - 1) - 1 - 54 - kMostLeadingZeros >= Fixed<N>::kFractionBits + 8);
    static_assert(firstWord(kLargestExponent) + kWords <= kTableWords);
    const int first = firstWord(d.exponent);
    auto p = multiplyByTwoOverPi<kWords>(d.mantissa, first);
    const int point = 64 * (kWords - 1) - (d.exponent - 64 * first - 64);
    r.quadrant = static_cast<int>(bitsFrom(p, point) & 3U);
    // f >= 1/2: take f - 1 and one more quarter turn. P negated has 1 - f below its point; the
    // negation is masked rather than branched on, as f's top bit is a coin toss.
    const std::uint64_t fold = bitsFrom(p, point - 64) >> 63;
    const std::uint64_t flip = 0 - fold;
    std::uint64_t carry = fold;
    for (auto& word : p) {
        word = (word ^ flip) + carry;
        carry = static_cast<std::uint64_t>(word < carry);
    }
    r.negative = fold != 0;
    r.quadrant = (r.quadrant + static_cast<int>(fold)) & 3;
    // |f| >= 2^-62: f's first word is not zero. Its top bit is clear after folding unless f is
    // 1/2 to the last bit taken; bitsFrom shifts by 0 as well.
    const int zeros = std::countl_zero(bitsFrom(p, point - 64));
    // The fraction shifted left past its leading zeros, in [1/2, 1), times pi/2.
    Fixed<N> f;
    for (int i = 1; i < N; ++i) {
        f.w[i] = bitsFrom(p, point - zeros - 64 * i);
    }
    r.mantissa = f * Fixed<N>::table(tables::kHalfPi);
    r.shift = zeros;
    return r;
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
