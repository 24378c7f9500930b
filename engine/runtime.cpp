#include "runtime.hpp"

#include <cmath>

#include "engine_error.hpp"
#include "number_text.hpp"

#ifdef _WIN32
// MinGW-w64 puts x87 versions of sin, cos and pow of its own ahead of the C runtime's, and they
// miss the last digits: sin of pi reads 1.22460635382238E-16 there (the x87 reduces its argument
// with a 66-bit pi), 10^-308 comes out one unit too large. The C runtime's own functions, reached
// through their import entries, give the correctly rounded results the display is built on; tan
// and atan already come from there.
extern "C" {
extern double (*__imp_sin)(double);
extern double (*__imp_cos)(double);
extern double (*__imp_pow)(double, double);
}
#endif

namespace quorvane {
namespace {

#ifdef _WIN32
double sine(double x) noexcept { return __imp_sin(x); }
double cosine(double x) noexcept { return __imp_cos(x); }
double power(double x, double y) noexcept { return __imp_pow(x, y); }
#else
double sine(double x) noexcept { return std::sin(x); }
double cosine(double x) noexcept { return std::cos(x); }
double power(double x, double y) noexcept { return std::pow(x, y); }
#endif

} // namespace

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
        return FormatNumber(v.numericValue());
    case Variant::Kind::Empty:
        break;
    }
    return {};
}

Variant VariantAdd(const Variant& a, const Variant& b) {
    return Variant::number(FloatStatusCheck(VariantNumber(a) + VariantNumber(b)));
}

Variant VariantSubtract(const Variant& a, const Variant& b) {
    return Variant::number(FloatStatusCheck(VariantNumber(a) - VariantNumber(b)));
}

Variant VariantConcat(const Variant& a, const Variant& b) {
    return Variant::text(VariantText(a) + VariantText(b));
}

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
    if (from >= text.size() || length <= 0) {
        return {};
    }
    return std::string(text.substr(from, static_cast<std::size_t>(length)));
}

std::int32_t FindText(std::int32_t start, std::string_view text, std::string_view target) noexcept {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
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
    const double result = power(x, y);
    if (!std::isfinite(result)) {
        throw EngineError();
    }
    return result;
}

double Sine(double radians) noexcept { return sine(radians); }
double Cosine(double radians) noexcept { return cosine(radians); }
double Tangent(double radians) noexcept { return std::tan(radians); }
double ArcTangent(double x) noexcept { return std::atan(x); }

double SquareRoot(double x) {
    if (x < 0.0) {
        throw EngineError();
    }
    return std::sqrt(x);
}

double FloatStatusCheck(double result) {
    if (!std::isfinite(result)) {
        throw EngineError();
    }
    return result;
}

} // namespace quorvane
