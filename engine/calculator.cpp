#include "calculator.hpp"

#include "number_text.hpp"
#include "runtime.hpp"

namespace quorvane {

// The start-up, in its order. It cannot fail.
Calculator::Calculator() noexcept {
    state_.flgNewEntry = Boolean::False;
    state_.flgTimesEntered = Boolean::False;
    state_.varMemory = Variant::integer(0);
    state_.flgOperatorPending = Boolean::False;
    state_.varNextOperator = Variant::text("");
    state_.dblPi = ArcTangent(1.0) * 4.0;
}

// C/AC empties the display, ends the pending operation and clears the memory. The operands, the
// operator and flgTimesEntered stay: "=" after C/AC applies the last operator to the kept first
// operand and the empty display.
void Calculator::cmdCacClick() {
    display_ = "";
    state_.flgNewEntry = Boolean::False;
    state_.varMemory = Variant::integer(0);
    state_.flgOperatorPending = Boolean::False;
}

// Rewrites the display as the formatted text of its own leading value: "" and the messages
// become "0", "05" becomes "5", "12." becomes "12". Fails only when that value lies beyond the
// double range, and then leaves the display as it was.
void Calculator::NormaliseDisplay() {
    const double v = FloatStatusCheck(LeadingValue(display_));
    display_ = FormatNumber(v);
}

void Calculator::click(Button button) noexcept {
    using enum Button;
    // clang-format off
    switch (button) {
    case cmdZero: return cmdZeroClick();
    case cmdOne: return cmdDigitClick("1");
    case cmdTwo: return cmdDigitClick("2");
    case cmdThree: return cmdDigitClick("3");
    case cmdFour: return cmdDigitClick("4");
    case cmdFive: return cmdDigitClick("5");
    case cmdSix: return cmdDigitClick("6");
    case cmdSeven: return cmdDigitClick("7");
    case cmdEight: return cmdDigitClick("8");
    case cmdNine: return cmdDigitClick("9");
    case cmdDot: return cmdDotClick();
    case cmdBackspace: return cmdBackspaceClick();
    case cmdCac: return cmdCacClick();
    case cmdPlus: return operatorClick("+");
    case cmdMinus: return operatorClick("-");
    case cmdMultiply: return operatorClick("x");
    case cmdDivide: return operatorClick("/");
    case cmdXpowy: return cmdXpowyClick();
    case cmdEqual: return cmdEqualClick();
    case cmdPercent: return cmdPercentClick();
    case cmdMplus: return cmdMplusClick();
    case cmdMminus: return cmdMminusClick();
    case cmdMemrecall: return cmdMemrecallClick();
    case cmdOnebyx: return cmdOnebyxClick();
    case cmdPlusminus: return cmdPlusminusClick();
    case cmdShowHex: return cmdShowHexClick();
    case cmdSqrt: return cmdSqrtClick();
    case cmdSqr: return cmdSqrClick();
    case cmdXpow3: return cmdXpow3Click();
    case cmdFactorial: return cmdFactorialClick();
    case cmdSin: return cmdSinClick();
    case cmdCos: return cmdCosClick();
    case cmdTan: return cmdTanClick();
    case endOfButtons: return; // no button
    }
    // clang-format on
}

} // namespace quorvane
