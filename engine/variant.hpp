#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace quorvane {

// A tagged value of four kinds. It holds the operands (copies of the display text), the operator
// symbols and the memory. A String owns its text: copying a Variant copies the text.
class Variant {
public:
    enum class Kind { Empty, Integer, Double, String };

    Variant() = default;
    static Variant integer(std::int16_t i) { return Variant(Value(std::in_place_index<1>, i)); }
    static Variant number(double d) { return Variant(Value(std::in_place_index<2>, d)); }
    static Variant text(std::string s) {
        return Variant(Value(std::in_place_index<3>, std::move(s)));
    }

    Kind kind() const noexcept { return static_cast<Kind>(value_.index()); }
    bool isEmpty() const noexcept { return kind() == Kind::Empty; }
    bool isNumber() const noexcept { return kind() == Kind::Integer || kind() == Kind::Double; }

    // Preconditions: the kind matches.
    std::int16_t asInteger() const { return std::get<1>(value_); }
    double asDouble() const { return std::get<2>(value_); }
    const std::string& asText() const { return std::get<3>(value_); }
    // The value of an Integer or a Double as a double.
    double numericValue() const { return kind() == Kind::Integer ? asInteger() : asDouble(); }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    using Value = std::variant<std::monostate, std::int16_t, double, std::string>;
    explicit Variant(Value v) : value_(std::move(v)) {}
    Value value_;
};

} // namespace quorvane
