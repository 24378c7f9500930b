/*
 * Judges the calculator from snapshots of its display and state, giving the first broken rule as a
 * text, or an empty string when all of them hold. A single snapshot is held against the rules that
 * apply at any time. A press is judged from the snapshots on either side of it: first the state it
 * left, then the fields it may not write, then the check its row in kPressRules names, and last
 * whether the display can still be read. The expected results come from the display before the
 * press and the engine's own parsing and formatting functions. Nothing here presses a button or
 * keeps anything between calls, so the caller takes the snapshots and hands them over in order.
 */
#include "invariants.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "engine_error.hpp"
#include "number_text.hpp"

namespace quorvane::robustness {
namespace {

using namespace std::string_view_literals;

constexpr std::uint64_t kPiBits = 0x400921FB54442D18; // the double nearest pi, 3.141592653589793

// What varOperator may hold once it is no longer Empty. "^" is missing from the next list because
// the row of x^y does not let it write varNextOperator, and "" is there because start-up puts it
// in.
constexpr std::array kOperatorSymbols = {"+"sv, "-"sv, "x"sv, "/"sv, "^"sv};
constexpr std::array kNextOperatorTexts = {""sv, "+"sv, "-"sv, "x"sv, "/"sv};

// Compares characters directly, so the locale plays no part and a char with a negative value is
// simply no digit; std::isdigit would need a cast first.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The whole text must match one entry, so "+-" is not taken for "+".
template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& texts) {
    for (std::string_view t : texts) {
        if (text == t) {
            return true;
        }
    }
    return false;
}

// Built piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "\"" + text + "\"".
std::string quoted(std::string_view text) {
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

// Names the kind as well as the value, since the integer 0, the Double 0 and the text "0" are
// different Variants and a message has to tell them apart.
std::string describe(const Variant& v) {
    std::ostringstream out;
    switch (v.kind()) {
    case Variant::Kind::Empty:
        out << "Empty";
        break;
    case Variant::Kind::Integer:
        out << "Integer " << v.asInteger();
        break;
    case Variant::Kind::Double:
        // 17 significant digits tell any two doubles apart; with the stream's default of 6, an
        // expected and an actual value could print alike.
        out.precision(17);
        out << "Double " << v.asDouble();
        break;
    case Variant::Kind::String:
        out << "String " << quoted(v.asText());
        break;
    }
    return out.str();
}

// The kind is tested first, so asText() is reached only for a String. An Empty Variant therefore
// does not match even the text "".
bool isText(const Variant& v, std::string_view text) {
    return v.kind() == Variant::Kind::String && v.asText() == text;
}

// LeadingValue of the text, or nothing where it fails (a leading number beyond the double range,
// which only typing into an exponent part can make).
std::optional<double> leadingValue(std::string_view text) {
    // Overflow is an expected outcome here and becomes an empty optional, so that the checks can
    // say what the button should have shown; any other type of exception passes through.
    try {
        return LeadingValue(text);
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

// Stricter than leadingValue: the text as a whole has to count as numeric, not just its beginning.
// The checks use whichever of the two fits how their button reads the display.
std::optional<double> numberValue(std::string_view text) {
    if (!isTrue(IsNumericText(text))) {
        return std::nullopt;
    }
    return ParseNumber(text);
}

// What NormaliseDisplay makes of a readable display.
std::string normalised(double leading) { return FormatNumber(leading); }

// Capital letters only, and at least one character. A text of plain digits such as "255" passes
// too, so this judges the form and not where the text came from.
bool isHexView(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!isDigit(c) && !(c >= 'A' && c <= 'F')) {
            return false;
        }
    }
    return true;
}

// "-"? digits ("." digits)? ("E" sign? digits ("." digits)?)?, every part possibly cut short, at
// most one point in all, and a digit before the exponent letter.
bool isNumberOrPiece(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    // Declared outside both loops because the one point allowed is shared by mantissa and
    // exponent: "1E2.5" passes, while in "1.5E2.5" the second loop meets a second point and
    // refuses.
    bool point = false;
    bool mantissaDigit = false;
    for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            if (point) {
                return false;
            }
            point = true;
        } else {
            mantissaDigit = true;
        }
    }
    // Reached with nothing left over, so an empty text, "-" and "." are accepted as pieces of a
    // number still being typed.
    if (i == text.size()) {
        return true;
    }
    // Any letter but "E" ends it here, and so does an "E" with no digit before it: "-E5" and ".E5"
    // are refused, "1.E5" is not.
    if (text[i] != 'E' || !mantissaDigit) {
        return false;
    }
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            if (point) {
                return false;
            }
            point = true;
        }
    }
    // The exponent may stop after the letter or its sign, as in "1E" and "1E+"; a leftover
    // character, such as the second "E" in "1E5E", makes it no number.
    return i == text.size();
}

