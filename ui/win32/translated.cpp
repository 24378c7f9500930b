#include "translated.hpp"

#include <windows.h>

#include "wide_text.hpp"
#include "window_texts.hpp"

#include "window_text_ids.hpp"

namespace quorvane::ui::win32 {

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
        // The pair matched but has no usable string, so later entries are not tried.
        break;
    }
    return widened(english);
}

std::string translatedUtf8(std::string_view context, std::string_view english) {
    return narrowed(translated(context, english));
}

std::wstring copyMenuItem() {
    return L"&" + translated(model::kCopyText.context, model::kCopyText.english) + L"\t" +
           translated(model::kCopyShortcutText.context, model::kCopyShortcutText.english);
}

} // namespace quorvane::ui::win32
