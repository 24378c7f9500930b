#pragma once

#include <string_view>

#include <QString>

#include "window_texts.hpp"

class QCoreApplication;

namespace quorvane::ui::qt {

// Installs the catalog of the user's language (from LANGUAGE, LC_ALL, LC_MESSAGES or LANG) when
// there is one. In the C locale and in English nothing is looked for and nothing is loaded: the
// texts are the English ones the program is written with.
void installTranslations(QCoreApplication& application);

// A text in the user's language, looked up by its context (a control's name, for its spoken name)
// and its English, which is what it stays where no catalog has it.
QString translated(std::string_view context, std::string_view english);
inline QString translated(const model::WindowText& text) {
    return translated(text.context, text.english);
}

// The same before the application exists (or installTranslations has run), from a catalog loaded
// for this one text: for what the program says when it cannot even start.
QString translatedAtStart(const model::WindowText& text);

} // namespace quorvane::ui::qt
