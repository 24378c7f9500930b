#pragma once

// The engine's own elementary functions: each returns the double nearest the exact value of its
// double argument (round to nearest, ties to even), the same bits on every machine and compiler.
// They compute in fixed-point integer arithmetic, first with a few words and, only when the
// result lies too near a rounding boundary to decide, again with many.

namespace quorvane::elementary {

// An infinite or NaN argument gives NaN.
double sine(double x) noexcept;
double cosine(double x) noexcept;
double tangent(double x) noexcept;
// A NaN argument gives NaN; +-infinity gives the double nearest +-pi/2, its exact limit.
double arcTangent(double x) noexcept;
// x^y: +-infinity where the exact result lies beyond the double range or is infinite (zero to a
// negative power), NaN where it is not real (a negative base with an exponent not a whole number).
double power(double x, double y) noexcept;

} // namespace quorvane::elementary
