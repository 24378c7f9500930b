#include "number_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine_error.hpp"

namespace quorvane {
namespace {

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The longest beginning of `text` that is a number text; empty when there is none.
std::string_view numberPrefix(std::string_view text) noexcept {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return {};
    }
    // An exponent part counts only when complete: "1E" and "1E+" are the number 1 followed by
    // other characters.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return text.substr(0, i);
}

// Whether a number text whose reading came out of range overflowed rather than underflowed.
// Overflow starts near 1E+309 and total underflow below 1E-324, so the side is told by the sign of
// the decimal exponent of the first significant digit. Neither part is ever all zeros here.
bool magnitudeIsLarge(std::string_view mantissa, std::string_view exponent) noexcept {
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
    const std::size_t significant = whole.find_first_not_of('0');
    long position = significant != std::string_view::npos
                        ? static_cast<long>(whole.size() - significant)
                        : -static_cast<long>(fraction.find_first_not_of('0'));

    bool negative = false;
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) {
        negative = exponent.front() == '-';
        exponent.remove_prefix(1);
    }
    constexpr long kSaturate = 1'000'000'000L; // exponents of any length must not wrap
    long e = 0;
    for (char c : exponent) {
        e = std::min(kSaturate, e * 10 + (c - '0'));
    }
    return position + (negative ? -e : e) > 0;
}

// The value of a whole number text, correctly rounded. Throws beyond the double range.
double valueOf(std::string_view number) {
    bool negative = false;
    if (number.front() == '-' || number.front() == '+') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                           std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const std::size_t e = number.find_first_of("Ee");
        const std::string_view mantissa = number.substr(0, e);
        const std::string_view exponent =
            e == std::string_view::npos ? std::string_view{} : number.substr(e + 1);
        if (magnitudeIsLarge(mantissa, exponent)) {
            throw EngineError();
        }
        value = 0.0; // too small to be told from zero
    } else if (ec != std::errc{} || end != number.data() + number.size()) {
        throw EngineError(); // the grammar was checked; this would be a reader fault
    }
    return negative ? -value : value;
}

// The significant digits of a positive double correctly rounded to `precision` digits, and
// the decimal exponent of the first one.
struct Scientific {
    std::string digits;
    int exponent = 0;
};

Scientific scientific(double magnitude, int precision) {
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, precision - 1);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    Scientific s;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            s.digits.push_back(c);
        }
    }
    const std::size_t exponentStart = e + (text[e + 1] == '+' ? 2 : 1);
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), s.exponent);
    return s;
}

// Writes significant digits with exponent X as the display shows them.
std::string layout(bool negative, std::string digits, int exponent) {
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
    }
    return out;
}

} // namespace

double LeadingValue(std::string_view text) {
    const std::string_view number = numberPrefix(text);
    return number.empty() ? 0.0 : valueOf(number);
}

double ParseNumber(std::string_view text) {
    const std::string_view number = numberPrefix(text);
    if (number.empty() || number.size() != text.size()) {
        throw EngineError();
    }
    return valueOf(number);
}

Boolean IsNumericText(std::string_view text) noexcept {
    try {
        ParseNumber(text);
        return Boolean::True;
    } catch (const EngineError&) {
        return Boolean::False;
    }
}

std::string FormatNumber(double value) {
    if (!std::isfinite(value)) {
        throw EngineError(); // never given one: every step before it is checked
    }
    if (value == 0.0) {
        return "0"; // negative zero too
    }
    constexpr int kPrecision = 15;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const Scientific rounded = scientific(magnitude, kPrecision);
    std::string text = layout(negative, rounded.digits, rounded.exponent);
    // Rounding the largest doubles to 15 digits can step past the largest finite double, and such
    // a text would not read back: cut the exact digits toward zero instead.
    if (rounded.exponent == std::numeric_limits<double>::max_exponent10 &&
        IsNumericText(text) == Boolean::False) {
        const Scientific exact = scientific(magnitude, 330);
        text = layout(negative, exact.digits.substr(0, kPrecision), exact.exponent);
    }
    return text;
}

std::int32_t RoundToLong(std::string_view text) {
    const double rounded = std::round(ParseNumber(text)); // halves away from zero
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        throw EngineError();
    }
    return static_cast<std::int32_t>(rounded);
}

Variant HexText(const Variant& v) {
    if (!v.isNumber()) {
        throw EngineError();
    }
    const double rounded = std::round(v.numericValue());
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63)) {
        throw EngineError();
    }
    // Negative values are written as their 64-bit two's complement.
    std::uint64_t bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded));
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), bits, 16);
    std::string text(buffer.data(), result.ptr);
    for (char& c : text) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return Variant::text(std::move(text));
}

} // namespace quorvane
