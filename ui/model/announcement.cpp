#include "announcement.hpp"

namespace quorvane::ui::model {
namespace {

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

} // namespace

std::string announcementText(std::string_view display, const AnnouncementWords& words) {
    if (display.empty()) {
        return std::string(words.empty);
    }
    std::string spoken;
    spoken.reserve(display.size() + 2 * words.point.size());
    for (std::size_t i = 0; i < display.size(); ++i) {
        const char c = display[i];
        const bool digitBefore = i > 0 && isDigit(display[i - 1]);
        const bool digitAfter = i + 1 < display.size() && isDigit(display[i + 1]);
        if (c != '.' || (digitBefore && digitAfter)) {
            spoken += c;
            continue;
        }
        // A point at an edge of the number: the word, set apart from the digits beside it.
        if (digitBefore) {
            spoken += ' ';
        }
        spoken += words.point;
        if (digitAfter) {
            spoken += ' ';
        }
    }
    return spoken;
}

} // namespace quorvane::ui::model
