#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace quorvane {

// The buttons of the calculator, named after their controls.
// clang-format off
enum class Button {
    cmdZero, cmdOne, cmdTwo, cmdThree, cmdFour, cmdFive, cmdSix, cmdSeven, cmdEight, cmdNine,
    cmdDot, cmdBackspace, cmdCac,
    cmdPlus, cmdMinus, cmdMultiply, cmdDivide, cmdXpowy, cmdEqual, cmdPercent,
    cmdMplus, cmdMminus, cmdMemrecall,
    cmdOnebyx, cmdPlusminus, cmdShowHex,
    cmdSqrt, cmdSqr, cmdXpow3, cmdFactorial, cmdSin, cmdCos, cmdTan,
    // Not a button: it counts the ones above. A new button goes just before it.
    endOfButtons,
};
// clang-format on

inline constexpr std::size_t kButtonCount = static_cast<std::size_t>(Button::endOfButtons);

// A table's name as a template argument, so that the compiler's message for a table that lacks a
// button names both; for a new button cmdCuberoot without its weight: "In instantiation of ...
// [with TableName<...> Table = TableName<37>{"kWeights (tests/robustness/soak.cpp)"}; Button
// Lacking = quorvane::Button::cmdCuberoot]".
template <std::size_t N>
struct TableName {
    char text[N];
    constexpr TableName(const char (&name)[N]) noexcept { // implicit: from the literal itself
        for (std::size_t i = 0; i < N; ++i) {
            text[i] = name[i];
        }
    }
};

// Fails the build when `Lacking` is a button rather than endOfButtons; use it as
// static_assert(tableHasEveryButton<"kTable (its/file.cpp)", firstButtonWithoutRow(kTable)>()).
template <TableName Table, Button Lacking>
constexpr bool tableHasEveryButton() noexcept {
    static_assert(Lacking == Button::endOfButtons,
                  "the table named in the line above lacks a row for the button named there "
                  "(or has it out of place): add the row");
    return true;
}

// The first button whose row is missing from a table kept in the order of the enum, or out of
// its place, or endOfButtons when each button has its row. A row left out of a table declared
// with kButtonCount rows reads as {cmdZero, ...}, so the button whose place it takes is named.
template <class Row, std::size_t N>
constexpr Button firstButtonWithoutRow(const std::array<Row, N>& rows) noexcept {
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        if (i >= N || static_cast<std::size_t>(rows[i].button) != i) {
            return static_cast<Button>(i);
        }
    }
    return Button::endOfButtons;
}

// The same for a table in an order of its own: the first button that has no row, else the first
// that has two.
template <class Row, std::size_t N>
constexpr Button firstButtonNotOnce(const std::array<Row, N>& rows) noexcept {
    const auto rowsOf = [&rows](std::size_t button) {
        int count = 0;
        for (const Row& row : rows) {
            count += static_cast<std::size_t>(row.button) == button ? 1 : 0;
        }
        return count;
    };
    for (int wanted : {0, 2}) {
        for (std::size_t i = 0; i < kButtonCount; ++i) {
            if (wanted == 0 ? rowsOf(i) == 0 : rowsOf(i) > 1) {
                return static_cast<Button>(i);
            }
        }
    }
    return Button::endOfButtons;
}

// The first button past the first `count`: for a table of one entry per button that has only
// `count` of them (a string of letters).
constexpr Button firstButtonPast(std::size_t count) noexcept {
    return count < kButtonCount ? static_cast<Button>(count) : Button::endOfButtons;
}

struct ButtonInfo {
    Button button;
    std::string_view name;    // the control's name, "cmdPlus"
    std::string_view caption; // the text on the button, "+"
};

// Every button once, in the order of the enum. The window, quorvane-keys and the tests all look
// buttons up here, so no caption is written twice.
std::span<const ButtonInfo, kButtonCount> buttonTable() noexcept;

const ButtonInfo& buttonInfo(Button b) noexcept;

// A button by its caption ("x^y", "Show Hex") or by its control's name ("cmdShowHex"), exactly.
std::optional<Button> findButton(std::string_view captionOrName) noexcept;

} // namespace quorvane