// Rests on the ten digit buttons coming first in the enum; a button placed before or among them
// would break this and digitOf.
bool isDigitButton(Button b) { return static_cast<int>(b) <= static_cast<int>(Button::cmdNine); }

// Valid for digit buttons only: the enum value is the digit itself, so cmdSeven, with value 7,
// gives '7'.
char digitOf(Button b) { return static_cast<char>('0' + static_cast<int>(b)); }

// The fields a press may write; every other field must come out as it went in.
enum Field : unsigned {
    // One bit for each field, so that a row can join them with "|" and checkFrame can test them
    // one at a time. dblPi has no bit because no press may write it.
    kDisplay = 1u << 0,
    kNewEntry = 1u << 1,
    kTimes = 1u << 2,
    kFirst = 1u << 3,
    kSecond = 1u << 4,
    kOperator = 1u << 5,
    kPending = 1u << 6,
    kNext = 1u << 7,
    kMemory = 1u << 8,
};

// Keeps the first violation; later ones are usually its consequences.
class Report {
public:
    void fail(const std::string& what) {
        // An empty text_ means that nothing has failed, so a message must not be empty, or the
        // failure would be lost.
        if (text_.empty()) {
            text_ = what;
        }
    }
    // `what` is a text, or a function that makes one: a message is built only for a failure.
    template <class Message>
    void expect(bool holds, Message&& what) {
        if (holds) {
            return;
        }
        // Passing a function matters where the message formats a number or joins texts, as these
        // checks run after every press and nearly all of them hold.
        if constexpr (std::is_invocable_v<Message>) {
            fail(what());
        } else {
            fail(what);
        }
    }
    bool failed() const { return !text_.empty(); }
    // Moves the text out, so it is the last thing done with a Report. With no failure it gives the
    // empty string that callers take as a pass.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// Reports a change in any field whose bit is missing from `may`. A field that is listed may change
// or stay; whether its new value is right is for the button's own check. The button checks lean on
// this and do not repeat that the other fields stayed.
void checkFrame(Report& r, const Snapshot& before, unsigned may, const Snapshot& after) {
    const CalculatorState& s = before.state;
    const CalculatorState& t = after.state;
    const auto same = [&](Field f, bool unchanged, const char* name) {
        if (!(may & f) && !unchanged) {
            r.fail(std::string(name) + " changed, which this button never writes");
        }
    };
    same(kDisplay, before.display == after.display, "the display");
    same(kNewEntry, s.flgNewEntry == t.flgNewEntry, "flgNewEntry");
    same(kTimes, s.flgTimesEntered == t.flgTimesEntered, "flgTimesEntered");
    same(kFirst, s.varFirstOperand == t.varFirstOperand, "varFirstOperand");
    same(kSecond, s.varSecondOperand == t.varSecondOperand, "varSecondOperand");
    same(kOperator, s.varOperator == t.varOperator, "varOperator");
    same(kPending, s.flgOperatorPending == t.flgOperatorPending, "flgOperatorPending");
    same(kNext, s.varNextOperator == t.varNextOperator, "varNextOperator");
    same(kMemory, s.varMemory == t.varMemory, "varMemory");
    // Compares the bits rather than the values: a NaN would differ from itself under ==, and 0.0
    // would equal -0.0.
    r.expect(std::bit_cast<std::uint64_t>(s.dblPi) == std::bit_cast<std::uint64_t>(t.dblPi),
             "dblPi changed");
}

// The row of C/AC lists neither the operands, the operators nor flgTimesEntered, so checkFrame
// requires all of them to outlive a clear; only what is tested here is reset.
void checkClear(Report& r, const Snapshot&, Button, const Snapshot& after) {
    r.expect(after.display.empty() && after.state.flgNewEntry == Boolean::False &&
                 after.state.flgOperatorPending == Boolean::False &&
                 after.state.varMemory == Variant::integer(0),
             "C/AC should empty the display, clear the memory and end the pending operation");
}

// Each check judges the buttons whose rows in kPressRules name it, and no other: a new button
// gets a row there, with a check of its own or one of these that fits it.

std::string cut(const std::string& text) { return text.substr(0, DisplayText::kMaxLength); }

void checkDigit(Report& r, const Snapshot& before, Button b, const Snapshot& after) {
    const std::string& was = before.display;
    const std::string& is = after.display;
    const char d = digitOf(b);
    // This goes by the display alone, even when the entry has ended: "0" pressed on a result of
    // "0" must leave flgNewEntry True, and no new entry begins.
    if (d == '0' && (was.empty() || was == "0")) {
        r.expect(is == was && after.state.flgNewEntry == before.state.flgNewEntry,
                 "\"0\" on an empty display or on \"0\" must do nothing");
        return;
    }
    r.expect(after.state.flgNewEntry == Boolean::False, "a digit must leave typing mode on");
    // With the entry ended the digit replaces the display; otherwise it is appended and the text
    // cut to the longest display. At 25 characters the 26th falls away and the display stays as it
    // was.
    const std::string expected =
        isTrue(before.state.flgNewEntry) ? std::string(1, d) : cut(was + d);
    r.expect(is == expected, [&] { return "the digit should give " + quoted(expected); });
}

// The entry flag plays no part, and the row does not let the point write it. On a finished result
// "12" the point gives "12.", and the next digit, still finding flgNewEntry True, replaces the
// lot. Messages and hexadecimal views gain a point in the same way.
void checkDot(Report& r, const Snapshot& before, Button, const Snapshot& after) {
    const std::string& was = before.display;
    const std::string expected = was.find('.') != std::string::npos ? was
                                 : was.empty()                      ? std::string("0.")
                                                                    : cut(was + ".");
    r.expect(after.display == expected,
             [&] { return "the point should give " + quoted(expected); });
}

void checkBackspace(Report& r, const Snapshot& before, Button, const Snapshot& after) {
    const std::string& was = before.display;
    // Were an empty text to count as numeric, size() - 1 would wrap round to the largest size_t
    // and substr(0, ...) would still give an empty text, so that case needs no test of its own. A
    // display that is not numeric, such as a message, must stay whole.
    const std::string expected = isTrue(IsNumericText(was)) ? was.substr(0, was.size() - 1) : was;
    r.expect(after.display == expected,
             [&] { return "Backspace should give " + quoted(expected); });
}

// "+", "-", "x", "/", "x^y", "=" and "%": the display is normalised first. On a display whose
// leading number lies beyond the double range this engine shows the arithmetic message, ends the
// entry and changes nothing else. Gives the normalised display, or nothing when the press was
// judged here already.
std::optional<std::string> checkArithmeticStart(Report& r, const Snapshot& before,
                                                const Snapshot& after) {
    const CalculatorState& s = before.state;
    const CalculatorState& t = after.state;
    const std::string& is = after.display;
    r.expect(t.flgNewEntry == Boolean::True, "an arithmetic button must end the entry");

    const std::optional<double> leading = leadingValue(before.display);
    if (!leading) {
        // The button's row permits writes to operands and operators, so checkFrame would let them
        // pass. Comparing with a full copy of the old state, differing in one flag, closes that
        // gap for this case.
        CalculatorState expected = s;
        expected.flgNewEntry = Boolean::True;
        r.expect(is == kOverflowArithmetic && t == expected,
                 "on an unreadable display the button should show \"Overflow error!\" and change "
                 "nothing else");
        return std::nullopt;
    }
    // A result may be an arithmetic message as well as a number, but not "Overflow Error!", which
    // belongs to the function buttons.
    const bool numberOrMessage =
        isCanonicalNumber(is) || is == kOverflowArithmetic || is == kDivisionByZero;
    r.expect(numberOrMessage, "the display should be a formatted number or an arithmetic message");
    return normalised(*leading);
}

// The check of one of those buttons, given the normalised display, run only where
// checkArithmeticStart has not judged the press already.
using ArithmeticCheck = void (*)(Report&, const Snapshot& before, Button, const Snapshot& after,
                                 const std::string& shown);

// Wraps a check that needs the normalised display into the signature PressRule stores. The check
// is a template argument, so each use is an ordinary function whose address fits the constexpr
// table.
template <ArithmeticCheck check>
void arithmetic(Report& r, const Snapshot& before, Button b, const Snapshot& after) {
    if (const std::optional<std::string> shown = checkArithmeticStart(r, before, after)) {
        check(r, before, b, after, *shown);
    }
}

// "+", "-", "x" and "/".
void checkOperator(Report& r, const Snapshot& before, Button b, const Snapshot& after,
                   const std::string& shown) {
    using enum Button;
    const CalculatorState& s = before.state;
    const CalculatorState& t = after.state;
    const std::string& is = after.display;
    const std::string symbol(b == cmdPlus       ? "+"
                             : b == cmdMinus    ? "-"
                             : b == cmdMultiply ? "x"
                                                : "/");
    r.expect(t.flgOperatorPending == Boolean::True, "an operator must leave an operation pending");
    r.expect(isText(t.varOperator, symbol),
             [&] { return "varOperator should be " + quoted(symbol); });
    // Holds whether or not an evaluation took place: what is shown afterwards, a message included,
    // is the left operand of the next operation.
    r.expect(isText(t.varFirstOperand, is), "varFirstOperand should be the display");
    // The flag is read from before the press, as every operator leaves it True. For 2 + 3 x, the
    // press of "x" finds "+" pending: varSecondOperand becomes "3", varNextOperator and
    // varOperator become "x", and the result shown becomes varFirstOperand. The result's own value
    // is not recomputed here.
    if (isTrue(s.flgOperatorPending)) {
        r.expect(isText(t.varSecondOperand, shown), [&] {
            return "the chained evaluation should take " + quoted(shown) + " as second operand";
        });
        r.expect(isText(t.varNextOperator, symbol),
                 [&] { return "varNextOperator should be " + quoted(symbol); });
    } else {
        r.expect(is == shown,
                 [&] { return "with nothing pending the display should be " + quoted(shown); });
        r.expect(t.varSecondOperand == s.varSecondOperand && t.varNextOperator == s.varNextOperator,
                 "with nothing pending the second operand and varNextOperator stay");
    }
    // Only the row of "x" includes kTimes; for the other three operators checkFrame requires the
    // flag to stay as it was.
    if (b == cmdMultiply) {
        r.expect(t.flgTimesEntered == Boolean::True, "\"x\" must set flgTimesEntered");
    }
}

// x^y evaluates nothing, even with an operation pending, so the display is just the normalised
// one. Its row leaves out kPending, kSecond and kNext, and checkFrame holds those three fields to
// their old values.
void checkXpowy(Report& r, const Snapshot&, Button, const Snapshot& after,
                const std::string& shown) {
    const CalculatorState& t = after.state;
    const std::string& is = after.display;
    r.expect(is == shown,
             [&] { return "x^y should show the normalised display " + quoted(shown); });
    r.expect(isText(t.varFirstOperand, is) && isText(t.varOperator, "^"),
             "x^y should take the display as base and \"^\" as operator");
}

// The row of "=" has neither kOperator nor kPending, so the operator and the pending flag must
// both survive the press. The value of an evaluation is not recomputed; what is checked is that
// the operands agree with the display.
void checkEqual(Report& r, const Snapshot& before, Button, const Snapshot& after,
                const std::string& shown) {
    const CalculatorState& t = after.state;
    const std::string& is = after.display;
    r.expect(isText(t.varSecondOperand, shown),
             [&] { return "\"=\" should take " + quoted(shown) + " as second operand"; });
    r.expect(isText(t.varFirstOperand, is), "after \"=\" varFirstOperand should be the display");
    r.expect(t.flgTimesEntered == Boolean::False, "\"=\" must clear flgTimesEntered");
    // With no operator there is nothing to evaluate, so any display other than the normalised one
    // is wrong.
    if (before.state.varOperator.isEmpty()) {
        r.expect(is == shown, "\"=\" with no operator should only normalise the display");
    }
}

// Unlike "=", "%" may not write varFirstOperand, so the operand entered before "x" has to be there
// still after the percentage is shown.
void checkPercent(Report& r, const Snapshot& before, Button, const Snapshot& after,
                  const std::string& shown) {
    const CalculatorState& t = after.state;
    const std::string& is = after.display;
    r.expect(isText(t.varSecondOperand, shown),
             [&] { return "\"%\" should take " + quoted(shown) + " as second operand"; });
    // Read from before the press, because the press itself clears the flag. "Overflow error!"
    // stays allowed in this branch, as a product can leave the double range.
    if (isTrue(before.state.flgTimesEntered)) {
        r.expect(t.flgTimesEntered == Boolean::False, "a percentage must clear flgTimesEntered");
        r.expect(is != kDivisionByZero, "\"%\" divides by 100, never by zero");
    } else {
        r.expect(is == shown, "\"%\" without \"x\" should only normalise the display");
    }
}

void checkMemrecall(Report& r, const Snapshot&, Button, const Snapshot& after) {
    const CalculatorState& t = after.state;
    r.expect(t.flgNewEntry == Boolean::True, "a memory button must end the entry");
    // Taking the memory from the later snapshot is sound because the row of MR lacks kMemory:
    // checkFrame has already required it to equal the earlier one.
    const std::string expected =
        t.varMemory.isNumber() ? FormatNumber(t.varMemory.numericValue()) : "";
    r.expect(after.display == expected,
             [&] { return "MR should show the memory as " + quoted(expected); });
}

// M+ and M-.
void checkMemoryAdd(Report& r, const Snapshot& before, Button b, const Snapshot& after) {
    const CalculatorState& s = before.state;
    const CalculatorState& t = after.state;
    r.expect(t.flgNewEntry == Boolean::True, "a memory button must end the entry");
    const std::optional<double> value = numberValue(before.display);
    if (!value) {
        r.expect(t.varMemory == s.varMemory && after.display == before.display,
                 "M+ and M- on a display that is no number change nothing but flgNewEntry");
        return;
    }
    // A memory that holds no number counts as 0, so M- with 5 on the display expects -5.
    const double old = s.varMemory.isNumber() ? s.varMemory.numericValue() : 0.0;
    const double sum = b == Button::cmdMplus ? old + *value : old - *value;
    // Two finite doubles can add up to infinity: 1E308 added to a memory of 1E308 passes the
    // largest double, about 1.8E308.
    if (std::isfinite(sum)) {
        r.expect(t.varMemory == Variant::number(sum) && after.display == before.display, [&] {
            return "the memory should hold the Double " + describe(Variant::number(sum)) +
                   " and the display stay";
        });
    } else {
        // This engine's choice for a sum beyond the double range: the memory keeps its value.
        r.expect(
            t.varMemory == s.varMemory && after.display == kOverflowArithmetic,
            "a sum beyond the double range should keep the memory and show \"Overflow error!\"");
    }
}

// Every function button but +/- ends the entry.
void checkEndsEntry(Report& r, const Snapshot& after) {
    r.expect(after.state.flgNewEntry == Boolean::True, "this button must end the entry");
}

// The form is tested first, so ParseNumber is given only texts that read as numbers; a message
// gives false.
bool isNumberAtLeast(std::string_view text, double low) {
    return isCanonicalNumber(text) && ParseNumber(text) >= low;
}

void checkOnebyx(Report& r, const Snapshot& before, Button, const Snapshot& after) {
    checkEndsEntry(r, after);
    const std::string& is = after.display;
    // A leading value or a reciprocal beyond the double range shows what "/" would.
    const std::optional<double> leading = leadingValue(before.display);
    // Where it can be read, the divisor is the normalised display parsed back, not the leading
    // value itself, so that whatever formatting does to the number is part of the expectation. The
    // reciprocal can overflow for a tiny divisor: 1 / 1E-309 lies beyond the largest double.
    if (!leading) {
        r.expect(is == kOverflowArithmetic,
                 "1/x on an unreadable display should show \"Overflow error!\"");
    } else if (const double v = ParseNumber(normalised(*leading)); v == 0.0) {
        r.expect(is == kDivisionByZero, "1/x of 0 should show \"Division by zero!\"");
    } else if (const double q = 1.0 / v; std::isfinite(q)) {
        const std::string expected = FormatNumber(q);
        r.expect(is == expected, [&] { return "1/x should show " + quoted(expected); });
    } else {
        r.expect(is == kOverflowArithmetic,
                 "1/x of a reciprocal beyond the double range should show \"Overflow error!\"");
    }
}

// The row has kDisplay alone, so checkFrame requires flgNewEntry to stay: the sign can be changed
// in the middle of an entry without ending it.
void checkPlusminus(Report& r, const Snapshot& before, Button, const Snapshot& after) {
    const std::string& was = before.display;
    const std::string& is = after.display;
    const std::optional<double> number = numberValue(was);
    if (number && !was.empty()) {
        const std::string expected = FormatNumber(-*number);
        r.expect(is == expected, [&] { return "+/- should show " + quoted(expected); });
    } else {
        r.expect(is == was, "+/- on a display that is no number should leave it");
    }
}

void checkShowHex(Report& r, const Snapshot& before, Button, const Snapshot& after) {
    checkEndsEntry(r, after);
    const std::string& is = after.display;
    const std::optional<double> number = numberValue(before.display);
    if (!number) {
        r.expect(is == before.display, "Show Hex on a display that is no number should leave it");
        return;
    }
    // std::round takes halves away from zero, so 2.5 counts as 3 and -2.5 as -3. The range is
    // tested on the rounded value.
    const double rounded = std::round(*number);
    // The range is open at the top because a signed 64-bit integer reaches -2^63 but only 2^63 -
    // 1. Both bounds are powers of two and exact as doubles. Only the form of the digits is
    // judged, not their value.
    if (rounded >= -0x1p63 && rounded < 0x1p63) {
        r.expect(isHexView(is), "Show Hex should show base-16 digits");
    } else {
        r.expect(is == kOverflowFunction,
                 "Show Hex of a value beyond 64 bits should show \"Overflow Error!\"");
    }
}

// Sqrt and Sqr.
void checkSquares(Report& r, const Snapshot& before, Button b, const Snapshot& after) {
    checkEndsEntry(r, after);
    const std::string& is = after.display;
    const bool functionMessage = is == kOverflowFunction;
    // Neither a root nor a square can be negative, which makes 0 a lower bound for both buttons
    // without recomputing either.
    r.expect(isNumberAtLeast(is, 0.0) || functionMessage,
             "the display should be a formatted number of at least 0 or \"Overflow Error!\"");
    const std::optional<double> leading = leadingValue(before.display);
    // `leading` has to be tested before it is dereferenced. For Sqr nothing more is asked, since
    // squaring a large value may overflow; a root of a value of at least 0 cannot.
    if (b == Button::cmdSqrt && leading && ParseNumber(normalised(*leading)) >= 0.0) {
        r.expect(!functionMessage, "Sqrt of a value of at least 0 should succeed");
    }
}

// A cube keeps the sign of its base, as -2 gives -8, so there is no lower bound here as there is
// for Sqr.
void checkXpow3(Report& r, const Snapshot&, Button, const Snapshot& after) {
    checkEndsEntry(r, after);
    const std::string& is = after.display;
    r.expect(isCanonicalNumber(is) || is == kOverflowFunction,
             "the display should be a formatted number or \"Overflow Error!\"");
}

void checkFactorial(Report& r, const Snapshot& before, Button, const Snapshot& after) {
    checkEndsEntry(r, after);
    const std::string& is = after.display;
    const bool functionMessage = is == kOverflowFunction;
    // A product of factors from 1 upwards cannot fall below 1, which gives a bound that holds for
    // every input without computing the factorial.
    r.expect(isNumberAtLeast(is, 1.0) || functionMessage,
             "\"!\" should show a formatted product of at least 1 or \"Overflow Error!\"");
    const std::optional<double> number = numberValue(before.display);
    if (!number) {
        r.expect(functionMessage,
                 "\"!\" on a display that is no number should show \"Overflow Error!\"");
    } else if (*number < 1.0) {
        // The product is empty for 0, for 0.5 and for -3 alike, so each of them shows 1 and not an
        // error.
        r.expect(is == "1", "\"!\" of a value below 1 should show 1");
    }
}

// Sin, Cos and Tan.
void checkTrigonometry(Report& r, const Snapshot& before, Button b, const Snapshot& after) {
    checkEndsEntry(r, after);
    const std::string& was = before.display;
    const std::string& is = after.display;
    const bool functionMessage = is == kOverflowFunction;
    const std::optional<double> number = numberValue(was);
    // Tested before `number`, so that the outcome for an empty display does not hang on whether an
    // empty text counts as numeric.
    if (was.empty()) {
        r.expect(is.empty(), "a function of an empty display should leave it empty");
    } else if (!number) {
        r.expect(functionMessage,
                 "a function of a display that is no number should show \"Overflow Error!\"");
    } else if (b == Button::cmdTan) {
        // fmod is exact and keeps the sign of its first argument, so 270 leaves 90 and -450 leaves
        // -90; fabs brings both to 90. Even multiples such as 180 leave 0 and must give a number.
        if (std::fabs(std::fmod(*number, 180.0)) == 90.0) {
            r.expect(functionMessage,
                     "Tan of an odd multiple of 90 should show \"Overflow Error!\"");
        } else {
            r.expect(isCanonicalNumber(is), "Tan should show a formatted number");
        }
    } else {
        // The message is accepted for any number here, so this does not say which angles Sin and
        // Cos must be able to handle.
        r.expect((isCanonicalNumber(is) && std::fabs(ParseNumber(is)) <= 1.0) || functionMessage,
                 "Sin and Cos should show a formatted number from -1 to 1");
    }
}

// What each button may write and which checks judge it: one row per button, in the order of the
// enum, so that a new button does not compile until it has its own.
struct PressRule {
    // checkPress finds a row by the button's enum value and does not read this member, so a row
    // out of its place would judge the wrong button.
    Button button;
    unsigned fields; // the fields the press may write
    void (*check)(Report&, const Snapshot&, Button, const Snapshot&);
};

// kTimes is left out on purpose: "x" adds it in its own row, and the other operators may not touch
// flgTimesEntered.
constexpr unsigned kOperatorFields =
    kDisplay | kNewEntry | kFirst | kSecond | kOperator | kPending | kNext;
constexpr unsigned kShown = kDisplay | kNewEntry; // a new display, and the entry ended or begun

// clang-format off
constexpr std::array<PressRule, kButtonCount> kPressRules{{
    {Button::cmdZero,      kShown, checkDigit},
    {Button::cmdOne,       kShown, checkDigit},
    {Button::cmdTwo,       kShown, checkDigit},
    {Button::cmdThree,     kShown, checkDigit},
    {Button::cmdFour,      kShown, checkDigit},
    {Button::cmdFive,      kShown, checkDigit},
    {Button::cmdSix,       kShown, checkDigit},
    {Button::cmdSeven,     kShown, checkDigit},
    {Button::cmdEight,     kShown, checkDigit},
    {Button::cmdNine,      kShown, checkDigit},
    {Button::cmdDot,       kDisplay, checkDot},
    {Button::cmdBackspace, kDisplay, checkBackspace},
    {Button::cmdCac,       kShown | kPending | kMemory, checkClear},
    {Button::cmdPlus,      kOperatorFields, arithmetic<checkOperator>},
    {Button::cmdMinus,     kOperatorFields, arithmetic<checkOperator>},
    {Button::cmdMultiply,  kOperatorFields | kTimes, arithmetic<checkOperator>},
    {Button::cmdDivide,    kOperatorFields, arithmetic<checkOperator>},
    {Button::cmdXpowy,     kShown | kFirst | kOperator, arithmetic<checkXpowy>},
    {Button::cmdEqual,     kShown | kTimes | kFirst | kSecond, arithmetic<checkEqual>},
    {Button::cmdPercent,   kShown | kTimes | kSecond, arithmetic<checkPercent>},
    {Button::cmdMplus,     kShown | kMemory, checkMemoryAdd},
    {Button::cmdMminus,    kShown | kMemory, checkMemoryAdd},
    {Button::cmdMemrecall, kShown, checkMemrecall},
    {Button::cmdOnebyx,    kShown, checkOnebyx},
    {Button::cmdPlusminus, kDisplay, checkPlusminus},
    {Button::cmdShowHex,   kShown, checkShowHex},
    {Button::cmdSqrt,      kShown, checkSquares},
    {Button::cmdSqr,       kShown, checkSquares},
    {Button::cmdXpow3,     kShown, checkXpow3},
    {Button::cmdFactorial, kShown, checkFactorial},
    {Button::cmdSin,       kShown, checkTrigonometry},
    {Button::cmdCos,       kShown, checkTrigonometry},
    {Button::cmdTan,       kShown, checkTrigonometry},
}};
// clang-format on
static_assert(tableHasEveryButton<"kPressRules (tests/robustness/invariants.cpp)",
                                  firstButtonWithoutRow(kPressRules)>());

} // namespace

