#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "buttons.hpp"

namespace quorvane::ui::model {

// How the window answers the keyboard and where its focus and default button are: the rules both
// windows (Qt's and Win32's) follow, written once. Each window turns its toolkit's key events into
// a Key and does what actionFor says; what the toolkit itself already does the same way (Tab
// through the focus order, Space on a button) it is left to do.

// The keys the window has rules for, whatever a toolkit calls them.
enum class Key {
    Tab,
    ShiftTab,
    Enter,
    Space,
    Escape,
    Copy,        // Ctrl+C (and Ctrl+Insert)
    ContextMenu, // the menu key, Shift+F10
    Typed,       // any key that types a character: digits, operators, letters
};

enum class KeyAction {
    PressFocused,    // the focused button is pressed, as by a click
    FocusNext,       // the focus moves on in the focus order, from the last back to the first
    FocusPrevious,   // and back, from the first to the last
    CopyDisplay,     // the display's text goes to the clipboard; nothing is pressed
    OpenDisplayMenu, // the display's context menu opens, with "Copy"
    Nothing,         // no cancel button, and no typing into the display
};

struct KeyRule {
    Key key;
    KeyAction action;
};

inline constexpr std::array kKeyRules{
    KeyRule{Key::Tab, KeyAction::FocusNext},
    KeyRule{Key::ShiftTab, KeyAction::FocusPrevious},
    // Enter presses the focused button, since a button always has the focus; the default button
    // would take it only with the focus elsewhere.
    KeyRule{Key::Enter, KeyAction::PressFocused},
    KeyRule{Key::Space, KeyAction::PressFocused},
    KeyRule{Key::Escape, KeyAction::Nothing},
    KeyRule{Key::Copy, KeyAction::CopyDisplay},
    KeyRule{Key::ContextMenu, KeyAction::OpenDisplayMenu},
    KeyRule{Key::Typed, KeyAction::Nothing},
};

constexpr KeyAction actionFor(Key key) noexcept {
    for (const KeyRule& rule : kKeyRules) {
        if (rule.key == key) {
            return rule.action;
        }
    }
    return KeyAction::Nothing;
}

// The window's default push button. While a button has the focus, that button is the default
// one (it is what Enter presses, and it is drawn so); with the focus on no button, this one is.
inline constexpr Button kDefaultButton = Button::cmdEqual;

constexpr Button defaultButton(std::optional<Button> focused) noexcept {
    return focused.value_or(kDefaultButton);
}

// The buttons in the focus order (the layout table's focus places, ascending); the display
// comes before them but is never focused. The focus starts on the first.
std::span<const Button, kButtonCount> focusOrder() noexcept;

} // namespace quorvane::ui::model
