#pragma once

// How a handler meets a failure, visible at the call site:
//   attempt(step)        runs one step and reports whether it completed; the caller decides what
//                        a failed step means.
//   showOnFailure(display, message, step)
//                        the trap: runs one step; a failure abandons the rest of it and leaves
//                        `message` in the display. Reports whether the step completed.
//   skipOnFailure(step)  runs one step; a failure abandons only that step and the handler goes on
//                        with its next one, the step having written nothing.
// A handler that calls a step outside these expects no failure there.

#include <string_view>

#include "display_text.hpp"
#include "engine_error.hpp"

namespace quorvane {

template <class Step>
[[nodiscard]] bool attempt(Step&& step) {
    try {
        step();
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

template <class Step>
bool showOnFailure(DisplayText& display, std::string_view message, Step&& step) {
    if (attempt(step)) {
        return true;
    }
    display = message;
    return false;
}

template <class Step>
void skipOnFailure(Step&& step) {
    static_cast<void>(attempt(step));
}

} // namespace quorvane