// The two overflow messages differ only in the case of one letter, "Overflow Error!" from
// functions and "Overflow error!" from arithmetic, so the comparison has to be exact.
bool isMessage(std::string_view text) {
    return text == kOverflowFunction || text == kOverflowArithmetic || text == kDivisionByZero;
}

// A text is canonical when parsing and formatting give it back unchanged. "01" fails, as 1 is
// written "1". The order matters: ParseNumber runs only on a text already found numeric.
bool isCanonicalNumber(std::string_view text) {
    return isTrue(IsNumericText(text)) && FormatNumber(ParseNumber(text)) == text;
}

bool hasDisplayShape(std::string_view text) {
    // A point may be appended once to any finished value, a message or a hexadecimal view too.
    std::string_view base = text;
    if (!base.empty() && base.back() == '.') {
        base.remove_suffix(1);
    }
    // isNumberOrPiece gets the full text, not `base`, because it counts the points itself: "1.5."
    // has two and is refused, while its base "1.5" would pass.
    return text.empty() || isMessage(base) || isHexView(base) || isNumberOrPiece(text);
}

// Readable means that the leading number fits a double, not that the whole text is a number.
bool isReadable(std::string_view text) { return leadingValue(text).has_value(); }

// checkPress needs one of these taken just before the press and one just after it, with no other
// press between them.
Snapshot snapshot(const Calculator& calculator) {
    return Snapshot{calculator.displayText().str(), calculator.state()};
}

