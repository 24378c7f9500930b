// The one-value memory. "M+" and "M-" read the display without normalising it and leave it as it
// was; "MR" writes the memory into the display. All three end the entry.

#include "calculator.hpp"
#include "number_text.hpp"
#include "runtime.hpp"
#include "traps.hpp"

namespace quorvane {

// A display that is no number ("", a message, "FF", "-") leaves the memory alone. A sum beyond
// the double range leaves it alone too, and shows the arithmetic message.
template <class Operation>
void Calculator::memoryStep(Operation operation) {
    state_.flgNewEntry = Boolean::True;
    if (!isTrue(IsNumericText(display_))) {
        return;
    }
    showOnFailure(display_, kOverflowArithmetic, [&] {
        state_.varMemory = operation(state_.varMemory, Variant::text(display_.str()));
    });
}

void Calculator::cmdMplusClick() { memoryStep(VariantAdd); }
void Calculator::cmdMminusClick() { memoryStep(VariantSubtract); }

void Calculator::cmdMemrecallClick() {
    state_.flgNewEntry = Boolean::True;
    display_ = VariantText(state_.varMemory);
}

} // namespace quorvane
