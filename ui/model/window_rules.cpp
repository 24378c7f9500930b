#include "window_rules.hpp"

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

} // namespace quorvane::ui::model
