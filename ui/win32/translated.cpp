#include "translated.hpp"

#include <windows.h>

#include "window_texts.hpp"

#include "window_text_ids.hpp"

namespace quorvane::win32 {
namespace {

std::wstring widened(std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

} // namespace

std::wstring translated(std::string_view context, std::string_view english) {
    for (const TextId& text : kTextIds) {
        if (text.context != context || text.english != english) {
            continue;
        }
        // Windows picks the table of the user's UI language, else the English one.
        // With no room given, LoadString hands out the resource's own text, not terminated.
        const wchar_t* found = nullptr;
        const int length =
            LoadStringW(GetModuleHandleW(nullptr), text.id, reinterpret_cast<LPWSTR>(&found), 0);
        if (length > 0 && found != nullptr) {
            return {found, static_cast<std::size_t>(length)};
        }
        break;
    }
    return widened(english);
}

std::string translatedUtf8(std::string_view context, std::string_view english) {
    const std::wstring wide = translated(context, english);
    const int size = static_cast<int>(wide.size());
    std::string text(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), static_cast<int>(text.size()),
                        nullptr, nullptr);
    return text;
}

std::wstring copyMenuItem() {
    return L"&" + translated(ui::kCopyText.context, ui::kCopyText.english) + L"\t" +
           translated(ui::kCopyShortcutText.context, ui::kCopyShortcutText.english);
}

} // namespace quorvane::win32
