// Reciprocal, change of sign and hexadecimal view. Unlike the functions of the value they share no
// trap: "1/x" skips a failing step and goes on, "+/-" and "Show Hex" guard their input and leave
// the display as it was where they cannot convert it.

#include "calculator.hpp"
#include "number_text.hpp"
#include "runtime.hpp"
#include "traps.hpp"

namespace quorvane {

// Every text whose leading value is 0 shows "Division by zero!". When the leading value lies
// beyond the double range, every step fails and the display stays; when the reciprocal does,
// the display keeps the normalised value.
void Calculator::cmdOnebyxClick() {
    skipOnFailure([&] {
        const double v = FloatStatusCheck(LeadingValue(display_) * 1.0);
        display_ = FormatNumber(v);
    });
    bool nonZeroNumber = true; // a failure while testing goes on as if the test held
    skipOnFailure([&] {
        const bool nonZero = ParseNumber(display_) != 0.0;
        const bool numeric = isTrue(IsNumericText(display_));
        nonZeroNumber = nonZero && numeric;
    });
    if (nonZeroNumber) {
        skipOnFailure(
            [&] { display_ = FormatNumber(FloatStatusCheck(1.0 / ParseNumber(display_))); });
    } else {
        display_ = kDivisionByZero;
    }
    state_.flgNewEntry = Boolean::True;
}

// The sign of a number being typed can be changed and typing goes on: flgNewEntry is left alone.
// A text that is no number (a message, "FF", a lone "-", or a number beyond the double range)
// cannot be negated and stays as it is.
void Calculator::cmdPlusminusClick() {
    if (TextCompare(display_, "") == 0) {
        return;
    }
    skipOnFailure([&] { display_ = FormatNumber(FloatStatusCheck(ParseNumber(display_) * -1.0)); });
}

// A value outside the 64-bit range has no hexadecimal view; the display then stays.
void Calculator::cmdShowHexClick() {
    if (isTrue(IsNumericText(display_))) {
        const double v = LeadingValue(display_);
        skipOnFailure([&] { display_ = VariantText(HexText(Variant::number(v))); });
    }
    state_.flgNewEntry = Boolean::True;
}

} // namespace quorvane
