#include "window_rules.hpp"

#include <cstdlib>

#include "window_layout.hpp"

namespace quorvane::ui::model {
namespace {

constexpr bool eachKeyOnce() {
    for (std::size_t i = 0; i < kKeyRules.size(); ++i) {
        for (std::size_t j = i + 1; j < kKeyRules.size(); ++j) {
            if (kKeyRules[i].key == kKeyRules[j].key) {
                return false;
            }
        }
    }
    return kKeyRules.size() == static_cast<std::size_t>(Key::Typed) + 1;
}
static_assert(eachKeyOnce(), "every key has exactly one rule");

const TwipsRect& rectOf(Button button) noexcept {
    for (const ButtonLayout& layout : buttonLayout()) {
        if (layout.button == button) {
            return layout.rect;
        }
    }
    return buttonLayout()[0].rect; // every button has its row (window_layout.cpp checks)
}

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
    const TwipsRect& from = rectOf(focused);
    Button best = focused;
    std::optional<Distance> bestDistance;
    for (const ButtonLayout& layout : buttonLayout()) {
        const std::optional<Distance> d = distance(from, layout.rect, arrow);
        if (!d.has_value()) {
            continue;
        }
        // Nearest in the direction, then nearest in line, then the left (or upper) one.
        const bool better = !bestDistance.has_value() || d->along < bestDistance->along ||
                            (d->along == bestDistance->along &&
                             (std::abs(d->across) < std::abs(bestDistance->across) ||
                              (std::abs(d->across) == std::abs(bestDistance->across) &&
                               d->across < bestDistance->across)));
        if (better) {
            best = layout.button;
            bestDistance = d;
        }
    }
    return best;
}

Button alongOrder(Button focused, bool forwards) noexcept {
    const std::span<const Button, kButtonCount> order = focusOrder();
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (order[i] == focused) {
            return order[forwards ? (i + 1) % n : (i + n - 1) % n];
        }
    }
    return focused;
}

} // namespace

std::span<const Button, kButtonCount> focusOrder() noexcept {
    static const std::array<Button, kButtonCount> order = [] {
        std::array<Button, kButtonCount> byPlace{};
        for (const ButtonLayout& layout : buttonLayout()) {
            byPlace[static_cast<std::size_t>(layout.focus - 1)] = layout.button;
        }
        return byPlace;
    }();
    return order;
}

Button focusAfter(Button focused, KeyAction action) noexcept {
    switch (action) {
    case KeyAction::FocusNext:
        return alongOrder(focused, true);
    case KeyAction::FocusPrevious:
        return alongOrder(focused, false);
    case KeyAction::FocusUp:
    case KeyAction::FocusDown:
    case KeyAction::FocusLeft:
    case KeyAction::FocusRight:
        return across(focused, action);
    case KeyAction::PressFocused:
    case KeyAction::CopyDisplay:
    case KeyAction::OpenDisplayMenu:
    case KeyAction::Nothing:
        break;
    }
    return focused;
}

} // namespace quorvane::ui::model
