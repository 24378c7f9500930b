#include "windows_console.hpp"

#include <windows.h>

namespace quorvane::tools {
namespace {

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(standardHandle), &mode) != 0;
}

} // namespace

Utf8Console::Utf8Console() {
    if (isConsole(STD_INPUT_HANDLE)) {
        const UINT page = ::GetConsoleCP();
        if (page != CP_UTF8 && ::SetConsoleCP(CP_UTF8)) {
            inputPage_ = page;
        }
    }
    if (isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE)) {
        const UINT page = ::GetConsoleOutputCP();
        if (page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
            outputPage_ = page;
        }
    }
}

Utf8Console::~Utf8Console() {
    if (inputPage_ != 0) {
        ::SetConsoleCP(inputPage_);
    }
    if (outputPage_ != 0) {
        ::SetConsoleOutputCP(outputPage_);
    }
}

} // namespace quorvane::tools
