/*
 * Builds the layout's JSON by appending to one string, then writes finished text to a stream.
 * Names, captions and spoken texts pass through jsonString, so a quote in one can't end its string
 * early; numbers go in as plain decimals. Punctuation is written by hand, so a new field must
 * bring its own comma.
 */
#include "layout_json.hpp"

#include "buttons.hpp"
#include "window_layout.hpp"

namespace quorvane::ui::model {
namespace {

std::string rect(const TwipsRect& r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.width) + ", " + std::to_string(r.height) + "]";
}

} // namespace

std::string layoutJson() {
    std::string out = "{\n";
    out += "  \"twips_per_pixel\": " + std::to_string(kTwipsPerPixel) + ",\n";
    out += "  \"window_name\": " + jsonString(kWindowName) + ",\n";
    out += "  \"caption\": " + jsonString(kCaption) + ",\n";
    out += "  \"client\": " + rect({kClientLeft, kClientTop, kClientWidth, kClientHeight}) + ",\n";
    out += "  \"display\": {\"name\": " + jsonString(kDisplayName) +
           ", \"spoken\": " + jsonString(kDisplayAccessibleName) +
           ", \"rect\": " + rect(kDisplayRect) + ", \"font\": " + jsonString(kDisplayFontFamily) +
           "},\n";
    out += "  \"buttons\": [";
    // Only the first button goes without a comma before it, so none trails the last, which JSON
    // forbids.
    const char* separator = "\n";
    for (const ButtonInfo& info : buttonTable()) {
        const ButtonLayout& layout = layoutOf(info.button);
        out += separator;
        separator = ",\n";
        out += "    {\"name\": " + jsonString(info.name) +
               ", \"caption\": " + jsonString(info.caption) +
               ", \"spoken\": " + jsonString(layout.accessibleName) +
               ", \"rect\": " + rect(layout.rect) + ", \"focus\": " + std::to_string(layout.focus) +
               "}";
    }
    out += "\n  ]\n}\n";
    return out;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test
        // below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

bool writeAndClose(std::FILE* out, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Closed on its own line, not inside the &&, so that a short write still closes the stream.
    const bool closed = std::fclose(out) == 0;
    return written && closed;
}

} // namespace quorvane::ui::model
