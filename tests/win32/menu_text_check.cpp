// Prints the display's menu item as the window builds it ("&Kopieren\tStrg+C"), from string
// tables made from the catalogs as the program's are, in the UI language Wine takes from the
// locale: no program can read another's menu under Wine.

#include <cstdio>

#include "translated.hpp"
#include "wide_text.hpp"

int wmain() {
    std::printf("%s\n", quorvane::ui::win32::narrowed(quorvane::ui::win32::copyMenuItem()).c_str());
    return 0;
}
