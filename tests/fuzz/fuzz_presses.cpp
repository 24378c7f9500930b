// The fuzz target: the input bytes are button presses on a freshly started calculator, checked
// after every press (tests/robustness/checked_presses.hpp).

#include <cstddef>
#include <cstdint>
#include <span>

#include "checked_presses.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvane::robustness::runCheckedPresses(std::span(data, size));
    return 0;
}
