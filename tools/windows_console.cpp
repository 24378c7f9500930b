/*
 * Switches console output to UTF-8 for an object's lifetime and reads console input as UTF-8
 * bytes. Console reads pass through one process-wide buffer: a line is read in UTF-16, converted
 * by toUtf8, then handed out in pieces of the caller's size. Pipes and files bypass that buffer.
 */
#include "windows_console.hpp"

#include <windows.h>

#include <io.h>
#include <versionhelpers.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "windows_arguments.hpp"

namespace quorvane::tools {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode fails for pipes and files, which is what tells them apart.
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// What a console read gave and the caller has not taken yet, as UTF-8; and the first half of a
// surrogate pair that the last read ended on.
struct ConsoleInput {
    std::string pending;
    wchar_t highSurrogate = 0;
};

ConsoleInput& consoleInput() {
    static ConsoleInput input;
    return input;
}

} // namespace

Utf8Console::Utf8Console() {
    if (::IsWindows8OrGreater() && (isConsole(::GetStdHandle(STD_OUTPUT_HANDLE)) ||
                                    isConsole(::GetStdHandle(STD_ERROR_HANDLE)))) {
        const UINT page = ::GetConsoleOutputCP();
        // The old page is recorded only after a successful switch, so the destructor otherwise
        // restores nothing.
        if (page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
            outputPage_ = page;
        }
    }
}

Utf8Console::~Utf8Console() {
    if (outputPage_ != 0) {
        ::SetConsoleOutputCP(outputPage_);
    }
}

long readInput(int fd, char* data, std::size_t size) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (!isConsole(handle)) {
        return ::_read(fd, data, static_cast<unsigned int>(size));
    }
    ConsoleInput& input = consoleInput();
    // Loops because a read may yield only half a pair, and returning 0 then would signal the end
    // of input.
    while (input.pending.empty()) {
        // One typed line at a time, with its CR LF.
        wchar_t typed[4096];
        std::size_t start = 0;
        if (input.highSurrogate != 0) {
            typed[start++] = input.highSurrogate;
            input.highSurrogate = 0;
        }
        DWORD count = 0;
        if (!::ReadConsoleW(handle, typed + start, static_cast<DWORD>(std::size(typed) - start),
                            &count, nullptr)) {
            errno = EIO;
            return -1;
        }
        std::size_t length = start + count;
        if (count == 0 || (start == 0 && typed[0] == L'\x1a')) {
            return 0;
        }
        // Converted now, the half would become a lone surrogate. For 0xD83D 0xDE00 split across
        // reads, 0xD83D waits and leads the next buffer.
        if (typed[length - 1] >= 0xD800 && typed[length - 1] <= 0xDBFF) {
            input.highSurrogate = typed[--length];
        }
        input.pending = toUtf8(std::wstring_view(typed, length));
    }
    // Ten pending bytes and a size of 4 give 4, 4 and 2.
    const std::size_t n = std::min(size, input.pending.size());
    std::memcpy(data, input.pending.data(), n);
    input.pending.erase(0, n);
    return static_cast<long>(n);
}

} // namespace quorvane::tools
