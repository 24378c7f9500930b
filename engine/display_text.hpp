#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

// The text of the display: the calculator's current value and its only store. The display holds
// at most 25 characters; a longer text is cut to its first 25 without a report, so a 26th digit
// simply does not appear.
class DisplayText {
public:
    static constexpr std::size_t kMaxLength = 25;

    DisplayText() = default;

    DisplayText& operator=(std::string_view text) {
        text_.assign(text.substr(0, kMaxLength));
        return *this;
    }

    const std::string& str() const noexcept { return text_; }
    operator std::string_view() const noexcept { return text_; }
    bool empty() const noexcept { return text_.empty(); }

    friend bool operator==(const DisplayText& d, std::string_view s) noexcept {
        return d.text_ == s;
    }

private:
    std::string text_;
};

} // namespace quorvane
