#pragma once

// Fixed-point numbers of N 64-bit words in two's complement: word 0 is the signed integer part,
// words 1 ... N-1 the fraction, most significant first. Only integer operations, so a result is
// the same on every machine and compiler. Multiplication truncates; every operation's error is
// at most N + 1 units of the last word, which the functions' error bounds count.

#include <array>
#include <bit>
#include <cstdint>

#include "tables.hpp"

// The loops over the words are short and fixed: unrolled, they become straight-line code.
#if defined(__GNUC__)
#define QUORVANE_UNROLL _Pragma("GCC unroll 16")
#else
#define QUORVANE_UNROLL
#endif

namespace quorvane::elementary {

// The high and low halves of a 128-bit product.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

inline Wide multiplyWide(std::uint64_t a, std::uint64_t b) noexcept {
#if defined(__SIZEOF_INT128__)
    __extension__ using Unsigned128 = unsigned __int128; // GCC's and Clang's, where they have it
    const Unsigned128 p = static_cast<Unsigned128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t aLow = a & 0xffffffffU, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffffU, bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffU) + (hl & 0xffffffffU);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xffffffffU)};
#endif
}

// A double split into an integer significand and a power of two: value = mantissa * 2^exponent,
// mantissa < 2^53 (normalised so its top bit is bit 52 unless the value is 0).
struct Decomposed {
    std::uint64_t mantissa;
    int exponent;
    bool negative;
};

inline Decomposed decompose(double x) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool negative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = field - 1075;
    if (field == 0) {
        exponent = -1074;
        if (mantissa == 0) {
            return {0, 0, negative};
        }
        const int shift = std::countl_zero(mantissa) - 11;
        mantissa <<= shift;
        exponent -= shift;
    } else {
        mantissa |= std::uint64_t{1} << 52;
    }
    return {mantissa, exponent, negative};
}

template <int N>
struct Fixed {
    static_assert(N >= 2 && N <= tables::kFractionWords + 1);
    static constexpr int kFractionBits = 64 * (N - 1);
    std::array<std::uint64_t, N> w{};

    static Fixed integer(std::int64_t v) noexcept {
        Fixed f;
        f.w[0] = static_cast<std::uint64_t>(v);
        return f;
    }
    // The first N words of a table row (one integer word, then fraction words).
    static Fixed table(const std::uint64_t* row) noexcept {
        Fixed f;
        for (int i = 0; i < N; ++i) {
            f.w[i] = row[i];
        }
        return f;
    }
    // mantissa * 2^exponent, truncated toward zero below the last fraction bit; the value must be
    // below 2^63 in magnitude.
    static Fixed fromScaled(std::uint64_t mantissa, int exponent, bool negative) noexcept {
        Fixed f;
        const int position = exponent + kFractionBits; // bit index of the mantissa's bit 0
        for (int t = 0; t < N; ++t) {                  // word t counted from the last
            const int d = 64 * t - position;
            if (d >= 0 && d < 64) {
                f.w[N - 1 - t] = mantissa >> d;
            } else if (d < 0 && d > -64) {
                f.w[N - 1 - t] = mantissa << -d;
            }
        }
        return negative ? -f : f;
    }
    static Fixed fromDouble(double x) noexcept {
        const Decomposed d = decompose(x);
        return fromScaled(d.mantissa, d.exponent, d.negative);
    }

    // The product of two non-negative numbers. Column k of the full product (k = 0 the most
    // significant word) collects the 128-bit x_i y_j with i + j = k - 1, whose high words carry
    // into column k - 1; the result is columns 1 ... N. The products with i + j > N reach only
    // below the last word and are left out: with the truncation, the result is short by less
    // than N + 1 units of its last word.
    static Fixed multiplyMagnitudes(const Fixed& x, const Fixed& y) noexcept {
        Fixed r;
#if defined(__SIZEOF_INT128__)
        __extension__ using Unsigned128 = unsigned __int128;
        Unsigned128 sum = 0;   // the running column sum's two low words
        std::uint64_t top = 0; // and its third
        QUORVANE_UNROLL
        for (int k = N + 1; k >= 1; --k) {
            QUORVANE_UNROLL
            for (int i = 0; i < N; ++i) {
                const int j = k - 1 - i;
                if (j >= 0 && j < N) {
                    const Unsigned128 p = static_cast<Unsigned128>(x.w[i]) * y.w[j];
                    sum += p;
                    top += static_cast<std::uint64_t>(sum < p);
                }
            }
            if (k <= N) {
                r.w[k - 1] = static_cast<std::uint64_t>(sum);
            }
            sum = (sum >> 64) | (static_cast<Unsigned128>(top) << 64);
            top = 0;
        }
#else
        std::uint64_t low = 0, middle = 0, high = 0; // the running column sum
        for (int k = N + 1; k >= 1; --k) {
            for (int i = 0; i < N; ++i) {
                const int j = k - 1 - i;
                if (j >= 0 && j < N) {
                    const Wide m = multiplyWide(x.w[i], y.w[j]);
                    low += m.low;
                    const std::uint64_t c = static_cast<std::uint64_t>(low < m.low);
                    middle += m.high;
                    high += static_cast<std::uint64_t>(middle < m.high);
                    middle += c;
                    high += static_cast<std::uint64_t>(middle < c);
                }
            }
            if (k <= N) {
                r.w[k - 1] = low;
            }
            low = middle;
            middle = high;
            high = 0;
        }
#endif
        return r;
    }

