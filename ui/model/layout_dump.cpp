// Prints the window's layout table as JSON, for the window tests (tests/e2e/window_layout.py),
// which read the table through this program instead of parsing the C++: the client area, the
// display, and each button in the order of the enum with its control name, caption, spoken name,
// rectangle in twips and place in the Tab order.
//
//     quorvane-layout-dump [FILE]
//
// writes to FILE, or to standard output without one; the exit status is 1 when writing fails.
#include <cstdio>
#include <string>
#include <string_view>

#include "buttons.hpp"
#include "window_layout.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::ui::model;

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 passed through.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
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

std::string rect(const TwipsRect& r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.width) + ", " + std::to_string(r.height) + "]";
}

const ButtonLayout* placeOf(Button button) {
    for (const ButtonLayout& layout : buttonLayout()) {
        if (layout.button == button) {
            return &layout;
        }
    }
    return nullptr;
}

std::string layoutJson() {
    std::string out = "{\n";
    out += "  \"twips_per_pixel\": " + std::to_string(kTwipsPerPixel) + ",\n";
    out += "  \"window_name\": " + quoted(kWindowName) + ",\n";
    out += "  \"caption\": " + quoted(kCaption) + ",\n";
    out += "  \"client\": " + rect({kClientLeft, kClientTop, kClientWidth, kClientHeight}) + ",\n";
    out += "  \"display\": {\"name\": " + quoted(kDisplayName) +
           ", \"spoken\": " + quoted(kDisplayAccessibleName) + ", \"rect\": " + rect(kDisplayRect) +
           ", \"font\": " + quoted(kDisplayFontFamily) + "},\n";
    out += "  \"buttons\": [";
    const char* separator = "\n";
    for (const ButtonInfo& info : buttonTable()) {
        out += separator;
        separator = ",\n";
        out += "    {\"name\": " + quoted(info.name) + ", \"caption\": " + quoted(info.caption);
        // A button the table does not place is written without a place, for the reader to name.
        if (const ButtonLayout* layout = placeOf(info.button)) {
            out += ", \"spoken\": " + quoted(layout->accessibleName) +
                   ", \"rect\": " + rect(layout->rect) +
                   ", \"focus\": " + std::to_string(layout->focus);
        }
        out += "}";
    }
    out += "\n  ]\n}\n";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: quorvane-layout-dump [FILE]\n", stderr);
        return 2;
    }
    std::FILE* out = argc == 2 ? std::fopen(argv[1], "wb") : stdout;
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string json = layoutJson();
    const bool written = std::fwrite(json.data(), 1, json.size(), out) == json.size();
    const bool closed = (out == stdout ? std::fflush(out) : std::fclose(out)) == 0;
    return written && closed ? 0 : 1;
}
