// Two-operand arithmetic: "+", "-", "x", "/", "x^y", "=" and "%". Operands are copies of the
// display text and become numbers only inside Calculate, which holds the one failure trap of
// these buttons. Evaluation is strictly left to right with one pending operator.

#include "calculator.hpp"
#include "number_text.hpp"
#include "runtime.hpp"
#include "traps.hpp"

namespace quorvane {

// The first step of every button here, and of "1/x". It fails only when the display's leading
// number lies beyond the double range (digits typed into the exponent of a text that "+/-"
// rewrote, such as "-1.11111111111111E+24999"). The button then shows the arithmetic message,
// ends the entry and changes nothing else, so the calculator goes on working.
bool Calculator::normaliseBeforeOperator() {
    if (showOnFailure(display_, kOverflowArithmetic, [&] { NormaliseDisplay(); })) {
        return true;
    }
    state_.flgNewEntry = Boolean::True;
    return false;
}

void Calculator::operatorClick(std::string_view symbol) {
    if (!normaliseBeforeOperator()) {
        return;
    }
    const bool times = symbol == "x";
    state_.flgNewEntry = Boolean::True;
    if (isTrue(state_.flgOperatorPending)) {
        state_.varNextOperator = Variant::text(std::string(symbol));
        if (times) {
            state_.flgTimesEntered = Boolean::True;
        }
        EvaluatePending();
        state_.varOperator = state_.varNextOperator;
    } else {
        state_.varFirstOperand = Variant::text(display_.str());
        state_.varOperator = Variant::text(std::string(symbol));
        if (times) {
            state_.flgTimesEntered = Boolean::True;
        }
        state_.flgOperatorPending = Boolean::True;
    }
}

// "x^y" takes the display as the base and evaluates nothing; a pending operation is dropped.
void Calculator::cmdXpowyClick() {
    if (!normaliseBeforeOperator()) {
        return;
    }
    state_.flgNewEntry = Boolean::True;
    state_.varFirstOperand = Variant::text(display_.str());
    state_.varOperator = Variant::text("^");
}

// "=" evaluates but keeps the operator and the pending state, so a further "=" applies the same
// operator to the result.
void Calculator::cmdEqualClick() {
    if (!normaliseBeforeOperator()) {
        return;
    }
    state_.varSecondOperand = Variant::text(display_.str());
    Calculate();
    state_.flgNewEntry = Boolean::True;
    state_.flgTimesEntered = Boolean::False;
    state_.varFirstOperand = Variant::text(display_.str());
}

// After "x", "%" turns the display into that percentage of the first operand; it evaluates
// nothing, so the percentage becomes the second operand of the next "=".
void Calculator::cmdPercentClick() {
    if (!normaliseBeforeOperator()) {
        return;
    }
    state_.flgNewEntry = Boolean::True;
    state_.varSecondOperand = Variant::text(display_.str());
    if (!isTrue(state_.flgTimesEntered)) {
        return;
    }
    // A message as first operand, or a product beyond the double range, shows the arithmetic
    // message: the next button reads it as 0.
    showOnFailure(display_, kOverflowArithmetic, [&] {
        double p = VariantNumber(state_.varFirstOperand) * VariantNumber(state_.varSecondOperand);
        p = p / 100.0;
        display_ = FormatNumber(FloatStatusCheck(p)); // covers the product as well as the quotient
    });
    state_.flgTimesEntered = Boolean::False;
}

void Calculator::EvaluatePending() {
    state_.varSecondOperand = Variant::text(display_.str());
    Calculate();
    state_.varFirstOperand = Variant::text(display_.str());
}

// Any failure of the computation (a message as operand, a result beyond the double range, a
// power without a finite result) shows "Overflow error!" and Calculate ends normally.
void Calculator::Calculate() {
    showOnFailure(display_, kOverflowArithmetic, [&] { applyOperator(); });
}

// The stored operator on the two operands, the result into the display.
void Calculator::applyOperator() {
    const auto selected = [&](std::string_view symbol) {
        return isTrue(VariantEquals(Variant::text(std::string(symbol)), state_.varOperator));
    };
    const auto first = [&] { return VariantNumber(state_.varFirstOperand); };
    const auto second = [&] { return VariantNumber(state_.varSecondOperand); };

    if (selected("+")) {
        const double a = first(), b = second();
        display_ = FormatNumber(FloatStatusCheck(a + b));
    } else if (selected("-")) {
        const double a = first(), b = second();
        display_ = FormatNumber(FloatStatusCheck(a - b));
    } else if (selected("x")) {
        const double a = first(), b = second();
        display_ = FormatNumber(FloatStatusCheck(a * b));
    } else if (selected("/")) {
        // A zero divisor is no failure but a message of its own; the first operand is then not
        // read at all, so even a message there shows "Division by zero!".
        if (!isTrue(VariantNotEquals(Variant::integer(0), state_.varSecondOperand))) {
            display_ = kDivisionByZero;
            return;
        }
        const double a = first(), b = second();
        display_ = FormatNumber(FloatStatusCheck(a / b));
    } else if (selected("^")) {
        const double a = first(), b = second();
        display_ = FormatNumber(Power(a, b));
    }
    // No operator yet (only before the first operator button): the display stays.
}

} // namespace quorvane
