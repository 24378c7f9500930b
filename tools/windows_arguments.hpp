#pragma once

// Windows only: the program's arguments as Windows hands them over, in UTF-16, turned into the
// UTF-8 that the rest of quorvane-keys reads, as on every other system. The C runtime's own argv
// would carry them in the ANSI code page, where characters it lacks are replaced by look-alikes
// ("ｘ" by "x", "√" by "v") and would then name buttons they do not name.

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::tools {

// One UTF-16 text as UTF-8. A lone surrogate, which Windows allows in a command line and UTF-8
// cannot carry, becomes its own three bytes (0xED 0xA0..0xBF ..), never valid UTF-8, so that a
// message shows it as escapes ("\xed\xa0\x80") rather than as a character it is not.
std::string toUtf8(std::wstring_view text);

// The command line's words in UTF-8, the program's name first, with an argv-like view of them
// that lives as long as this object. Should Windows fail to split the command line (it can
// only run out of memory), the C runtime's `argv` is kept as it is.
class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    int count() const noexcept { return static_cast<int>(pointers_.size()) - 1; }
    char** argv() noexcept { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_; // words_ in order, then a null pointer, as argv has
};

} // namespace quorvane::tools
