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

inline constexpr std::size_t kButtonCount = static_cast<std::size_t>(Button::cmdTan) + 1;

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
