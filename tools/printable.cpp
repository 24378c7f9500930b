#include "printable.hpp"

#include <cstddef>

namespace quorvane::tools {
namespace {

unsigned byteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// The length of the valid UTF-8 sequence starting at text[i] (2 to 4), or 0: no overlong forms,
// no surrogates, nothing beyond U+10FFFF. `complete` is false when the text ends inside a
// sequence that was valid so far.
std::size_t sequenceLength(std::string_view text, std::size_t i, bool& complete) {
    const unsigned lead = byteAt(text, i);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    complete = true;
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) {
            complete = false;
            return 0;
        }
        const unsigned next = byteAt(text, i + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

void appendEscape(std::string& out, unsigned byte) {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
}

} // namespace

std::string printable(std::string_view text, bool cut) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned byte = byteAt(text, i);
        if (byte == '\\' || byte == '"') {
            out.push_back('\\');
            out.push_back(static_cast<char>(byte));
            ++i;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(static_cast<char>(byte));
            ++i;
        } else if (byte < 0x80) {
            appendEscape(out, byte);
            ++i;
        } else {
            bool complete = true;
            const std::size_t length = sequenceLength(text, i, complete);
            if (!complete && cut) {
                break;
            }
            // U+0080 to U+009F are the C1 controls, which terminals obey like escape sequences.
            const bool c1 = length == 2 && byte == 0xC2 && byteAt(text, i + 1) < 0xA0;
            if (length == 0 || c1) {
                for (std::size_t k = 0; k < (c1 ? 2 : 1); ++k) {
                    appendEscape(out, byteAt(text, i + k));
                }
                i += c1 ? 2 : 1;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
        }
    }
    return out;
}

} // namespace quorvane::tools
