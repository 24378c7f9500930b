#include "input_text.hpp"

#include <algorithm>
#include <cstddef>

namespace quorvane::tools {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void appendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) { // lone surrogates too, as the three bytes they would take
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// "\xEF\xBB" may be the start of the UTF-8 mark, "\xFF" of the UTF-16 one.
bool couldStartAMark(std::string_view head) {
    for (std::string_view mark : {kUtf8Mark, kUtf16LittleEndianMark, kUtf16BigEndianMark}) {
        if (startsWith(mark, head)) {
            return true;
        }
    }
    return false;
}

} // namespace

void appendUtf16(std::u16string_view units, char16_t& held, std::string& out) {
    if (units.empty() && held != 0) {
        appendCodePoint(out, held);
        held = 0;
    }
    for (char16_t c : units) {
        if (held != 0) {
            const char16_t high = held;
            held = 0;
            if (isLow(c)) {
                appendCodePoint(out, 0x10000 + ((char32_t{high} - 0xD800) << 10) + (c - 0xDC00));
                continue;
            }
            appendCodePoint(out, high);
        }
        if (isHigh(c)) {
            held = c;
        } else {
            appendCodePoint(out, c);
        }
    }
}

std::string_view InputText::decode(std::string_view bytes) {
    out_.clear();
    if (form_ == Form::undecided) {
        // A mark is told apart from text by its first three bytes at most; a read may give fewer.
        const std::size_t taken = std::min(bytes.size(), kUtf8Mark.size() - head_.size());
        head_.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        std::string_view head = head_;
        if (startsWith(head, kUtf16LittleEndianMark) || startsWith(head, kUtf16BigEndianMark)) {
            form_ = startsWith(head, kUtf16LittleEndianMark) ? Form::utf16LittleEndian
                                                             : Form::utf16BigEndian;
            head.remove_prefix(2);
            const std::string rest(head);
            decodeUtf16(rest);
        } else if (head == kUtf8Mark) {
            form_ = Form::bytes;
        } else if (bytes.empty() && couldStartAMark(head)) {
            return out_; // too little yet to tell
        } else {
            form_ = Form::bytes;
            out_.append(head);
        }
        head_.clear();
    }
    if (form_ == Form::bytes) {
        if (out_.empty()) {
            return bytes; // the common case: nothing to copy
        }
        out_.append(bytes);
    } else {
        decodeUtf16(bytes);
    }
    return out_;
}

void InputText::decodeUtf16(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (char byte : bytes) {
        const int b = static_cast<unsigned char>(byte);
        if (oddByte_ < 0) {
            oddByte_ = b;
            continue;
        }
        const int first = oddByte_;
        oddByte_ = -1;
        units.push_back(static_cast<char16_t>(form_ == Form::utf16LittleEndian ? first | (b << 8)
                                                                               : (first << 8) | b));
    }
    if (!units.empty()) { // no units would let a held half go
        appendUtf16(units, held_, out_);
    }
}

std::string_view InputText::finish() {
    out_.clear();
    if (form_ == Form::undecided) {
        out_.swap(head_); // too short for a mark: as it is
        form_ = Form::bytes;
    }
    appendUtf16({}, held_, out_);
    if (oddByte_ >= 0) { // half a code unit: a byte that names no button, shown as an escape
        out_.push_back(static_cast<char>(oddByte_));
        oddByte_ = -1;
    }
    return out_;
}

} // namespace quorvane::tools
