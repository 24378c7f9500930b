// Number entry: the digits, the point and Backspace work on the display text itself and never
// read it as a number. Only a digit looks at flgNewEntry.

#include "calculator.hpp"
#include "number_text.hpp"
#include "runtime.hpp"

namespace quorvane {

// A digit replaces a finished value and is appended to a number being typed. A digit that would
// be the 26th character is cut off by the display.
void Calculator::AppendDigit(const Variant& digit) {
    if (isTrue(state_.flgNewEntry)) {
        display_ = VariantText(digit);
        state_.flgNewEntry = Boolean::False;
    } else {
        display_ = VariantText(VariantConcat(Variant::text(display_.str()), digit));
    }
}

void Calculator::cmdDigitClick(std::string_view digit) {
    AppendDigit(Variant::text(std::string(digit)));
}

// "0" is ignored on an empty display and on a display that is exactly "0", typed or finished;
// anywhere else it is a digit like the others.
void Calculator::cmdZeroClick() {
    if (TextCompare(display_, "0") != 0 && TextLength(display_) != 0) {
        AppendDigit(Variant::text("0"));
    }
}

// The point never starts a new number: on a finished value without a point it is appended to
// that value, and the next digit then replaces the whole text.
void Calculator::cmdDotClick() {
    if (FindText(1, display_, ".") != 0) {
        return;
    }
    if (TextLength(display_) != 0) {
        display_ = ConcatText(display_, ".");
    } else {
        display_ = "0.";
    }
}

// Only a number text is shortened: messages, hexadecimal texts with letters and a lone "-" stay.
void Calculator::cmdBackspaceClick() {
    if (!isTrue(IsNumericText(display_))) {
        return;
    }
    if (TextLength(display_) == 0) {
        return;
    }
    display_ = Substring(display_, 1, TextLength(display_) - 1);
}

} // namespace quorvane
