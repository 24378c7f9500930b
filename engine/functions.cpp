// Functions of the shown value: "Sin", "Cos", "Tan" (in degrees), "Sqrt", "Sqr", "x^3" and "!".
// Each runs all its steps under one trap: any failure shows "Overflow Error!". None touches the
// operands, the operator or the memory, so a pending operation takes the result as its second
// operand.

#include <cmath>

#include "calculator.hpp"
#include "number_text.hpp"
#include "runtime.hpp"
#include "traps.hpp"

namespace quorvane {

template <class Steps>
void Calculator::withFunctionTrap(Steps steps) {
    showOnFailure(display_, kOverflowFunction, steps); // what the display held before is lost
    state_.flgNewEntry = Boolean::True;
}

// The quotient comes first: v * (pi / 180), not (v * pi) / 180, which differs in the last bit.
double Calculator::degreesToRadians(double degrees) const {
    return FloatStatusCheck(degrees * (state_.dblPi / 180.0));
}

// Sin and Cos: an empty display stays empty.
void Calculator::circularFunctionClick(double (*function)(double) noexcept) {
    withFunctionTrap([&] {
        if (TextLength(display_) == 0) {
            return;
        }
        display_ = FormatNumber(function(degreesToRadians(ParseNumber(display_))));
    });
}

void Calculator::cmdSinClick() { circularFunctionClick(Sine); }
void Calculator::cmdCosClick() { circularFunctionClick(Cosine); }

// The tangent is undefined exactly at the odd multiples of 90 degrees (90, -90, 270, 450 ...);
// those show "Overflow Error!". The remainder is exact in double arithmetic, so the test holds for
// every magnitude, and every other value, 180 and values beyond 32 bits among them, has a tangent.
void Calculator::cmdTanClick() {
    withFunctionTrap([&] {
        if (TextLength(display_) == 0) {
            return;
        }
        const double v = ParseNumber(display_);
        if (std::fabs(std::fmod(v, 180.0)) == 90.0) {
            display_ = kOverflowFunction;
            return;
        }
        display_ = FormatNumber(Tangent(degreesToRadians(ParseNumber(display_))));
    });
}

// Sqrt, Sqr and x^3 read the leading value, so an empty display or a message counts as 0.
void Calculator::cmdSqrtClick() {
    withFunctionTrap([&] {
        NormaliseDisplay();
        display_ = FormatNumber(SquareRoot(ParseNumber(display_)));
    });
}

void Calculator::cmdSqrClick() {
    withFunctionTrap([&] {
        NormaliseDisplay();
        const double a = ParseNumber(display_);
        const double b = ParseNumber(display_);
        display_ = FormatNumber(FloatStatusCheck(b * a));
    });
}

// (x * x) * x with the inner product held as a double and checked on its own.
void Calculator::cmdXpow3Click() {
    withFunctionTrap([&] {
        NormaliseDisplay();
        const double a = ParseNumber(display_);
        const double b = ParseNumber(display_);
        const double c = ParseNumber(display_);
        const double p = FloatStatusCheck(c * a);
        display_ = FormatNumber(FloatStatusCheck(b * p));
    });
}

// The display is the loop counter: each pass multiplies the product by it and writes it back
// one lower, so values that are not whole multiply v, v - 1, ... down to the last term >= 1.
// The loop ends: a counter below 2 is followed by one below 1, and while it is 2 or more each
// pass at least doubles the product, which overflows (and fails the check) within about 170
// passes even when the counter is too large to fall.
void Calculator::cmdFactorialClick() {
    withFunctionTrap([&] {
        double product = 1.0;
        while (ParseNumber(display_) >= 1.0) {
            product = FloatStatusCheck(ParseNumber(display_) * product);
            display_ = FormatNumber(FloatStatusCheck(ParseNumber(display_) - 1.0));
        }
        display_ = FormatNumber(product);
    });
}

} // namespace quorvane
