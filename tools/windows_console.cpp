#include "windows_console.hpp"

#include <windows.h>

#include <versionhelpers.h>

namespace quorvane::tools {
namespace {

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(standardHandle), &mode) != 0;
}

} // namespace

Utf8Console::Utf8Console() {
    // Windows 10's console hands UTF-8 input over with each character beyond ASCII as a zero
    // byte: still a press that names no button, where the OEM code page would have made a "ｘ"
    // an "x" and pressed it.
    if (isConsole(STD_INPUT_HANDLE)) {
        const UINT page = ::GetConsoleCP();
        if (page != CP_UTF8 && ::SetConsoleCP(CP_UTF8)) {
            inputPage_ = page;
        }
    }
    // Windows 7's console counts UTF-8 output in characters rather than bytes, so the rest of a
    // message would be written twice: there it keeps its code page.
    if (::IsWindows8OrGreater() && (isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE))) {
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
