// Reciprocal, change of sign and hexadecimal view. Unlike the functions of the value they share no
// trap: "1/x" shows the arithmetic message where "/" would, "+/-" guards its input and leaves a
// text that is no number as it is, and "Show Hex" shows "Overflow Error!" for a value that has no
// hexadecimal view.

#include "calculator.hpp"
#include "number_text.hpp"
#include "runtime.hpp"
#include "traps.hpp"

namespace quorvane {

// Every text whose leading value is 0 shows "Division by zero!". A leading value beyond the
// double range shows "Overflow error!" as the operators do, and so does a reciprocal beyond it,
// the text "/" shows for the same quotient: no failure leaves its input looking like the result.
void Calculator::cmdOnebyxClick() {
    if (!normaliseBeforeOperator()) {
        return;
    }
    // The display now holds a formatted number, which reads back.
    const auto reciprocal = [&] {
        display_ = FormatNumber(FloatStatusCheck(1.0 / ParseNumber(display_)));
    };
    if (ParseNumber(display_) == 0.0) {
        display_ = kDivisionByZero;
    } else {
        showOnFailure(display_, kOverflowArithmetic, reciprocal);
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

// A value outside the 64-bit range (after rounding, below -2^63 or at least 2^63) has no
// hexadecimal view and shows "Overflow Error!"; a display that is no number stays.
void Calculator::cmdShowHexClick() {
    if (isTrue(IsNumericText(display_))) {
        const double v = LeadingValue(display_);
        showOnFailure(display_, kOverflowFunction,
                      [&] { display_ = VariantText(HexText(Variant::number(v))); });
    }
    state_.flgNewEntry = Boolean::True;
}

} // namespace quorvane
