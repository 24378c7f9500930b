#pragma once

// The Variant operations, text operations and elementary functions that the handlers are written
// in. Each one is small; they are named so that a handler reads like the steps it performs.

#include <cstdint>
#include <string>
#include <string_view>

#include "boolean.hpp"
#include "variant.hpp"

namespace quorvane {

// --- Variants ---------------------------------------------------------------------------------

// ParseNumber of a String's text; an Integer or Double gives its value. Empty reads as the empty
// text and so fails, as does any text that is not a number.
double VariantNumber(const Variant& v);
// A String's own text; a number as FormatNumber writes it (the integer 0 gives "0").
std::string VariantText(const Variant& v);
// memory + display or memory - display: `a` a number, `b` a String read as by ParseNumber. The
// result is a Double; one beyond the double range throws EngineError.
Variant VariantAdd(const Variant& a, const Variant& b);
Variant VariantSubtract(const Variant& a, const Variant& b);
// Two texts joined, as text, even when both hold digits.
Variant VariantConcat(const Variant& a, const Variant& b);
// A text constant against a String (exact) or Empty (as ""), or a number constant against a
// String (read as a number) or a number. Throws where a String compared with a number is not one.
Boolean VariantEquals(const Variant& constant, const Variant& v);
Boolean VariantNotEquals(const Variant& constant, const Variant& v);

// --- Text -------------------------------------------------------------------------------------

// 0 when the texts are identical character by character; otherwise not 0.
int TextCompare(std::string_view a, std::string_view b) noexcept;
std::int32_t TextLength(std::string_view text) noexcept;
// `length` characters from the 1-based position `start`.
std::string Substring(std::string_view text, std::int32_t start, std::int32_t length);
// The 1-based position of the first `target` at or after `start`, comparing letters without
// regard to case; 0 when absent.
std::int32_t FindText(std::int32_t start, std::string_view text, std::string_view target) noexcept;
std::string ConcatText(std::string_view a, std::string_view b);

// --- Arithmetic -------------------------------------------------------------------------------

// x raised to y. Throws EngineError when the result is not finite (beyond the double range,
// zero to a negative power, a negative base with a fractional exponent); underflow passes.
double Power(double x, double y);
double Sine(double radians) noexcept;
double Cosine(double radians) noexcept;
double Tangent(double radians) noexcept;
double ArcTangent(double x) noexcept;
// Throws EngineError for a negative argument.
double SquareRoot(double x);

// Judges the double result of the step just performed: the operands are always finite, so a
// result that is not finite is exactly an overflow, a division by zero or an invalid operation.
// Underflow and inexact rounding pass. Returns the value so a step reads as one expression.
double FloatStatusCheck(double result);

} // namespace quorvane
