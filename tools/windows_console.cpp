#include "windows_console.hpp"

#include <windows.h>

#include <io.h>
#include <versionhelpers.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "input_text.hpp"

namespace quorvane::tools {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode fails for pipes and files, which is what tells them apart.
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// What a console read gave and the caller has not taken yet, as UTF-8; and the first half of a
// surrogate pair that the last read ended on (appendUtf16 holds it).
struct ConsoleInput {
    std::string pending;
    char16_t highSurrogate = 0;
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
    while (input.pending.empty()) {
        // One typed line at a time, with its CR LF; a longer one in reads of 4,096 units.
        wchar_t typed[4096];
        DWORD count = 0;
        if (!::ReadConsoleW(handle, typed, static_cast<DWORD>(std::size(typed)), &count, nullptr)) {
            errno = EIO;
            return -1;
        }
        if (count == 0 || (input.highSurrogate == 0 && typed[0] == L'\x1a')) {
            return 0;
        }
        appendUtf16(std::u16string(typed, typed + count), input.highSurrogate, input.pending);
    }
    const std::size_t n = std::min(size, input.pending.size());
    std::memcpy(data, input.pending.data(), n);
    input.pending.erase(0, n);
    return static_cast<long>(n);
}

long writeOutput(int fd, const char* data, std::size_t size) {
    ::SetLastError(ERROR_SUCCESS);
    const int n = ::_write(fd, data, static_cast<unsigned int>(size));
    if (n < 0) {
        const DWORD error = ::GetLastError();
        // Windows says ERROR_NO_DATA, Wine ERROR_PIPE_NOT_CONNECTED.
        if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
            error == ERROR_PIPE_NOT_CONNECTED) {
            errno = EPIPE;
        }
    }
    return n;
}

} // namespace quorvane::tools
