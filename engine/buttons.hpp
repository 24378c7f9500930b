#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace quorvane {

// The 33 buttons of the calculator, named after their controls.
// clang-format off
enum class Button {
    cmdZero, cmdOne, cmdTwo, cmdThree, cmdFour, cmdFive, cmdSix, cmdSeven, cmdEight, cmdNine,
    cmdDot, cmdBackspace, cmdCac,
    cmdPlus, cmdMinus, cmdMultiply, cmdDivide, cmdXpowy, cmdEqual, cmdPercent,
    cmdMplus, cmdMminus, cmdMemrecall,
    cmdOnebyx, cmdPlusminus, cmdShowHex,
    cmdSqrt, cmdSqr, cmdXpow3, cmdFactorial, cmdSin, cmdCos, cmdTan,
};
// clang-format on

// Counts to the last enumerator: a new button goes last and takes its place here.
inline constexpr std::size_t kButtonCount = static_cast<std::size_t>(Button::cmdTan) + 1;

// Whether a table of rows with a `button` field has one row per button, in the order of the enum,
// so that the enum indexes it. Every table kept per button is checked with it at compile time: a
// row left out of a table declared with kButtonCount rows reads as {cmdZero, ...} and fails here.
template <class Row, std::size_t N>
constexpr bool hasEveryButtonInOrder(const std::array<Row, N>& rows) noexcept {
    if (N != kButtonCount) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].button) != i) {
            return false;
        }
    }
    return true;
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
