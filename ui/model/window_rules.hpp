#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "buttons.hpp"
#include "window_layout.hpp"

namespace quorvane::ui::model {

// How the window answers the keyboard, where its focus and default button are, and when the
// display's copy is offered: the rules both windows (Qt's and Win32's) follow, written once. Each
// window turns its toolkit's events into a Key and does what actionFor says, asking the functions
// below where the focus goes and what is offered; what the toolkit itself already does the same
// way (Tab through the focus order, Space on a button) it may be left to do.

// The keys the window has rules for, whatever a toolkit calls them.
enum class Key {
    Tab,
    ShiftTab,
    Up, // the arrow keys
    Down,
    Left,
    Right,
    Enter,
    Space,
    Escape,
    Copy,        // Ctrl+C (and Ctrl+Insert)
    ContextMenu, // the menu key, Shift+F10
    Typed,       // any key that types a character: digits, operators, letters; stays the last
};

enum class KeyAction {
    PressFocused,  // the focused button is pressed, as by a click
    FocusNext,     // the focus moves on in the focus order, from the last back to the first
    FocusPrevious, // and back, from the first to the last
    FocusUp,       // the focus moves across the keypad, to the neighbour in that direction
    FocusDown,     // (focusAfter); at the keypad's edge it stays where it is
    FocusLeft,
    FocusRight,
    CopyDisplay, // the display's text goes to the clipboard when copyOffered; nothing is pressed
    OpenDisplayMenu, // the display's context menu opens, with "Copy" (displayMenu says whether)
    Nothing,         // no cancel button, and no typing into the display; stays the last
};

struct KeyRule {
    Key key;
    KeyAction action;
};

// Every key's rule, in the order of the enum, so that a key's rule is found by its place.
inline constexpr std::array kKeyRules{
    KeyRule{Key::Tab, KeyAction::FocusNext},
    KeyRule{Key::ShiftTab, KeyAction::FocusPrevious},
    KeyRule{Key::Up, KeyAction::FocusUp},
    KeyRule{Key::Down, KeyAction::FocusDown},
    KeyRule{Key::Left, KeyAction::FocusLeft},
    KeyRule{Key::Right, KeyAction::FocusRight},
    // Enter presses the focused button, since a button always has the focus; the default button
    // would take it only with the focus elsewhere.
    KeyRule{Key::Enter, KeyAction::PressFocused},
    KeyRule{Key::Space, KeyAction::PressFocused},
    KeyRule{Key::Escape, KeyAction::Nothing},
    KeyRule{Key::Copy, KeyAction::CopyDisplay},
    KeyRule{Key::ContextMenu, KeyAction::OpenDisplayMenu},
    KeyRule{Key::Typed, KeyAction::Nothing},
};

static_assert(
    []() consteval {
        for (std::size_t i = 0; i < kKeyRules.size(); ++i) {
            if (kKeyRules[i].key != static_cast<Key>(i)) {
                return false;
            }
        }
        return kKeyRules.size() == static_cast<std::size_t>(Key::Typed) + 1;
    }(),
    "kKeyRules (ui/model/window_rules.hpp): every key has exactly one rule, at its place in the "
    "enum");

constexpr KeyAction actionFor(Key key) noexcept {
    return kKeyRules[static_cast<std::size_t>(key)].action;
}

// The focus order, where the focus starts, is the layout table's (focusOrder, window_layout.hpp).

// Where a focus action takes the focus from `focused`: along the focus order for the Tab keys
// (round from the last to the first), across the keypad for the arrows, by the layout table's
// geometry. An arrow goes to the nearest button in its direction whose row (Left, Right) or column
// (Up, Down) overlaps the focused one's, the one nearest in line when several do (the left one of
// two as near): Up from "1" is "4", Right from "1" is "2", Down from "Show Hex" is "7". At the
// keypad's edge the focus stays, as on a keypad: nothing wraps round. Any other action leaves the
// focus where it is.
Button focusAfter(Button focused, KeyAction action) noexcept;

// Whether an action moves the focus: the Tab keys' and the arrows' do, by focusAfter (or by the
// toolkit, where it moves the focus the same way); every other leaves it where it is.
bool movesFocus(KeyAction action) noexcept;

// The window's default push button: the focused button, since it is what Enter presses, and
// with the focus on no button (the window inactive, say) this one.
inline constexpr Button kDefaultButton = Button::cmdEqual;

constexpr Button defaultButton(std::optional<Button> focused) noexcept {
    return focused.value_or(kDefaultButton);
}

// Copy (the key, and the menu's item) is offered only with something to copy: an empty display
// leaves the clipboard as it was.
constexpr bool copyOffered(std::string_view display) noexcept { return !display.empty(); }

// The display's context menu holds one item, Copy. From the keyboard it opens only when Copy is
// offered: a menu of one greyed item says nothing to a screen reader and would hold every key
// until Escape, which a listener has no reason to press. A click opens it always, greyed where
// there is nothing to copy, as the eye sees at once.
enum class MenuOpenedBy { Keyboard, Mouse };

struct DisplayMenu {
    bool opens;
    bool copyEnabled;
};

constexpr DisplayMenu displayMenu(std::string_view display, MenuOpenedBy by) noexcept {
    return {by == MenuOpenedBy::Mouse || copyOffered(display), copyOffered(display)};
}

// When the display's menu closes, the focused button is told again to screen readers: the menu
// never took the focus from it, so its closing moves none that they would hear of, and they would
// stay on the item that is gone. A window no longer active (another took over while the menu was
// open) has no focus to tell. Returns the button to tell, if any.
constexpr std::optional<Button> focusToTellAfterMenu(std::optional<Button> focused,
                                                     bool windowActive) noexcept {
    return windowActive ? focused : std::nullopt;
}

} // namespace quorvane::ui::model
