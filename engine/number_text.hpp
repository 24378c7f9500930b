#pragma once

// Readers and writers of number text. A number text is, in this order: an optional sign ("-" or
// "+"); digits with at most one "." among them and at least one digit in all; optionally an
// exponent part: "E" or "e", an optional sign and at least one digit. "." is always the decimal
// separator, whatever the locale; there is no grouping, no blank, no "inf" and no "nan".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "boolean.hpp"
#include "variant.hpp"

namespace quorvane {

// The value of the longest beginning of `text` that is a number text, rounded to the nearest
// double; 0.0 when the text does not begin with one ("", "-", "FF", the messages). A value too
// small reads as 0 or a subnormal. Throws EngineError only when the value lies beyond the double
// range.
double LeadingValue(std::string_view text);

// The value of the whole text, which must be a number text. Throws EngineError otherwise, and
// for a value beyond the double range.
double ParseNumber(std::string_view text);

// True exactly when ParseNumber(text) would succeed. Never throws.
Boolean IsNumericText(std::string_view text) noexcept;

// The display form of a finite double: 15 significant digits, correctly rounded, without trailing
// zeros; exponent form ("1E+15", "1.5E-05") when the decimal exponent is below -4 or at least 15.
// Negative zero is "0". A value whose 15-digit rounding would lie beyond the double range is cut
// toward zero instead, so every text written reads back. At most 22 characters.
std::string FormatNumber(double value);

// The whole number nearest the value of the text, halves away from zero. Throws EngineError when
// the text is not a number text or the result does not fit in 32 bits.
std::int32_t RoundToLong(std::string_view text);

// The value of a Double made whole (halves away from zero) and written in upper-case base 16;
// a negative value as its 64-bit two's complement. Defined for -2^63 <= n < 2^63; throws
// EngineError outside that range or for a Variant that is not a number.
Variant HexText(const Variant& v);

} // namespace quorvane
