#pragma once

#include <string>
#include <string_view>

#include "boolean.hpp"
#include "buttons.hpp"
#include "display_text.hpp"
#include "variant.hpp"

namespace quorvane {

// The messages a failure leaves in the display. Each belongs to its own path: the functions of
// the value write the capital-E text, arithmetic the lower-case one.
inline constexpr std::string_view kOverflowFunction = "Overflow Error!";
inline constexpr std::string_view kOverflowArithmetic = "Overflow error!";
inline constexpr std::string_view kDivisionByZero = "Division by zero!";

// Everything that survives from one press to the next, besides the display text itself.
struct CalculatorState {
    Boolean flgNewEntry = Boolean::False;     // a finished value is shown: next digit replaces it
    Boolean flgTimesEntered = Boolean::False; // "x" pressed since the last "=" or percentage
    Variant varFirstOperand;                  // display text taken as first operand
    Variant varSecondOperand;                 // display text taken as second operand
    Variant varOperator;                      // "+", "-", "x", "/" or "^"
    Boolean flgOperatorPending = Boolean::False; // the next "+", "-", "x", "/" evaluates first
    Variant varNextOperator;                     // the operator being pressed while one evaluates
    Variant varMemory;                           // integer 0, or a Double after M+ / M-
    double dblPi = 0.0;                          // pi, computed at start-up

    friend bool operator==(const CalculatorState&, const CalculatorState&) = default;
};

// The calculator: one display, one state, one handler per button. This is the only way in, for
// the window, quorvane-keys and the tests alike: press a button, read the display.
class Calculator {
public:
    // A calculator after its start-up, ready for the first press: the memory holds the integer 0,
    // varNextOperator the text "", dblPi pi, every flag is False, and the display and the operands
    // are empty. No moment exists at which a press could find those fields not yet set.
    Calculator() noexcept;

    // Runs the button's handler. Every failure ends as a display text, so nothing is thrown.
    void click(Button button) noexcept;

    const DisplayText& displayText() const noexcept { return display_; }
    const CalculatorState& state() const noexcept { return state_; }

private:
    // Number entry.
    void AppendDigit(const Variant& digit);
    void cmdZeroClick();
    void cmdDigitClick(std::string_view digit);
    void cmdDotClick();
    void cmdBackspaceClick();
    void cmdCacClick();

    // Two-operand arithmetic.
    void operatorClick(std::string_view symbol);
    void cmdXpowyClick();
    void cmdEqualClick();
    void cmdPercentClick();
    void EvaluatePending();
    void Calculate();
    void applyOperator();
    bool normaliseBeforeOperator();

    // Functions of the shown value.
    void circularFunctionClick(double (*function)(double) noexcept);
    void cmdSinClick();
    void cmdCosClick();
    void cmdTanClick();
    void cmdSqrtClick();
    void cmdSqrClick();
    void cmdXpow3Click();
    void cmdFactorialClick();
    template <class Steps>
    void withFunctionTrap(Steps steps);
    double degreesToRadians(double degrees) const;

    // Memory.
    void cmdMplusClick();
    void cmdMminusClick();
    void cmdMemrecallClick();
    template <class Operation>
    void memoryStep(Operation operation);

    // Reciprocal, change of sign, hexadecimal view.
    void cmdOnebyxClick();
    void cmdPlusminusClick();
    void cmdShowHexClick();

    void NormaliseDisplay();

    DisplayText display_;
    CalculatorState state_;
};

} // namespace quorvane
