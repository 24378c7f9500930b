#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace quorvane::ui::win32 {

// The program's texts are UTF-8 (the engine's display, the layout table, the announcements'
// words); Windows takes and gives UTF-16. Text that is not valid UTF-8 comes out with U+FFFD in
// place of what cannot be read. In the header, for the test programs too, which read Windows'
// texts back as UTF-8.
inline std::wstring widened(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

inline std::string narrowed(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), size,
                                                                 nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), static_cast<int>(out.size()),
                        nullptr, nullptr);
    return out;
}

} // namespace quorvane::ui::win32
