// The window's rules as both windows follow them: what each key does, where the focus goes,
// which button is the default, when the display's copy and menu are offered.

#include <array>
#include <optional>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calculator.hpp"
#include "press.hpp"
#include "tab_order.hpp"
#include "window_layout.hpp"
#include "window_rules.hpp"

namespace {

using quorvane::Button;
using quorvane::Calculator;
using quorvane::kButtonCount;
using quorvane::testing::buttonNamed;
using namespace quorvane::ui::model;

// A key by the name a test writes it with.
Key keyNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> kNames[] = {
        {"Tab", Key::Tab},     {"ShiftTab", Key::ShiftTab}, {"Up", Key::Up},
        {"Down", Key::Down},   {"Left", Key::Left},         {"Right", Key::Right},
        {"Enter", Key::Enter}, {"Space", Key::Space},       {"Escape", Key::Escape},
        {"Copy", Key::Copy},   {"Menu", Key::ContextMenu},  {"Typed", Key::Typed},
    };
    for (const auto& [written, key] : kNames) {
        if (written == name) {
            return key;
        }
    }
    ADD_FAILURE() << "no key \"" << name << '"';
    return Key::Escape;
}

// A window reduced to its rules: the focus, the calculator, and each key doing what actionFor
// says, from the start (the focus on the first button of the focus order).
struct RuleWindow {
    Calculator calculator;
    Button focused = focusOrder()[0];

    void key(Key key) {
        const KeyAction action = actionFor(key);
        if (action == KeyAction::PressFocused) {
            calculator.click(focused);
        }
        focused = focusAfter(focused, action);
    }
    void keys(std::string_view sequence) {
        std::istringstream in{std::string(sequence)};
        for (std::string name; in >> name;) {
            key(keyNamed(name));
        }
    }
};

// And whether it moves the focus, which the windows ask before they hand a key to focusAfter.
TEST(KeyRules, EachKeyDoesWhatTheWindowPromises) {
    struct Row {
        Key key;
        KeyAction action;
        bool movesFocus;
    };
    const Row rows[] = {
        {Key::Tab, KeyAction::FocusNext, true},
        {Key::ShiftTab, KeyAction::FocusPrevious, true},
        {Key::Up, KeyAction::FocusUp, true},
        {Key::Down, KeyAction::FocusDown, true},
        {Key::Left, KeyAction::FocusLeft, true},
        {Key::Right, KeyAction::FocusRight, true},
        {Key::Enter, KeyAction::PressFocused, false},
        {Key::Space, KeyAction::PressFocused, false},
        {Key::Escape, KeyAction::Nothing, false},
        {Key::Copy, KeyAction::CopyDisplay, false},
        {Key::ContextMenu, KeyAction::OpenDisplayMenu, false},
        {Key::Typed, KeyAction::Nothing, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(actionFor(row.key), row.action) << static_cast<int>(row.key);
        EXPECT_EQ(movesFocus(actionFor(row.key)), row.movesFocus) << static_cast<int>(row.key);
    }
}

// Keys from the start, and the display they leave.
TEST(KeyRules, KeysFromTheStartLeaveTheDisplay) {
    struct Row {
        std::string_view keys;
        std::string_view display;
        Button focused;
    };
    // clang-format off
    const Row rows[] = {
        {"Enter",                   "",   Button::cmdZero},  // "0" on an empty display
        {"Tab Enter",               "1",  Button::cmdOne},
        {"Up Enter Enter",          "11", Button::cmdOne},   // Enter presses the focused button
        {"Up Space Enter",          "11", Button::cmdOne},
        {"Up Right Enter Typed",    "2",  Button::cmdTwo},   // typed digits do nothing
        {"Up Enter Escape Enter",   "11", Button::cmdOne},
        {"Up Enter Copy Menu",      "1",  Button::cmdOne},   // neither presses anything
        {"Tab Tab ShiftTab Enter",  "1",  Button::cmdOne},
        {"ShiftTab Enter",          "",   Button::cmdShowHex},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.keys));
        RuleWindow window;
        window.keys(row.keys);
        EXPECT_EQ(window.calculator.displayText().str(), row.display);
        EXPECT_EQ(window.focused, row.focused);
    }
}

