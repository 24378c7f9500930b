/*
 * Converts Variants to numbers and text, cuts, joins and searches texts, and wraps the elementary
 * functions for the handlers. Variant arithmetic and comparison reach their operands through
 * VariantNumber or VariantText, which leave reading and writing to ParseNumber and FormatNumber.
 * Sums and differences then pass through FloatStatusCheck. Nothing is kept between calls, and a
 * failed step leaves as an EngineError.
 */
#include "runtime.hpp"

#include <cmath>

#include "elementary/elementary.hpp"
#include "engine_error.hpp"
#include "number_text.hpp"

namespace quorvane {

// --- Variants ---------------------------------------------------------------------------------

double VariantNumber(const Variant& v) {
    switch (v.kind()) {
    case Variant::Kind::String:
        return ParseNumber(v.asText());
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
        return v.numericValue();
    case Variant::Kind::Empty:
        break;
    }
    return ParseNumber(""); // Empty reads as the empty text, which is no number
}

std::string VariantText(const Variant& v) {
    switch (v.kind()) {
    case Variant::Kind::String:
        return v.asText();
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
        // The text holds at most 15 significant digits, so the Double 0.1 + 0.2 becomes "0.3" and
        // a text comparison sees that rounded form.
        return FormatNumber(v.numericValue());
    case Variant::Kind::Empty:
        break;
    }
    return {};
}

Variant VariantAdd(const Variant& a, const Variant& b) {
    // Strings are read as numbers first, so "2" and "3" give 5 here but "23" in VariantConcat.
    return Variant::number(FloatStatusCheck(VariantNumber(a) + VariantNumber(b)));
}

Variant VariantSubtract(const Variant& a, const Variant& b) {
    return Variant::number(FloatStatusCheck(VariantNumber(a) - VariantNumber(b)));
}

Variant VariantConcat(const Variant& a, const Variant& b) {
    return Variant::text(VariantText(a) + VariantText(b));
}

// The kind of the constant alone picks the comparison: the text "0" differs from the String "0.0",
// while the number 0 equals it. Empty against a number constant throws.
Boolean VariantEquals(const Variant& constant, const Variant& v) {
    if (constant.kind() == Variant::Kind::String) {
        // A text constant compares as text; Empty counts as the empty text.
        return toBoolean(constant.asText() == VariantText(v));
    }
    // A number constant compares as numbers, reading a String as a number.
    return toBoolean(VariantNumber(constant) == VariantNumber(v));
}

Boolean VariantNotEquals(const Variant& constant, const Variant& v) {
    return toBoolean(!isTrue(VariantEquals(constant, v)));
}

// --- Text -------------------------------------------------------------------------------------

int TextCompare(std::string_view a, std::string_view b) noexcept { return a.compare(b); }

std::int32_t TextLength(std::string_view text) noexcept {
    return static_cast<std::int32_t>(text.size());
}

std::string Substring(std::string_view text, std::int32_t start, std::int32_t length) {
    const std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    // Must come before substr, which throws std::out_of_range for a start past the end; a negative
    // length would turn into a huge unsigned one.
    if (from >= text.size() || length <= 0) {
        return {};
    }
    // substr stops at the end of the text: "123" from 2 with length 5 gives "23".
    return std::string(text.substr(from, static_cast<std::size_t>(length)));
}

std::int32_t FindText(std::int32_t start, std::string_view text, std::string_view target) noexcept {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    // Adding to i rather than subtracting the sizes keeps the unsigned arithmetic from wrapping
    // when the target is longer than the text. "." in "12.5" matches at i = 2 and returns 3.
    for (std::size_t i = from; i + target.size() <= text.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < target.size() && match; ++k) {
            match = lower(text[i + k]) == lower(target[k]);
        }
        if (match) {
            return static_cast<std::int32_t>(i + 1);
        }
    }
    return 0;
}

std::string ConcatText(std::string_view a, std::string_view b) {
    std::string out(a);
    out += b;
    return out;
}

// --- Arithmetic -------------------------------------------------------------------------------

double Power(double x, double y) {
    const double result = elementary::power(x, y);
    if (!std::isfinite(result)) {
        throw EngineError();
    }
    return result;
}

double Sine(double radians) noexcept { return elementary::sine(radians); }
double Cosine(double radians) noexcept { return elementary::cosine(radians); }
double Tangent(double radians) noexcept { return elementary::tangent(radians); }
double ArcTangent(double x) noexcept { return elementary::arcTangent(x); }

double SquareRoot(double x) {
    // Negative zero passes this test; its root is again negative zero, which FormatNumber writes
    // as "0".
    if (x < 0.0) {
        throw EngineError();
    }
    return std::sqrt(x);
}

double FloatStatusCheck(double result) {
    // Catches NaN as well as both infinities: 1.0 / 0.0 gives infinity, 0.0 / 0.0 gives NaN.
    if (!std::isfinite(result)) {
        throw EngineError();
    }
    return result;
}

} // namespace quorvane
