// The checks the fuzz target and the soak rely on: a check that accepted too much would hide
// faults, one that accepted too little would report sound behaviour.

#include <gtest/gtest.h>

#include "calculator.hpp"
#include "invariants.hpp"
#include "key_letters.hpp"

namespace quorvane::robustness {
namespace {

struct ShapeCase {
    const char* text;
    bool readableShape;
};

TEST(InvariantChecks, DisplayShapes) {
    const ShapeCase table[] = {
        {"", true},
        {"0.", true},
        {"-", true},
        {"-.", true},
        {"-.5", true},
        {"12.", true},
        {"-1.5E-053", true}, // typed after "+/-" rewrote 0.000015
        {"-1E+15.3", true},  // a point and a digit after the exponent
        {"1E+", true},       // "Backspace" stops at the sign
        {"1E+.", true},
        {"FF", true},
        {"FF.", true},
        {"1E51057E1555", true},
        {"E", true},
        {"Overflow Error!", true},
        {"Overflow error!.", true},
        {"Division by zero!", true},
        {"E5", true},
        {"1E5E5", true}, // the views of 229 and 124389
        {"1.2.3", false},
        {"--5", false},
        {"+5", false},
        {"1e5", false},
        {"ff", false},
        {"-E5", false},
        {"1E5.E", false},
        {"inf", false},
        {"nan", false},
        {" 5", false},
        {"5-", false},
        {"Overflow error!5", false},
        {"FF..", false},
        {"1.5E-05.", false},
    };
    for (const ShapeCase& row : table) {
        EXPECT_EQ(hasDisplayShape(row.text), row.readableShape) << '"' << row.text << '"';
    }
}

TEST(InvariantChecks, CanonicalNumbers) {
    for (const char* text :
         {"0", "-53", "12.5", "1E+15", "1.5E-05", "0.333333333333333", "1.79769313486231E+308"}) {
        EXPECT_TRUE(isCanonicalNumber(text)) << text;
    }
    for (const char* text : {"05", "12.", "-0", "1E15", "100000000000000000", "0.50", "",
                             "Division by zero!", "1E+400"}) {
        EXPECT_FALSE(isCanonicalNumber(text)) << text;
    }
}

Snapshot after(const char* letters) {
    Calculator calculator;
    for (char c : std::string_view(letters)) {
        calculator.click(*pressForByte(static_cast<std::uint8_t>(c)));
    }
    return snapshot(calculator);
}

TEST(InvariantChecks, APressThatBreaksARuleIsReported) {
    const Snapshot before = after("12+3");
    Snapshot wrong = after("12+3=");
    EXPECT_EQ(checkPress(before, Button::cmdEqual, wrong), "");

    wrong.state.varMemory = Variant::integer(1); // "=" never writes the memory
    EXPECT_NE(checkPress(before, Button::cmdEqual, wrong), "");

    wrong = after("12+3=");
    wrong.display = "15."; // no formatted number
    EXPECT_NE(checkPress(before, Button::cmdEqual, wrong), "");

    wrong = after("12+3=");
    wrong.state.flgNewEntry = static_cast<Boolean>(1); // neither True nor False
    EXPECT_NE(checkState(wrong), "");

    wrong = after("12+3=");
    wrong.state.varOperator = Variant::text("*");
    EXPECT_NE(checkState(wrong), "");
}

// A failure left looking like a result: the input kept by 1/x or Show Hex, or a tangent refused
// where it exists.
TEST(InvariantChecks, AFailureShownAsAResultIsReported) {
    struct Case {
        const char* letters;
        Button button;
        const char* shown;
    };
    const Case table[] = {
        {"10^309~=", Button::cmdOnebyx, "1E-309"},      {"123904h", Button::cmdOnebyx, "1E400"},
        {"10^20=", Button::cmdShowHex, "1E+20"},        {".3", Button::cmdTan, "Overflow Error!"},
        {"90", Button::cmdTan, "1.63312393531954E+16"},
    };
    for (const Case& row : table) {
        const Snapshot before = after(row.letters);
        Snapshot wrong = before;
        wrong.display = row.shown;
        wrong.state.flgNewEntry = Boolean::True;
        EXPECT_NE(checkPress(before, row.button, wrong), "") << row.letters;
    }
}

TEST(InvariantChecks, KeyLettersNameEveryButtonOnce) {
    for (const ButtonInfo& info : buttonTable()) {
        EXPECT_EQ(pressForByte(static_cast<std::uint8_t>(keyLetter(info.button))), info.button)
            << info.name;
    }
    EXPECT_EQ(pressForByte(' '), std::nullopt);
    EXPECT_EQ(pressForByte(200), static_cast<Button>(200 % kButtonCount));
}

} // namespace
} // namespace quorvane::robustness
