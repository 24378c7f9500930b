#pragma once

#include <string_view>

#include <QString>
#include <QStringList>

#include "window_texts.hpp"

class QCoreApplication;

namespace quorvane::ui::qt {

// Installs the catalog of the user's language (from LANGUAGE, LC_ALL, LC_MESSAGES or LANG) when
// there is one. In the C locale and in English nothing is looked for and nothing is loaded: the
// texts are the English ones the program is written with.
void installTranslations(QCoreApplication& application);

// The user's languages, in their order, as locale names without codeset ("de_DE", "fr", "C"):
// LANGUAGE's list where it is set, else the first of LC_ALL, LC_MESSAGES and LANG that is. Only
// the first kMostLanguages entries of LANGUAGE are looked at, however long it is; each language
// is given once.
inline constexpr qsizetype kMostLanguages = 8;
QStringList userLanguages();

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
