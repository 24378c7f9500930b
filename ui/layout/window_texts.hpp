#pragma once

#include <array>
#include <string_view>

namespace quorvane::ui {

// A text a window shows or speaks in the user's language. The English is both what is shown where
// no catalog speaks the user's language and the key the catalogs (po/) are looked up by, together
// with the context: a control's name for its spoken name ("cmdSqrt", "Square root"), the names
// below for the other texts. The button captions, the messages in the display, the window caption
// and the numbers are never translated, so they are not texts of this kind.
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
// What a screen reader says when the display has become empty (after C/AC, say).
inline constexpr WindowText kEmptyDisplayText{
    "announcement", "empty", "Spoken by screen readers when the display has become empty"};
// What a screen reader says for a decimal point at either end of the number ("1." as "1 point").
inline constexpr WindowText kPointText{
    "announcement", "point",
    "Spoken by screen readers for a decimal point at either end of the number, as in \"1 point\""};
// The line the program prints when it finds no display to open its window on; the program's name
// in front of it and the variable names in it stay as they are.
inline constexpr WindowText kNoDisplayText{
    "main",
    "no display to open the window on (neither X11 nor Wayland could be reached; see DISPLAY and "
    "WAYLAND_DISPLAY)",
    "Printed on the terminal after \"quorvane: \" when no desktop can be reached; keep DISPLAY "
    "and WAYLAND_DISPLAY"};

// Every text above, for the catalog's template (po/quorvane.pot).
inline constexpr std::array kWindowTexts{kCopyText, kCopyShortcutText, kEmptyDisplayText,
                                         kPointText, kNoDisplayText};

} // namespace quorvane::ui
