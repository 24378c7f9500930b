#pragma once

// From a fixed-point approximation to the double nearest the exact value (ties to even), and
// the rounding test that decides whether an approximation with a known error is good enough.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

#include "fixed.hpp"

namespace quorvane::elementary {

// The double nearest v * 2^scale for v >= 0, ties to even, subnormals and overflow (infinity)
// included: the rounding is done once, on the 64 bits from v's leading one down and whether any
// bit below them is set.
template <int N>
double roundToDouble(const Fixed<N>& v, int scale) noexcept {
    std::array<std::uint64_t, N + 1> w{}; // v's words and a zero word after them
    std::copy(v.w.begin(), v.w.end(), w.begin());
    int lead = 0; // the first word with a bit set
    while (lead < N && w[lead] == 0) {
        ++lead;
    }
    if (lead == N) {
        return 0.0;
    }
    const int zeros = std::countl_zero(w[lead]);
    const std::uint64_t next = w[lead + 1];
    const std::uint64_t top = (w[lead] << zeros) | ((next >> 1) >> (63 - zeros));
    std::uint64_t below = next << zeros; // the bits of `next` that `top` leaves out
    for (int i = 0; i <= N; ++i) {
        below |= w[i] & (0 - static_cast<std::uint64_t>(i > lead + 1));
    }
    // The leading one weighs 2^e; a double keeps 53 bits from it, a subnormal those down to
    // 2^-1074, none at all below half of that.
    const int e = 63 - zeros - 64 * lead + scale;
    const int kept = std::min(53, e + 1075);
    if (kept < 0) {
        return 0.0;
    }
    const int cut = 63 - kept; // the bit of `top` just below the kept ones: 10 ... 63
    std::uint64_t mantissa = (top >> cut) >> 1;
    const bool half = ((top >> cut) & 1U) != 0;
    const bool beyondHalf = ((top & ((std::uint64_t{1} << cut) - 1)) | below) != 0;
    if (half && (beyondHalf || (mantissa & 1U) != 0)) {
        ++mantissa;
    }
    if (kept < 53) { // mantissa * 2^-1074: a subnormal, or after a carry the smallest normal
        return std::bit_cast<double>(mantissa);
    }
    int exponent = e;
    if ((mantissa >> 53) != 0) { // the carry made it 2^53
        mantissa >>= 1;
        ++exponent;
    }
    if (exponent > 1023) {
        return std::numeric_limits<double>::infinity();
    }
    const std::uint64_t bits = (static_cast<std::uint64_t>(exponent + 1023) << 52) |
                               (mantissa & ((std::uint64_t{1} << 52) - 1));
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
