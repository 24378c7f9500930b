#pragma once

// From a fixed-point approximation to the double nearest the exact value (ties to even), and
// the rounding test that decides whether an approximation with a known error is good enough.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

#include "fixed.hpp"

namespace quorvane::elementary {

// The double nearest v * 2^scale for v >= 0, ties to even, subnormals and overflow (infinity)
// included: the rounding is done once, on the integer bits.
template <int N>
double roundToDouble(const Fixed<N>& v, int scale) noexcept {
    constexpr int kBits = 64 * N;
    // Word t counted from the last; the 64 bits from bit i upward; bit i; any bit below i.
    const auto word = [&](int t) { return t >= 0 && t < N ? v.w[N - 1 - t] : std::uint64_t{0}; };
    const auto bitsFrom = [&](int i) {
        const int t = i >= 0 ? i / 64 : -((-i + 63) / 64), offset = i - 64 * t;
        return offset == 0 ? word(t) : (word(t) >> offset) | (word(t + 1) << (64 - offset));
    };
    const auto bit = [&](int i) { return i >= 0 && i < kBits && (bitsFrom(i) & 1U) != 0; };
    const auto anyBelow = [&](int i) {
        if (i <= 0) {
            return false;
        }
        const int full = std::min(i / 64, N);
        for (int t = 0; t < full; ++t) {
            if (word(t) != 0) {
                return true;
            }
        }
        const int rest = i % 64;
        return full < N && rest != 0 && (word(full) & ((std::uint64_t{1} << rest) - 1)) != 0;
    };
    int top = -1;
    for (int i = 0; i < N && top < 0; ++i) {
        if (v.w[i] != 0) {
            top = 64 * (N - 1 - i) + 63 - std::countl_zero(v.w[i]);
        }
    }
    if (top < 0) {
        return 0.0;
    }
    // The value lies in [2^e, 2^(e+1)); a double keeps the bits down to 2^(e-52), or to 2^-1074.
    const std::int64_t e = static_cast<std::int64_t>(top) - Fixed<N>::kFractionBits + scale;
    if (e > 1023) {
        return std::numeric_limits<double>::infinity();
    }
    const std::int64_t lowestKept =
        e >= -1022 ? e - 52 : -1074; // the exponent of the last kept bit
    const std::int64_t keptFrom = lowestKept - scale + Fixed<N>::kFractionBits; // its bit index
    if (keptFrom > top + 1) {
        return 0.0; // below half the smallest subnormal
    }
    const int width = static_cast<int>(top - keptFrom + 1); // at most 53 bits
    std::uint64_t mantissa =
        width <= 0 ? 0 : bitsFrom(static_cast<int>(keptFrom)) & ((std::uint64_t{1} << width) - 1);
    const int roundAt = static_cast<int>(keptFrom - 1);
    if (bit(roundAt) && (anyBelow(roundAt) || (mantissa & 1U) != 0)) {
        ++mantissa;
    }
    // mantissa * 2^lowestKept; a carry into bit 53 or out of the subnormals is one more power.
    std::int64_t exponent = lowestKept;
    if (mantissa >> 53) {
        mantissa >>= 1;
        ++exponent;
    }
    if (exponent == -1074 && (mantissa >> 52) == 0) {
        return std::bit_cast<double>(mantissa); // subnormal (or 0)
    }
    const std::int64_t field = exponent + 52 + 1023;
    if (field >= 2047) {
        return std::numeric_limits<double>::infinity();
    }
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(field) << 52) | (mantissa & ((std::uint64_t{1} << 52) - 1));
    return std::bit_cast<double>(bits);
}

// The correctly rounded value of an exact x known to lie within `error` of approximation * 2^scale
// (both sides fixed-point, error >= 0), when the whole interval rounds to one double; otherwise
// nothing, and the caller works again with more words. The sign is applied afterwards.
template <int N>
std::optional<double> roundIfDecided(const Fixed<N>& approximation, const Fixed<N>& error,
                                     int scale, bool negative) noexcept {
    const Fixed<N> v = approximation.magnitude();
    const Fixed<N> low = v - error;
    if (low.negative() || low.isZero()) {
        return std::nullopt;
    }
    const double a = roundToDouble(low, scale);
    const double b = roundToDouble(v + error, scale);
    if (a != b) {
        return std::nullopt;
    }
    return negative ? -a : a;
}

// An error bound of `units` units of the last word plus `v` shifted right by `shift` bits: a
// relative error of 2^-shift.
template <int N>
Fixed<N> errorBound(const Fixed<N>& v, int shift, std::uint64_t units) noexcept {
    Fixed<N> e = v.magnitude().shiftedRight(shift);
    Fixed<N> u;
    u.w[N - 1] = units;
    return e + u;
}

} // namespace quorvane::elementary
