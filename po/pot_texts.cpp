// Prints the window's translatable texts as entries of a gettext template: the spoken name of the
// display and of each button (in the layout table's order, with the control's name as context and
// its caption for the translator), then the other texts of the windows. po/make_pot.py adds the
// desktop entry's and the AppStream record's texts to make po/quorvane.pot.
#include <cstdio>
#include <string>
#include <string_view>

#include "buttons.hpp"
#include "window_layout.hpp"
#include "window_texts.hpp"

namespace {

// A C string as gettext writes it: quotes and backslashes escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + '"';
}

void entry(std::string_view note, std::string_view context, std::string_view english) {
    std::printf("#. %.*s\nmsgctxt %s\nmsgid %s\nmsgstr \"\"\n\n", static_cast<int>(note.size()),
                note.data(), quoted(context).c_str(), quoted(english).c_str());
}

} // namespace

int main() {
    using namespace quorvane;
    entry("Spoken by screen readers for the display", ui::model::kDisplayName,
          ui::model::kDisplayAccessibleName);
    for (const ui::model::ButtonLayout& layout : ui::model::buttonLayout()) {
        const ButtonInfo& info = buttonInfo(layout.button);
        const std::string note =
            "Spoken by screen readers for the button \"" + std::string(info.caption) + "\"";
        entry(note, info.name, layout.accessibleName);
    }
    for (const ui::model::WindowText& text : ui::model::kWindowTexts) {
        entry(text.note, text.context, text.english);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