    bool negative() const noexcept { return (w[0] >> 63) != 0; }
    bool isZero() const noexcept {
        for (const std::uint64_t v : w) {
            if (v != 0) {
                return false;
            }
        }
        return true;
    }

    friend Fixed operator+(const Fixed& a, const Fixed& b) noexcept {
        Fixed r;
        std::uint64_t carry = 0;
        QUORVANE_UNROLL
        for (int i = N - 1; i >= 0; --i) {
            const std::uint64_t s = a.w[i] + b.w[i];
            const std::uint64_t t = s + carry;
            carry = static_cast<std::uint64_t>(s < a.w[i]) + static_cast<std::uint64_t>(t < s);
            r.w[i] = t;
        }
        return r;
    }
    friend Fixed operator-(const Fixed& a) noexcept {
        Fixed r;
        std::uint64_t borrow = 1;
        QUORVANE_UNROLL
        for (int i = N - 1; i >= 0; --i) {
            r.w[i] = ~a.w[i] + borrow;
            borrow = static_cast<std::uint64_t>(borrow != 0 && r.w[i] == 0);
        }
        return r;
    }
    friend Fixed operator-(const Fixed& a, const Fixed& b) noexcept {
        Fixed r;
        std::uint64_t borrow = 0;
        QUORVANE_UNROLL
        for (int i = N - 1; i >= 0; --i) {
            const std::uint64_t d = a.w[i] - b.w[i];
            r.w[i] = d - borrow;
            borrow = static_cast<std::uint64_t>(a.w[i] < b.w[i]) +
                     static_cast<std::uint64_t>(d < borrow);
        }
        return r;
    }
    friend bool operator<(const Fixed& a, const Fixed& b) noexcept { return (a - b).negative(); }
    friend bool operator==(const Fixed& a, const Fixed& b) noexcept = default;

    Fixed magnitude() const noexcept { return negative() ? -*this : *this; }

    // The product, truncated toward zero; the result's magnitude must stay below 2^63.
    friend Fixed operator*(const Fixed& a, const Fixed& b) noexcept {
        const bool negate = a.negative() != b.negative();
        const Fixed r = multiplyMagnitudes(a.negative() ? -a : a, b.negative() ? -b : b);
        return negate ? -r : r;
    }
    // The product with a small signed integer; the result must stay below 2^63.
    Fixed times(std::int64_t k) const noexcept {
        const Fixed x = magnitude();
        const std::uint64_t m =
            k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
        Fixed r;
        std::uint64_t carry = 0;
        for (int i = N - 1; i >= 0; --i) {
            const Wide p = multiplyWide(x.w[i], m);
            r.w[i] = p.low + carry;
            carry = p.high + static_cast<std::uint64_t>(r.w[i] < p.low);
        }
        return negative() != (k < 0) ? -r : r;
    }
    // Divided by 2^bits (toward minus infinity) or multiplied by it (bits must not overflow).
    Fixed shiftedRight(int bits) const noexcept {
        const bool neg = negative();
        Fixed r;
        const int words = bits / 64, rest = bits % 64;
        for (int i = N - 1; i >= 0; --i) {
            const int from = i - words;
            const std::uint64_t fill = neg ? ~std::uint64_t{0} : 0;
            const std::uint64_t hi = from >= 0 ? w[from] : fill;
            const std::uint64_t hi2 = from - 1 >= 0 ? w[from - 1] : fill;
            r.w[i] = rest == 0 ? hi : (hi >> rest) | (hi2 << (64 - rest));
        }
        return r;
    }
    Fixed shiftedLeft(int bits) const noexcept {
        Fixed r;
        const int words = bits / 64, rest = bits % 64;
        for (int i = 0; i < N; ++i) {
            const int from = i + words;
            const std::uint64_t lo = from < N ? w[from] : 0;
            const std::uint64_t lo2 = from + 1 < N ? w[from + 1] : 0;
            r.w[i] = rest == 0 ? lo : (lo << rest) | (lo2 >> (64 - rest));
        }
        return r;
    }

    // A rough value, for estimates only (never for a result).
    double approximate() const noexcept {
        const Fixed m = magnitude();
        double v = static_cast<double>(static_cast<std::int64_t>(m.w[0]));
        double scale = 1.0;
        for (int i = 1; i < N && i < 3; ++i) {
            scale *= 0x1p-64;
            v += static_cast<double>(m.w[i]) * scale;
        }
        return negative() ? -v : v;
    }
};

// 1/d for d from about 1/64 to 64 by Newton's iteration y <- y (2 - d y) from a double's
// estimate: each step doubles the correct bits, so the error ends at that of the last step's two
// products, (N + 1)(1 + 1/d) + 1 units of the last word at most (error-bounds.md).
template <int N>
Fixed<N> reciprocal(const Fixed<N>& d) noexcept {
    Fixed<N> y = Fixed<N>::fromDouble(1.0 / d.approximate());
    const Fixed<N> two = Fixed<N>::integer(2);
    for (int bits = 48; bits < Fixed<N>::kFractionBits + 16; bits *= 2) {
        y = y * (two - d * y);
    }
    y = y * (two - d * y);
    return y;
}

} // namespace quorvane::elementary
