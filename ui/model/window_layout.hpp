#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "buttons.hpp"

namespace quorvane::ui::model {

// Where the window and its controls sit. Every length is in twips, 1440 to the inch, the unit this
// table is written in; on a 96 dpi screen 15 twips make one pixel. The Qt window works in Qt's
// device-independent pixels (96 to the inch), so other screens are served by Qt's own high-DPI
// scaling; the Win32 window converts at its monitor's dpi.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kDesignDpi = 96;
inline constexpr int kTwipsPerPixel = 15; // quorvane-layout-dump prints it for the window tests
static_assert(kTwipsPerPixel * kDesignDpi == kTwipsPerInch);

// Rounds to the nearest pixel, a half up: the display's 355 twips are 23.67 pixels at 96 dpi
// and become 24, and 35.5 at 144 dpi, which become 36. Every length of the table is positive.
constexpr int twipsToPixels(int twips, int dpi = kDesignDpi) noexcept {
    return (twips * dpi + kTwipsPerInch / 2) / kTwipsPerInch;
}
static_assert(twipsToPixels(355) == 24 && twipsToPixels(355, 144) == 36);
static_assert(twipsToPixels(3135) == 209 && twipsToPixels(3990, 144) == 399);

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// One button of the window. Its control name and caption are the engine's (buttonInfo(button)).
struct ButtonLayout {
    Button button;
    std::string_view accessibleName; // what a screen reader speaks: "Square root" for "Sqrt"
    TwipsRect rect;                  // relative to the client area's top-left corner
    int focus;                       // place in the Tab order, 1 = first
};

inline constexpr std::string_view kWindowName = "mainFrm";
inline constexpr std::string_view kCaption = "Quorvane - v4.0.0";

// The client area: its size, and its top-left corner on the screen when the window opens.
inline constexpr int kClientWidth = 3135;
inline constexpr int kClientHeight = 3990;
inline constexpr int kClientLeft = 4380;
inline constexpr int kClientTop = 1650;

// The display: a disabled one-line box at the top, first in the focus order but never focused.
inline constexpr std::string_view kDisplayName = "txtRes";
inline constexpr std::string_view kDisplayAccessibleName = "Display";
inline constexpr TwipsRect kDisplayRect{120, 120, 2895, 355};
inline constexpr std::string_view kDisplayFontFamily = "MS Sans Serif";
inline constexpr double kDisplayFontPoints = 8.25;

// The buttons, row by row from the top, each row from left to right.
std::span<const ButtonLayout, kButtonCount> buttonLayout() noexcept;

// A button's row of the table.
const ButtonLayout& layoutOf(Button button) noexcept;

// The buttons in the focus order (the table's focus places, ascending); the display comes before
// them but is never focused. The focus starts on the first.
std::span<const Button, kButtonCount> focusOrder() noexcept;

} // namespace quorvane::ui::model
