#pragma once

#include <array>
#include <string_view>

#include "calculator.hpp"

namespace quorvane::ui::model {

// A text a window shows or speaks in the user's language. The English is both what is shown where
// no catalog speaks the user's language and the key the catalogs (po/) are looked up by, together
// with the context: a control's name for its spoken name ("cmdSqrt", "Square root"), the names
// below for the other texts. The button captions, the window caption and the display's own text
// are never translated, so they are not texts of this kind; what is spoken for the display is.
struct WindowText {
    std::string_view context;
    std::string_view english;
    std::string_view note; // for translators: where the text appears
};

// The item of the display's context menu that puts the display's text on the clipboard.
inline constexpr WindowText kCopyText{"txtResMenu", "Copy",
                                      "The display's context menu: copies the shown number"};
// Copy's shortcut as the menu shows it beside the item, in the names the language gives the keys
// ("Strg+C" in German); the key itself stays Ctrl+C.
inline constexpr WindowText kCopyShortcutText{
    "txtResMenu", "Ctrl+C",
    "The display's context menu: the shortcut shown beside Copy, with the key names as Windows "
    "writes them in the language (German: Strg+C)"};

// The words a screen reader is given for the display (announcement.hpp puts them together).
// What it says when the display has become empty (after C/AC, say).
inline constexpr WindowText kEmptyDisplayText{
    "announcement", "empty", "Spoken by screen readers when the display has become empty"};
// The decimal point, wherever it is in the number: "1 point 2 5" for "1.25".
inline constexpr WindowText kPointText{
    "announcement", "point",
    "Spoken by screen readers for the decimal point, as in \"1 point 2 5\" for 1.25; the digits "
    "after it are spoken one by one"};
// The minus sign, of the number and of its exponent.
inline constexpr WindowText kMinusText{
    "announcement", "minus",
    "Spoken by screen readers for the minus sign, as in \"minus 3\" for -3"};
// The exponent of a number written as "1.5E-05"; %1 is the exponent as spoken ("minus 5").
inline constexpr WindowText kExponentText{
    "announcement", "times ten to the power of %1",
    "Spoken by screen readers for the exponent of a number: 1.5E-05 is said \"1 point 5 times ten "
    "to the power of minus 5\"; %1 is the exponent (\"minus 5\"), keep it"};
// The confirmation of a copy; %1 is the copied display as spoken ("1 point 5").
inline constexpr WindowText kCopiedText{
    "announcement", "Copied %1",
    "Spoken by screen readers when the display has been copied to the clipboard; %1 is the copied "
    "number as spoken, keep it"};
// The display's messages as spoken; the display itself shows them in English, always.
inline constexpr WindowText kOverflowFunctionText{
    "announcement", kOverflowFunction,
    "Spoken by screen readers for the message a function (square root, factorial, ...) shows when "
    "its result is out of range; the display keeps the English text"};
inline constexpr WindowText kOverflowArithmeticText{
    "announcement", kOverflowArithmetic,
    "Spoken by screen readers for the message an operation (+, -, x, /, x^y) shows when its result "
    "is out of range; the display keeps the English text"};
inline constexpr WindowText kDivisionByZeroText{
    "announcement", kDivisionByZero,
    "Spoken by screen readers for the message shown after a division by zero; the display keeps "
    "the English text"};

// The line the program prints when it finds no display to open its window on; the program's name
// in front of it and the variable names in it stay as they are.
inline constexpr WindowText kNoDisplayText{
    "main",
    "no display to open the window on (neither X11 nor Wayland could be reached; see DISPLAY and "
    "WAYLAND_DISPLAY)",
    "Printed on the terminal after \"quorvane: \" when no desktop can be reached; keep DISPLAY "
    "and WAYLAND_DISPLAY"};

// The display's messages, each with its spoken text.
inline constexpr std::array kMessageTexts{kOverflowFunctionText, kOverflowArithmeticText,
                                          kDivisionByZeroText};

// Every text above, for the catalog's template (po/quorvane.pot).
inline constexpr std::array kWindowTexts{kCopyText,
                                         kCopyShortcutText,
                                         kEmptyDisplayText,
                                         kPointText,
                                         kMinusText,
                                         kExponentText,
                                         kCopiedText,
                                         kOverflowFunctionText,
                                         kOverflowArithmeticText,
                                         kDivisionByZeroText,
                                         kNoDisplayText};

} // namespace quorvane::ui::model
