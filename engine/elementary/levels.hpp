#pragma once

// The levels of precision the elementary functions try in turn: Fast (a few words), Wide (the
// tables' width) and Widest (one word more, rounded without a test, for a value that neither of
// the others could decide). The product always starts at Fast; a test can start at a later level
// to run the wide ones, which the product reaches only when the exact value lies very near a
// rounding boundary, or look at one level's approximation and error bound before the rounding.
// The level to start at is a template argument in the product's path, so the product pays
// nothing for the tests' entry points.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "fixed.hpp"
#include "rounding.hpp"
#include "tables.hpp"

namespace quorvane::elementary {

enum class Level { Fast, Wide, Widest };
enum class Function { Sine, Cosine, Tangent, ArcTangent, Power };

// f(x) (Power: x^y) with the levels from `first` on.
double evaluateFrom(Function f, double x, double y, Level first) noexcept;

// One level's approximation of |f(x)| for an argument that reaches the levels (a finite, non-zero
// x; for Power one that none of its exact or out-of-range cases takes): the exact value lies
// within error * 2^(scale - fractionBits) of value * 2^(scale - fractionBits). The words are
// the fixed-point numbers' own, integer word first. `rounded` is the rounding test's answer, with
// the sign applied.
struct Approximation {
    std::vector<std::uint64_t> value;
    std::vector<std::uint64_t> error;
    int scale = 0;
    int fractionBits = 0;
    bool negative = false;
    std::optional<double> rounded;
};
Approximation approximate(Function f, double x, double y, Level level);

// What each level computes: |f(x)| ~ value * 2^scale within error * 2^scale, and the sign.
template <int N>
struct Estimate {
    Fixed<N> value;
    Fixed<N> error;
    int scale = 0;
    bool negative = false;
};

template <int N>
std::optional<double> decided(const Estimate<N>& e) noexcept {
    return roundIfDecided(e.value, e.error, e.scale, e.negative);
}

inline constexpr int kWideWords = tables::kFractionWords;

// `estimate.template operator()<N>(widest)` for each level from `first` on, until one decides;
// the widest level has no error bound (`widest` true) and gives its nearest double.
template <Level first, int kFastWords, class Compute>
double fromLevel(const Compute& estimate) noexcept {
    if constexpr (first == Level::Fast) {
        if (const auto fast = decided(estimate.template operator()<kFastWords>(false))) {
            return *fast;
        }
    }
    if constexpr (first != Level::Widest) {
        if (const auto wide = decided(estimate.template operator()<kWideWords>(false))) {
            return *wide;
        }
    }
    // Never met from Fast: the exact value within 2^-420 of a rounding boundary; the nearest
    // double to the widest approximation is then the best answer there is.
    return decided(estimate.template operator()<kWideWords + 1>(true)).value_or(0.0);
}

// Runs `estimate` at `level` and copies what it found out. Only the tests ask for the copy: one
// that finds no memory for it ends there (noexcept) rather than unwinding a half-made copy.
template <int kFastWords, class Compute>
Approximation approximateAt(Level level, const Compute& estimate) {
    const auto copy = [](const auto& e) noexcept {
        return Approximation{{e.value.w.begin(), e.value.w.end()},
                             {e.error.w.begin(), e.error.w.end()},
                             e.scale,
                             std::remove_cvref_t<decltype(e.value)>::kFractionBits,
                             e.negative,
                             decided(e)};
    };
    if (level == Level::Fast) {
        return copy(estimate.template operator()<kFastWords>(false));
    }
    if (level == Level::Wide) {
        return copy(estimate.template operator()<kWideWords>(false));
    }
    return copy(estimate.template operator()<kWideWords + 1>(true));
}

// The entry of `entries` for `level`: one instantiation of a file's evaluation per level, in the
// enumeration's order, so that a test's choice of level costs the product nothing.
template <class Entry>
Entry forLevel(Level level, const std::array<Entry, 3>& entries) noexcept {
    return entries[static_cast<std::size_t>(level)];
}

// The entry points of each file, which evaluateFrom and approximate choose from.
double circularFrom(Function f, double x, Level first) noexcept;
Approximation approximateCircular(Function f, double x, Level level);
double arcTangentFrom(double x, Level first) noexcept;
Approximation approximateArcTangent(double x, Level level);
double powerFrom(double x, double y, Level first) noexcept;
Approximation approximatePower(double x, double y, Level level);

inline double evaluateFrom(Function f, double x, double y, Level first) noexcept {
    switch (f) {
    case Function::ArcTangent:
        return arcTangentFrom(x, first);
    case Function::Power:
        return powerFrom(x, y, first);
    default:
        return circularFrom(f, x, first);
    }
}

inline Approximation approximate(Function f, double x, double y, Level level) {
    switch (f) {
    case Function::ArcTangent:
        return approximateArcTangent(x, level);
    case Function::Power:
        return approximatePower(x, y, level);
    default:
        return approximateCircular(f, x, level);
    }
}

} // namespace quorvane::elementary
