#pragma once

#include <string>
#include <string_view>

namespace quorvane::ui::win32 {

// A text of the window in the user's UI language, looked up by its context in the catalogs (a
// control's name, for its spoken name; see ui/model/window_texts.hpp for the others) from the
// program's string tables, which are made from po/ at build time. The English, which the tables
// also hold as Windows' last resort, is what it stays where they have no such text.
std::wstring translated(std::string_view context, std::string_view english);

// The same text as UTF-8, for what is put together in UTF-8 (the announcements' words).
std::string translatedUtf8(std::string_view context, std::string_view english);

// The display's menu item: "&Copy" and, after a tab, its shortcut as the language writes the
// keys ("&Kopieren\tStrg+C").
std::wstring copyMenuItem();

} // namespace quorvane::ui::win32
