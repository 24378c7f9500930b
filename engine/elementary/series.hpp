#pragma once

// The power series the functions share, summed by Horner's rule over the generated tables, and
// the number of their terms for a given precision.

#include "fixed.hpp"
#include "tables.hpp"

namespace quorvane::elementary {

// The number of terms t^n c_n (n = 0, 1, ...) of a series in t <= `bound` needed before they fall
// below 2^-bits, where c_n = 1/n! (step 1) or 1/(2n + first)! over n in steps of 2, computed at
// compile time in doubles (the terms are far from the double's range limits).
constexpr int termsOfFactorialSeries(double bound, int step, int first, int bits) noexcept {
    double limit = 1.0;
    for (int b = 0; b < bits; ++b) {
        limit /= 2;
    }
    double term = 1.0;
    int denominator = 0;
    for (int k = 0; k < first; ++k) {
        term /= ++denominator;
    }
    int n = 1;
    while (term >= limit) {
        for (int k = 0; k < step; ++k) {
            term /= ++denominator;
        }
        term *= bound;
        ++n;
    }
    return n;
}

template <int N>
Fixed<N> inverseFactorial(int n) noexcept {
    return Fixed<N>::table(tables::kInverseFactorial[n]);
}

template <int N>
Fixed<N> inverseOdd(int n) noexcept {
    return Fixed<N>::table(tables::kInverseOdd[n]);
}

// sum of (-1)^n w^n / (2n + first)! for n = 0 ... terms - 1 (first 1: sin(r)/r; 0: cos(r)).
template <int N>
Fixed<N> alternatingFactorialSeries(const Fixed<N>& w, int first, int terms) noexcept {
    Fixed<N> sum = inverseFactorial<N>(2 * (terms - 1) + first);
    for (int n = terms - 2; n >= 0; --n) {
        sum = inverseFactorial<N>(2 * n + first) - w * sum;
    }
    return sum;
}

// sum of (sign)^n w^n / (2n + 1) for n = 0 ... terms - 1: atan(t)/t for sign -1 (`alternating`)
// and w = t^2, atanh(s)/s for sign +1 and w = s^2. Each function wants one sign only, so the
// sign is chosen at compile time.
template <bool alternating, int N>
Fixed<N> oddSeries(const Fixed<N>& w, int terms) noexcept {
    Fixed<N> sum = inverseOdd<N>(terms - 1);
    for (int n = terms - 2; n >= 0; --n) {
        const Fixed<N> step = w * sum;
        if constexpr (alternating) {
            sum = inverseOdd<N>(n) - step;
        } else {
            sum = inverseOdd<N>(n) + step;
        }
    }
    return sum;
}

// sum of r^n / n! for n = 0 ... terms - 1.
template <int N>
Fixed<N> exponentialSeries(const Fixed<N>& r, int terms) noexcept {
    Fixed<N> sum = inverseFactorial<N>(terms - 1);
    for (int n = terms - 2; n >= 0; --n) {
        sum = inverseFactorial<N>(n) + r * sum;
    }
    return sum;
}

} // namespace quorvane::elementary
