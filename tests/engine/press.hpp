#pragma once

// Drives a freshly started calculator the way the window does: press buttons, read the display.
// A sequence names its presses by caption, separated by blanks; a caption with a blank in it is
// written by its control name ("cmdShowHex").

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "buttons.hpp"
#include "calculator.hpp"

namespace quorvane::testing {

inline Button buttonNamed(const std::string& press) {
    const std::optional<Button> button = findButton(press);
    if (!button) {
        ADD_FAILURE() << "no button \"" << press << '"';
        return Button::cmdCac;
    }
    return *button;
}

// Presses every button of `sequence` on `calculator` and returns the display after each press.
inline std::vector<std::string> pressAll(Calculator& calculator, std::string_view sequence) {
    std::istringstream in{std::string(sequence)};
    std::vector<std::string> displays;
    for (std::string press; in >> press;) {
        calculator.click(buttonNamed(press));
        displays.push_back(calculator.displayText().str());
    }
    return displays;
}

// The display after the whole sequence on a freshly started calculator.
inline std::string finalDisplay(std::string_view sequence) {
    Calculator calculator;
    pressAll(calculator, sequence);
    return calculator.displayText().str();
}

// The displays after each press, joined by "|", so a row of a table shows every step.
inline std::string everyDisplay(std::string_view sequence) {
    Calculator calculator;
    std::string joined;
    bool first = true;
    for (const std::string& display : pressAll(calculator, sequence)) {
        if (!first) {
            joined += '|';
        }
        joined += display;
        first = false;
    }
    return joined;
}

inline std::string repeated(std::string_view press, int times) {
    std::string sequence;
    for (int i = 0; i < times; ++i) {
        sequence += press;
        sequence += ' ';
    }
    return sequence;
}

// One row of a key-sequence table.
struct KeyCase {
    const char* presses;
    const char* expected;
};

inline std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
    return out << '"' << c.presses << "\" -> \"" << c.expected << '"';
}

} // namespace quorvane::testing

namespace quorvane::testing {

// Every row: the display after the last press.
template <std::size_t N>
void expectFinalDisplays(const KeyCase (&table)[N]) {
    for (const KeyCase& row : table) {
        EXPECT_EQ(finalDisplay(row.presses), row.expected) << "presses: " << row.presses;
    }
}

// Every row: the displays after each press, joined by "|".
template <std::size_t N>
void expectEveryDisplay(const KeyCase (&table)[N]) {
    for (const KeyCase& row : table) {
        EXPECT_EQ(everyDisplay(row.presses), row.expected) << "presses: " << row.presses;
    }
}

} // namespace quorvane::testing
