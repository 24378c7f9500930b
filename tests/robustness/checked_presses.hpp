#pragma once

// A press sequence run on a freshly started calculator with every invariant checked after every
// press: the body of the fuzz target, and what the replay of the seed corpus runs.

#include <cstdint>
#include <span>

namespace quorvane::robustness {

// The bytes are presses in the key-letter encoding (key_letters.hpp). A broken invariant prints
// the presses so far and aborts, which libFuzzer records as a finding; so does anything thrown
// inside a press, as click() is noexcept.
void runCheckedPresses(std::span<const std::uint8_t> bytes);

} // namespace quorvane::robustness
