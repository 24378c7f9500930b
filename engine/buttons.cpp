/*
 * Ties each button's enum value to its control name and caption in one constant table, and answers
 * lookups in both directions. Going from a button to its row is a direct index, which relies on
 * the order checked at compile time; going from a text to a button is a scan of the rows.
 */
#include "buttons.hpp"

namespace quorvane {
namespace {

using enum Button;

// Captions must stay distinct from one another and from the names, since findButton() returns the
// first row that matches either.
constexpr std::array<ButtonInfo, kButtonCount> kButtons{{
    {cmdZero, "cmdZero", "0"},
    {cmdOne, "cmdOne", "1"},
    {cmdTwo, "cmdTwo", "2"},
    {cmdThree, "cmdThree", "3"},
    {cmdFour, "cmdFour", "4"},
    {cmdFive, "cmdFive", "5"},
    {cmdSix, "cmdSix", "6"},
    {cmdSeven, "cmdSeven", "7"},
    {cmdEight, "cmdEight", "8"},
    {cmdNine, "cmdNine", "9"},
    {cmdDot, "cmdDot", "."},
    {cmdBackspace, "cmdBackspace", "Backspace"},
    {cmdCac, "cmdCac", "C/AC"},
    {cmdPlus, "cmdPlus", "+"},
    {cmdMinus, "cmdMinus", "-"},
    {cmdMultiply, "cmdMultiply", "x"},
    {cmdDivide, "cmdDivide", "/"},
    {cmdXpowy, "cmdXpowy", "x^y"},
    {cmdEqual, "cmdEqual", "="},
    {cmdPercent, "cmdPercent", "%"},
    {cmdMplus, "cmdMplus", "M+"},
    {cmdMminus, "cmdMminus", "M-"},
    {cmdMemrecall, "cmdMemrecall", "MR"},
    {cmdOnebyx, "cmdOnebyx", "1/x"},
    {cmdPlusminus, "cmdPlusminus", "+/-"},
    {cmdShowHex, "cmdShowHex", "Show Hex"},
    {cmdSqrt, "cmdSqrt", "Sqrt"},
    {cmdSqr, "cmdSqr", "Sqr"},
    {cmdXpow3, "cmdXpow3", "x^3"},
    {cmdFactorial, "cmdFactorial", "!"},
    {cmdSin, "cmdSin", "Sin"},
    {cmdCos, "cmdCos", "Cos"},
    {cmdTan, "cmdTan", "Tan"},
}};

// buttonInfo() indexes the table by the enum.
static_assert(
    tableHasEveryButton<"kButtons (engine/buttons.cpp)", firstButtonWithoutRow(kButtons)>());

} // namespace

std::span<const ButtonInfo, kButtonCount> buttonTable() noexcept { return kButtons; }

// There is no range check: endOfButtons would index one past the last row, so callers must pass a
// real button.
const ButtonInfo& buttonInfo(Button b) noexcept { return kButtons[static_cast<std::size_t>(b)]; }

std::optional<Button> findButton(std::string_view captionOrName) noexcept {
    for (const ButtonInfo& info : kButtons) {
        // The comparison is case-sensitive and takes the whole text: "x" finds cmdMultiply, while
        // "X" or "x^" finds nothing.
        if (info.caption == captionOrName || info.name == captionOrName) {
            return info.button;
        }
    }
    return std::nullopt;
}

} // namespace quorvane
