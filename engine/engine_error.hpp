#pragma once

#include <stdexcept>

namespace quorvane {

// The one failure of the engine. Causes are never told apart: a text that is not a number, a
// value beyond the double range, an overflow and a square root of a negative value all raise
// this, and each handler decides in one visible place what the display shows for it.
class EngineError : public std::runtime_error {
public:
    EngineError() : std::runtime_error("engine operation failed") {}
};

} // namespace quorvane