TEST(FocusAfter, ArrowsMoveAcrossTheKeypad) {
    struct Row {
        std::string_view from;
        KeyAction arrow;
        std::string_view to;
    };
    using enum KeyAction;
    // clang-format off
    const Row rows[] = {
        {"0", FocusUp, "1"},    {"1", FocusUp, "4"},    {"1", FocusRight, "2"},
        {"2", FocusLeft, "1"},  {"4", FocusDown, "1"},  {"5", FocusUp, "8"},
        {"=", FocusRight, "x^y"}, {"3", FocusDown, "="}, {"Sqrt", FocusUp, "0"},
        // Into the top row's wide buttons and out of them: the nearest in line, the left one of
        // two as near.
        {"7", FocusUp, "cmdShowHex"}, {"8", FocusUp, "cmdShowHex"}, {"9", FocusUp, "Backspace"},
        {"x", FocusUp, "Backspace"},  {"/", FocusUp, "C/AC"},
        {"cmdShowHex", FocusDown, "7"}, {"Backspace", FocusDown, "9"}, {"C/AC", FocusDown, "/"},
        {"cmdShowHex", FocusRight, "Backspace"}, {"Backspace", FocusRight, "C/AC"},
        {"C/AC", FocusLeft, "Backspace"},
        // At the edges the focus stays.
        {"cmdShowHex", FocusUp, "cmdShowHex"}, {"cmdShowHex", FocusLeft, "cmdShowHex"},
        {"C/AC", FocusUp, "C/AC"},   {"C/AC", FocusRight, "C/AC"},
        {"0", FocusLeft, "0"},       {"/", FocusRight, "/"},
        {"Sqr", FocusDown, "Sqr"},   {"Sqr", FocusLeft, "Sqr"},
        {"Tan", FocusDown, "Tan"},   {"Tan", FocusRight, "Tan"},
        // Anything else leaves the focus.
        {"5", PressFocused, "5"},    {"5", CopyDisplay, "5"},  {"5", Nothing, "5"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " " + std::to_string(static_cast<int>(row.arrow)));
        EXPECT_EQ(focusAfter(buttonNamed(std::string(row.from)), row.arrow),
                  buttonNamed(std::string(row.to)));
    }
}

// Below the top row the keypad is a grid: every arrow there is undone by the opposite one.
TEST(FocusAfter, OppositeArrowsUndoEachOtherInTheGrid) {
    const std::pair<KeyAction, KeyAction> opposites[] = {
        {KeyAction::FocusUp, KeyAction::FocusDown},
        {KeyAction::FocusDown, KeyAction::FocusUp},
        {KeyAction::FocusLeft, KeyAction::FocusRight},
        {KeyAction::FocusRight, KeyAction::FocusLeft}};
    const std::set<Button> topRow = {Button::cmdShowHex, Button::cmdBackspace, Button::cmdCac};
    for (Button from : focusOrder()) {
        for (const auto& [there, back] : opposites) {
            const Button to = focusAfter(from, there);
            if (to != from && !topRow.contains(from) && !topRow.contains(to)) {
                EXPECT_EQ(focusAfter(to, back), from) << static_cast<int>(from);
            }
        }
    }
}

// From the start, the arrows reach every button.
TEST(FocusAfter, ArrowsReachEveryButton) {
    std::set<Button> reached{focusOrder()[0]};
    std::queue<Button> next;
    next.push(focusOrder()[0]);
    while (!next.empty()) {
        const Button at = next.front();
        next.pop();
        for (KeyAction arrow : {KeyAction::FocusUp, KeyAction::FocusDown, KeyAction::FocusLeft,
                                KeyAction::FocusRight}) {
            if (reached.insert(focusAfter(at, arrow)).second) {
                next.push(focusAfter(at, arrow));
            }
        }
    }
    EXPECT_EQ(reached.size(), kButtonCount);
}

TEST(FocusAfter, TabGoesRoundTheFocusOrder) {
    Button at = focusOrder()[0];
    std::vector<Button> visited;
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        at = focusAfter(at, KeyAction::FocusNext);
        visited.push_back(at);
    }
    EXPECT_EQ(at, focusOrder()[0]);
    EXPECT_EQ(std::set<Button>(visited.begin(), visited.end()).size(), kButtonCount);
    EXPECT_EQ(visited[0], Button::cmdOne);
    EXPECT_EQ(focusAfter(focusOrder()[0], KeyAction::FocusPrevious), Button::cmdShowHex);
    for (Button b : focusOrder()) {
        EXPECT_EQ(focusAfter(focusAfter(b, KeyAction::FocusNext), KeyAction::FocusPrevious), b);
    }
}

