#pragma once

#include <cstdint>

namespace quorvane {

// The calculator's truth value: a 16-bit number in which True is -1 and False is 0, and no other
// value ever occurs. An enum keeps stray integers out.
enum class Boolean : std::int16_t { False = 0, True = -1 };

constexpr bool isTrue(Boolean b) noexcept { return b == Boolean::True; }
constexpr Boolean toBoolean(bool b) noexcept { return b ? Boolean::True : Boolean::False; }

} // namespace quorvane