// Stricter than checkState, as it asks for the exact start values and not just allowed ones. The
// general rules, dblPi among them, are judged only once these hold.
std::string checkStarted(const Snapshot& now) {
    Report r;
    const CalculatorState& s = now.state;
    r.expect(now.display.empty(), "start-up must not write the display");
    r.expect(s.flgNewEntry == Boolean::False && s.flgTimesEntered == Boolean::False &&
                 s.flgOperatorPending == Boolean::False,
             "start-up should make every flag False");
    r.expect(s.varMemory == Variant::integer(0), "start-up should put the integer 0 in the memory");
    r.expect(isText(s.varNextOperator, ""), "start-up should put the text \"\" in varNextOperator");
    r.expect(s.varFirstOperand.isEmpty() && s.varSecondOperand.isEmpty() && s.varOperator.isEmpty(),
             "start-up must leave the operands and the operator Empty");
    if (r.failed()) {
        return r.take();
    }
    return checkState(now);
}

namespace {

// An operand unchanged since `before` was judged then, and is not judged again.
std::string stateProblems(const Snapshot& now, const Snapshot* before) {
    Report r;
    const CalculatorState& s = now.state;
    const auto boolean = [&](Boolean b, const char* name) {
        // An enum with a fixed underlying type can hold values that have no name, so the raw
        // number is tested: 0 is False and -1 is True.
        const auto raw = static_cast<std::int16_t>(b);
        r.expect(raw == 0 || raw == -1, [&] {
            return std::string(name) + " holds " + std::to_string(raw) + ", neither True nor False";
        });
    };
    const auto operand = [&](const Variant& v, const Variant* was, const char* name,
                             bool messages) {
        // Skipping an unchanged operand saves parsing and formatting it after every press. It
        // rests on `before` having passed these checks itself, so a run must judge each state in
        // turn, beginning with the first.
        if (v.isEmpty() || (was != nullptr && *was == v)) {
            return;
        }
        if (v.kind() != Variant::Kind::String) {
            r.fail(std::string(name) + " holds " + describe(v) + ", not a text");
            return;
        }
        const std::string& text = v.asText();
        r.expect(text.size() <= DisplayText::kMaxLength,
                 [&] { return std::string(name) + " is longer than 25"; });
        // "Overflow Error!" is left out even for the first operand: an arithmetic button
        // normalises the display before using it, so a function's message does not reach an
        // operand as text.
        const bool message = text == kOverflowArithmetic || text == kDivisionByZero;
        r.expect(isCanonicalNumber(text) || (messages && message), [&] {
            return std::string(name) + " holds " + quoted(text) +
                   ", which no display it is taken from can be";
        });
    };

    r.expect(now.display.size() <= DisplayText::kMaxLength,
             "the display is longer than 25 characters");
    r.expect(hasDisplayShape(now.display), [&] {
        return "the display " + quoted(now.display) + " is no text the next press can read";
    });
    boolean(s.flgNewEntry, "flgNewEntry");
    boolean(s.flgTimesEntered, "flgTimesEntered");
    boolean(s.flgOperatorPending, "flgOperatorPending");

    // The integer 0 is what start-up and C/AC put in; anything M+ or M- stores is a Double, and a
    // sum that is not finite must not get in.
    const bool memoryOk =
        s.varMemory == Variant::integer(0) ||
        (s.varMemory.kind() == Variant::Kind::Double && std::isfinite(s.varMemory.asDouble()));
    r.expect(memoryOk, [&] {
        return "varMemory holds " + describe(s.varMemory) +
               ", not the integer 0 or a finite Double";
    });

    r.expect(s.varOperator.isEmpty() || (s.varOperator.kind() == Variant::Kind::String &&
                                         isOneOf(s.varOperator.asText(), kOperatorSymbols)),
             [&] { return "varOperator holds " + describe(s.varOperator); });
    r.expect(s.varNextOperator.kind() == Variant::Kind::String &&
                 isOneOf(s.varNextOperator.asText(), kNextOperatorTexts),
             [&] { return "varNextOperator holds " + describe(s.varNextOperator); });
    // The first operand may be a message an evaluation left; the second is always a normalised
    // display.
    operand(s.varFirstOperand, before ? &before->state.varFirstOperand : nullptr, "varFirstOperand",
            true);
    operand(s.varSecondOperand, before ? &before->state.varSecondOperand : nullptr,
            "varSecondOperand", false);
    r.expect(std::bit_cast<std::uint64_t>(s.dblPi) == kPiBits,
             "dblPi is not the double nearest pi");

    // Whoever writes the operator writes the first operand; only an operator makes one pending.
    r.expect(s.varOperator.isEmpty() || !s.varFirstOperand.isEmpty(),
             "an operator without a first operand");
    r.expect(!isTrue(s.flgOperatorPending) || !s.varOperator.isEmpty(), "pending, but no operator");
    // "x" sets the flag and the first operand in the same press, and C/AC leaves both alone, so
    // the flag cannot be True while the operand is Empty.
    r.expect(!isTrue(s.flgTimesEntered) || !s.varFirstOperand.isEmpty(),
             "\"x\" entered, but no first operand");
    return r.take();
}

} // namespace

