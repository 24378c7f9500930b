#include "window_layout.hpp"

#include <array>

namespace quorvane::ui::model {
namespace {

using enum Button;

constexpr std::array<ButtonLayout, kButtonCount> kLayout{{
    // The top row: three wide buttons ending at the right edge of the display.
    {cmdShowHex, "Show hexadecimal", {120, 600, 1095, 375}, 33},
    {cmdBackspace, "Backspace", {1320, 600, 975, 375}, 25},
    {cmdCac, "Clear all", {2400, 600, 615, 375}, 15},
    // The grid: five columns 600 apart, six rows 480 apart.
    {cmdSeven, "Seven", {120, 1080, 495, 375}, 8},
    {cmdEight, "Eight", {720, 1080, 495, 375}, 9},
    {cmdNine, "Nine", {1320, 1080, 495, 375}, 10},
    {cmdMultiply, "Multiply", {1920, 1080, 495, 375}, 13},
    {cmdDivide, "Divide", {2520, 1080, 495, 375}, 16},
    {cmdFour, "Four", {120, 1560, 495, 375}, 5},
    {cmdFive, "Five", {720, 1560, 495, 375}, 6},
    {cmdSix, "Six", {1320, 1560, 495, 375}, 7},
    {cmdPlus, "Plus", {1920, 1560, 495, 375}, 14},
    {cmdMinus, "Minus", {2520, 1560, 495, 375}, 17},
    {cmdOne, "One", {120, 2040, 495, 375}, 2},
    {cmdTwo, "Two", {720, 2040, 495, 375}, 3},
    {cmdThree, "Three", {1320, 2040, 495, 375}, 4},
    {cmdPlusminus, "Change sign", {1920, 2040, 495, 375}, 26},
    {cmdMplus, "Memory add", {2520, 2040, 495, 375}, 18},
    {cmdZero, "Zero", {120, 2520, 495, 375}, 1},
    {cmdDot, "Decimal point", {720, 2520, 495, 375}, 11},
    {cmdEqual, "Equals", {1320, 2520, 495, 375}, 12},
    {cmdXpowy, "X to the power of y", {1920, 2520, 495, 375}, 27},
    {cmdMminus, "Memory subtract", {2520, 2520, 495, 375}, 22},
    {cmdSqrt, "Square root", {120, 3000, 495, 375}, 19},
    {cmdFactorial, "Factorial", {720, 3000, 495, 375}, 23},
    {cmdPercent, "Percent", {1320, 3000, 495, 375}, 20},
    {cmdOnebyx, "Reciprocal", {1920, 3000, 495, 375}, 21},
    {cmdMemrecall, "Memory recall", {2520, 3000, 495, 375}, 24},
    {cmdSqr, "Square", {120, 3480, 495, 375}, 31},
    {cmdXpow3, "Cube", {720, 3480, 495, 375}, 32},
    {cmdSin, "Sine", {1320, 3480, 495, 375}, 28},
    {cmdCos, "Cosine", {1920, 3480, 495, 375}, 29},
    {cmdTan, "Tangent", {2520, 3480, 495, 375}, 30},
}};

// Mistakes in the table that the compiler can catch: a button missing or twice, a focus place
// missing or twice, a control outside the client area, two controls on top of each other.
constexpr bool eachFocusPlaceOnce() {
    std::array<int, kButtonCount + 1> places{};
    for (const ButtonLayout& b : kLayout) {
        if (b.focus < 1 || b.focus > static_cast<int>(kButtonCount)) {
            return false;
        }
        ++places[static_cast<std::size_t>(b.focus)];
    }
    for (std::size_t i = 1; i <= kButtonCount; ++i) {
        if (places[i] != 1) {
            return false;
        }
    }
    return true;
}

constexpr bool inside(const TwipsRect& r) {
    return r.left >= 0 && r.top >= 0 && r.left + r.width <= kClientWidth &&
           r.top + r.height <= kClientHeight;
}

constexpr bool overlap(const TwipsRect& a, const TwipsRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

constexpr bool apartAndInside() {
    if (!inside(kDisplayRect)) {
        return false;
    }
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        if (!inside(kLayout[i].rect) || overlap(kLayout[i].rect, kDisplayRect)) {
            return false;
        }
        for (std::size_t j = i + 1; j < kLayout.size(); ++j) {
            if (overlap(kLayout[i].rect, kLayout[j].rect)) {
                return false;
            }
        }
    }
    return true;
}

// Reading order, by the controls' centres (twice them, to stay in whole twips): each lower than
// the one before, or as high and to its right. Of two buttons an arrow finds as near, the first
// met is so the left (or upper) one, which is the one it takes (window_rules.cpp).
constexpr bool inReadingOrder() {
    for (std::size_t i = 1; i < kLayout.size(); ++i) {
        const TwipsRect& before = kLayout[i - 1].rect;
        const TwipsRect& after = kLayout[i].rect;
        const int rise = (2 * after.top + after.height) - (2 * before.top + before.height);
        const int step = (2 * after.left + after.width) - (2 * before.left + before.width);
        if (rise < 0 || (rise == 0 && step <= 0)) {
            return false;
        }
    }
    return true;
}

static_assert(
    tableHasEveryButton<"kLayout (ui/model/window_layout.cpp)", firstButtonNotOnce(kLayout)>());
static_assert(eachFocusPlaceOnce(),
              "kLayout (ui/model/window_layout.cpp): each focus place from 1 to kButtonCount "
              "belongs to exactly one button");
static_assert(apartAndInside(), "kLayout (ui/model/window_layout.cpp): a control lies outside "
                                "the client area, over the display or over another control");
static_assert(inReadingOrder(), "kLayout (ui/model/window_layout.cpp): the rows are not row by "
                                "row from the top, each from left to right");

// Each button's row and the buttons by focus place, built by the compiler: the checks above make
// every button and every focus place occur once, so neither lookup can miss.
consteval std::array<std::size_t, kButtonCount> rowsByButton() {
    std::array<std::size_t, kButtonCount> rows{};
    for (std::size_t row = 0; row < kLayout.size(); ++row) {
        rows[static_cast<std::size_t>(kLayout[row].button)] = row;
    }
    return rows;
}
constexpr std::array<std::size_t, kButtonCount> kRowOf = rowsByButton();

consteval std::array<Button, kButtonCount> buttonsByFocusPlace() {
    std::array<Button, kButtonCount> order{};
    for (const ButtonLayout& layout : kLayout) {
        order[static_cast<std::size_t>(layout.focus - 1)] = layout.button;
    }
    return order;
}
constexpr std::array<Button, kButtonCount> kFocusOrder = buttonsByFocusPlace();

} // namespace

std::span<const ButtonLayout, kButtonCount> buttonLayout() noexcept { return kLayout; }

const ButtonLayout& layoutOf(Button button) noexcept {
    return kLayout[kRowOf[static_cast<std::size_t>(button)]];
}

std::span<const Button, kButtonCount> focusOrder() noexcept { return kFocusOrder; }

} // namespace quorvane::ui::model
