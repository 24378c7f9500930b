#include "window_rules.hpp"

#include <cstdlib>

namespace quorvane::ui::model {
namespace {

// How an action moves the focus. The one switch over every action, run by the compiler alone
// (into kFocusMoves), so that -Wswitch makes a new action say whether it moves the focus.
enum class FocusMove { Stays, Forwards, Backwards, Across };

consteval FocusMove focusMoveOf(KeyAction action) {
    switch (action) {
    case KeyAction::FocusNext:
        return FocusMove::Forwards;
    case KeyAction::FocusPrevious:
        return FocusMove::Backwards;
    case KeyAction::FocusUp:
    case KeyAction::FocusDown:
    case KeyAction::FocusLeft:
    case KeyAction::FocusRight:
        return FocusMove::Across;
    case KeyAction::PressFocused:
    case KeyAction::CopyDisplay:
    case KeyAction::OpenDisplayMenu:
    case KeyAction::Nothing:
        return FocusMove::Stays;
    }
    return FocusMove::Stays; // not reached: kFocusMoves asks for the actions of the enum alone
}

// By the action's place in the enum, Nothing the last.
constexpr std::size_t kActionCount = static_cast<std::size_t>(KeyAction::Nothing) + 1;

consteval std::array<FocusMove, kActionCount> focusMoves() {
    std::array<FocusMove, kActionCount> moves{};
    for (std::size_t i = 0; i < kActionCount; ++i) {
        moves[i] = focusMoveOf(static_cast<KeyAction>(i));
    }
    return moves;
}
constexpr std::array<FocusMove, kActionCount> kFocusMoves = focusMoves();

// Twice the centre, to stay in whole twips.
int centreX2(const TwipsRect& r) noexcept { return 2 * r.left + r.width; }
int centreY2(const TwipsRect& r) noexcept { return 2 * r.top + r.height; }

bool columnsOverlap(const TwipsRect& a, const TwipsRect& b) noexcept {
    return a.left < b.left + b.width && b.left < a.left + a.width;
}
bool rowsOverlap(const TwipsRect& a, const TwipsRect& b) noexcept {
    return a.top < b.top + b.height && b.top < a.top + a.height;
}

// How far `to` lies from `from` in the arrow's direction, and off its line; nullopt for a button
// not in that direction or not in line (no overlap of columns for Up and Down, of rows for Left
// and Right).
struct Distance {
    int along;
    int across;
};

std::optional<Distance> distance(const TwipsRect& from, const TwipsRect& to, KeyAction arrow) {
    const bool vertical = arrow == KeyAction::FocusUp || arrow == KeyAction::FocusDown;
    if (vertical ? !columnsOverlap(from, to) : !rowsOverlap(from, to)) {
        return std::nullopt;
    }
    const int along = vertical ? centreY2(to) - centreY2(from) : centreX2(to) - centreX2(from);
    const int across = vertical ? centreX2(to) - centreX2(from) : centreY2(to) - centreY2(from);
    const int sign = arrow == KeyAction::FocusUp || arrow == KeyAction::FocusLeft ? -1 : 1;
    if (sign * along <= 0) {
        return std::nullopt;
    }
    return Distance{sign * along, across};
}

Button across(Button focused, KeyAction arrow) noexcept {
    const TwipsRect& from = layoutOf(focused).rect;
    Button best = focused;
    std::optional<Distance> bestDistance;
    for (const ButtonLayout& layout : buttonLayout()) {
        const std::optional<Distance> d = distance(from, layout.rect, arrow);
        if (!d.has_value()) {
            continue;
        }
        // Nearest in the direction, then nearest in line; of two as near, the one met first, the
        // left (or upper) one, as the table is in reading order (window_layout.cpp checks).
        const bool better = !bestDistance.has_value() || d->along < bestDistance->along ||
                            (d->along == bestDistance->along &&
                             std::abs(d->across) < std::abs(bestDistance->across));
        if (better) {
            best = layout.button;
            bestDistance = d;
        }
    }
    return best;
}

// The focused button is at index focus - 1 of the focus order, its focus place counting from 1.
Button alongOrder(Button focused, bool forwards) noexcept {
    const std::span<const Button, kButtonCount> order = focusOrder();
    const std::size_t n = order.size();
    const auto i = static_cast<std::size_t>(layoutOf(focused).focus - 1);
    return order[forwards ? (i + 1) % n : (i + n - 1) % n];
}

} // namespace

Button focusAfter(Button focused, KeyAction action) noexcept {
    const FocusMove move = kFocusMoves[static_cast<std::size_t>(action)];
    if (move == FocusMove::Across) {
        return across(focused, action);
    }
    if (move == FocusMove::Stays) {
        return focused;
    }
    return alongOrder(focused, move == FocusMove::Forwards);
}

bool movesFocus(KeyAction action) noexcept {
    return kFocusMoves[static_cast<std::size_t>(action)] != FocusMove::Stays;
}

} // namespace quorvane::ui::model