// The Tab order written out (kTabOrder), as the window's users meet it. The layout table's focus
// places give it; no other model test reads it from anywhere but that table.
TEST(FocusOrder, IsTheWindowsTabOrder) {
    using quorvane::testing::kTabOrder;
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        EXPECT_EQ(focusOrder()[i], quorvane::findButton(kTabOrder[i])) << kTabOrder[i];
    }
}

// What a screen reader says for a button tells it from every other: no two share a name.
TEST(ButtonLayout, EachButtonHasAnAccessibleNameOfItsOwn) {
    std::set<std::string_view> names;
    for (const ButtonLayout& layout : buttonLayout()) {
        EXPECT_FALSE(layout.accessibleName.empty()) << static_cast<int>(layout.button);
        EXPECT_TRUE(names.insert(layout.accessibleName).second) << layout.accessibleName;
    }
}

// The fewest keys from the start that press the buttons of `presses` in turn and nothing else,
// with the keys in `allowed`: a search over (focus, buttons pressed so far), each key doing what
// the rules say.
int fewestKeys(const std::vector<Button>& presses, const std::vector<Key>& allowed) {
    using State = std::pair<Button, std::size_t>;
    std::set<State> seen{{focusOrder()[0], 0}};
    std::queue<std::pair<State, int>> next;
    next.push({{focusOrder()[0], 0}, 0});
    while (!next.empty()) {
        const auto [state, keys] = next.front();
        next.pop();
        const auto [focused, done] = state;
        if (done == presses.size()) {
            return keys;
        }
        for (Key key : allowed) {
            const KeyAction action = actionFor(key);
            State after{focusAfter(focused, action), done};
            if (action == KeyAction::PressFocused) {
                if (focused != presses[done]) {
                    continue; // a press of another button: not the calculation asked for
                }
                after.second = done + 1;
            }
            if (seen.insert(after).second) {
                next.push({after, keys + 1});
            }
        }
    }
    return -1;
}

// 2 + 3 = from the start: each button is at least its distance across the keypad from the one
// before (two, three, two and one steps), and each needs its press, so twelve keys are the
// fewest; along the Tab order alone it took 31 and more.
TEST(KeyRules, TwoPlusThreeTakesTwelveKeysFromTheStart) {
    const std::vector<Button> presses = {Button::cmdTwo, Button::cmdPlus, Button::cmdThree,
                                         Button::cmdEqual};
    const std::vector<Key> everyKey = {Key::Tab,  Key::ShiftTab, Key::Up,    Key::Down,
                                       Key::Left, Key::Right,    Key::Enter, Key::Space};
    EXPECT_EQ(fewestKeys(presses, everyKey), 12);
    EXPECT_GE(fewestKeys(presses, {Key::Tab, Key::ShiftTab, Key::Space}), 31);

    RuleWindow window;
    window.keys("Up Right Space Right Right Up Space Left Down Space Down Space");
    EXPECT_EQ(window.calculator.displayText().str(), "5");
}

TEST(DefaultButton, FollowsTheFocus) {
    for (Button b : focusOrder()) {
        EXPECT_EQ(defaultButton(b), b);
    }
    EXPECT_EQ(defaultButton(std::nullopt), Button::cmdEqual);
}

TEST(DisplayMenu, CopyAndTheMenuOnlyWithSomethingToCopy) {
    struct Row {
        std::string_view display;
        MenuOpenedBy by;
        bool opens;
        bool copyEnabled;
    };
    const Row rows[] = {
        {"", MenuOpenedBy::Keyboard, false, false},
        {"", MenuOpenedBy::Mouse, true, false},
        {"0.", MenuOpenedBy::Keyboard, true, true},
        {"5", MenuOpenedBy::Mouse, true, true},
        {"Division by zero!", MenuOpenedBy::Keyboard, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.display));
        const DisplayMenu menu = displayMenu(row.display, row.by);
        EXPECT_EQ(menu.opens, row.opens);
        EXPECT_EQ(menu.copyEnabled, row.copyEnabled);
        EXPECT_EQ(copyOffered(row.display), row.copyEnabled);
    }
}

TEST(DisplayMenu, TheFocusIsToldAgainWhenItCloses) {
    EXPECT_EQ(focusToTellAfterMenu(Button::cmdFive, true), Button::cmdFive);
    EXPECT_EQ(focusToTellAfterMenu(Button::cmdFive, false), std::nullopt);
    EXPECT_EQ(focusToTellAfterMenu(std::nullopt, true), std::nullopt);
}

} // namespace
