/*
 * Converts between UTF-8 and UTF-16 with two Windows calls each way: one without a buffer for the
 * length, one to fill a string of it.
 */
#include "wide_text.hpp"

#include <windows.h>

namespace quorvane::ui::win32 {

std::wstring widened(std::string_view text) {
    // Windows fails a conversion of length 0.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // With the length passed in, no terminator is needed or counted: "é", two bytes, gives 1.
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string narrowed(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), size,
                                                                 nullptr, 0, nullptr, nullptr)),
                    '\0');
    // With CP_UTF8 the last two arguments must be null.
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), static_cast<int>(out.size()),
                        nullptr, nullptr);
    return out;
}

} // namespace quorvane::ui::win32
