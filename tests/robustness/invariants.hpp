#pragma once

// What must hold after every button press, whatever came before: the checks the fuzz target and
// the soak run after each press. Each check returns the empty text when everything holds, or a
// description of the first thing that does not.

#include <string>

#include "buttons.hpp"
#include "calculator.hpp"

namespace quorvane::robustness {

// The display and the state at one moment, copied so that a press can be compared with the
// moment before it.
struct Snapshot {
    std::string display;
    CalculatorState state;
};

Snapshot snapshot(const Calculator& calculator);

// Right after start-up, that is of a new calculator.
std::string checkStarted(const Snapshot& now);

// What holds after start-up and after every press: the display's length and shape, and each
// field's kind and range.
std::string checkState(const Snapshot& now);

// What one press may change and what it leaves behind, judged from the moment before it; this
// includes checkState of the moment after.
std::string checkPress(const Snapshot& before, Button button, const Snapshot& after);

// Texts as the checks judge them; exposed for the tests of the checks themselves.
bool isMessage(std::string_view text);
// A number text that FormatNumber writes for its own value: what an operator leaves behind.
bool isCanonicalNumber(std::string_view text);
// A text the next press can read: a number text or a piece of one being typed, a message, a
// hexadecimal view, the empty text, or one of these with a point appended.
bool hasDisplayShape(std::string_view text);
// Whether LeadingValue reads the text, that is whether its leading number lies within the double
// range; only an exponent part typed or viewed beyond it makes a display unreadable.
bool isReadable(std::string_view text);

} // namespace quorvane::robustness