// With no earlier snapshot every operand is judged in full.
std::string checkState(const Snapshot& now) { return stateProblems(now, nullptr); }

// Expects `before` to have passed its own check already, since operands that did not change are
// not looked at again. The rules for the state come first and end the judging if one is broken, so
// that a corrupt state is reported as such and not as a wrong result of the button.
std::string checkPress(const Snapshot& before, Button b, const Snapshot& after) {
    using enum Button;
    std::string problem = stateProblems(after, &before);
    if (!problem.empty()) {
        return problem;
    }
    Report r;
    const PressRule& rule = kPressRules[static_cast<std::size_t>(b)];
    // The frame is checked before the button's own rule, and Report keeps the first failure, so a
    // stray write is named ahead of its effects.
    checkFrame(r, before, rule.fields, after);
    rule.check(r, before, b, after);
    // Only typing into an exponent part, or a hexadecimal view whose letter E begins one (the view
    // of 33333333333333 is 1E51057E1555), can take the display's leading number beyond the double
    // range; every other button leaves a readable display, or an unreadable one as it found it.
    if (!leadingValue(after.display)) {
        // A digit can do it in one press: "9" typed after "1E30" makes 1E309, above the largest
        // double of about 1.8E308.
        const bool typed = isDigitButton(b) || (b == cmdShowHex && isHexView(after.display));
        // A button that leaves an unreadable display alone is not at fault, and neither is the
        // point, which may add one "." to it.
        const bool kept = !leadingValue(before.display) && (after.display == before.display ||
                                                            after.display == before.display + ".");
        r.expect(typed || kept,
                 "this button left a display whose leading number is beyond the double range");
    }
    return r.take();
}

} // namespace quorvane::robustness
