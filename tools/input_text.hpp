#pragma once

// Standard input as UTF-8 text, whatever form a file of presses was saved in: a UTF-8 file may
// start with a byte-order mark (Notepad writes one), and PowerShell 5's `>` writes UTF-16 (little
// endian, with its mark). The same rule on every system: a mark at the very start says the form
// and is not part of the first press; without one the bytes are taken as they are.

#include <string>
#include <string_view>

namespace quorvane::tools {

// Appends UTF-16 code units to `out` as UTF-8. A lone surrogate becomes its own three bytes
// (0xED 0xA0..0xBF ..), never valid UTF-8, so that a message shows it as escapes rather than as
// a character it is not. A high surrogate at the end is held in `held` for the next call: a read
// may end between the two halves of a pair. Called with no units, it lets a held half go.
void appendUtf16(std::u16string_view units, char16_t& held, std::string& out);

class InputText {
public:
    // The next bytes read, as UTF-8; the view lasts until the next call.
    std::string_view decode(std::string_view bytes);
    // At the end of input: what was held back (the start of a mark, half a pair, an odd byte).
    std::string_view finish();

private:
    enum class Form { undecided, bytes, utf16LittleEndian, utf16BigEndian };
    void decodeUtf16(std::string_view bytes);

    Form form_ = Form::undecided;
    std::string head_; // the first bytes, until they show whether a mark is there
    std::string out_;
    char16_t held_ = 0;
    int oddByte_ = -1; // the first byte of a code unit a read ended in the middle of
};

} // namespace quorvane::tools
