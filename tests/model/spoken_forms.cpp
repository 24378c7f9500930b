// Prints the spoken form of displays, for tests that hand it to a speech synthesizer.
//
//     quorvane-spoken-forms [CONTEXT|ENGLISH=TRANSLATION ...] < DISPLAYS
//
// Each line of DISPLAYS is a display's text, optionally followed by a tab and the name of the
// button whose press showed it ("FF\tcmdShowHex"); each line printed is its spoken form in the
// words given (English where none is given).
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "announcement.hpp"
#include "buttons.hpp"

int main(int argc, char** argv) {
    using namespace quorvane;
    std::map<std::string, std::string> catalog;
    for (int i = 1; i < argc; ++i) {
        const std::string entry = argv[i];
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "quorvane-spoken-forms: not CONTEXT|ENGLISH=TRANSLATION: %s\n",
                         argv[i]);
            return 2;
        }
        catalog[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    const ui::model::SpokenWords words =
        ui::model::spokenWords([&catalog](const ui::model::WindowText& text) {
            const auto found =
                catalog.find(std::string(text.context) + '|' + std::string(text.english));
            return found != catalog.end() && !found->second.empty() ? found->second
                                                                    : std::string(text.english);
        });
    for (std::string line; std::getline(std::cin, line);) {
        const std::size_t tab = line.find('\t');
        const std::optional<Button> pressed =
            tab == std::string::npos ? std::nullopt : findButton(line.substr(tab + 1));
        std::cout << ui::model::spokenDisplay(line.substr(0, tab), pressed, words) << '\n';
    }
    return std::cout.flush() ? 0 : 1;
}
