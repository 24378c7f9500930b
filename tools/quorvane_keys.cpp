// quorvane-keys: the command-line twin of the window. Each argument (or, without arguments, each
// line of standard input) is one button press, by caption ("7", "x^y", "Show Hex") or by control
// name ("cmdShowHex"); the display is printed after every press.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buttons.hpp"
#include "calculator.hpp"

namespace {

constexpr int kUsageError = 2;

void printUsage(std::ostream& out) {
    out << "usage: quorvane-keys [PRESS...]\n"
           "\n"
           "Presses calculator buttons on a freshly started calculator and prints the display\n"
           "after each press, one line per press (an empty display prints an empty line).\n"
           "A PRESS is a button's caption or its control name:\n ";
    for (const quorvane::ButtonInfo& info : quorvane::buttonTable()) {
        out << " \"" << info.caption << '"';
    }
    out << "\n  (or cmdZero, cmdPlus, cmdShowHex, ...)\n"
           "Without PRESS arguments, presses are read from standard input, one per line;\n"
           "blank lines are skipped.\n"
           "\n"
           "example: quorvane-keys 2 + 3 x 4 =\n"
           "exit status: 0 on success, 2 when a press names no button.\n";
}

void reportUnknown(std::string_view press) {
    std::cerr << "quorvane-keys: \"" << press << "\" names no button (try --help)\n";
}

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

void press(quorvane::Calculator& calculator, quorvane::Button button) {
    calculator.click(button);
    std::cout << calculator.displayText().str() << '\n';
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::string_view arg : args) {
        if (arg == "--help") {
            printUsage(std::cout);
            return 0;
        }
    }

    quorvane::Calculator calculator;

    if (!args.empty()) {
        // Every argument is checked before anything is pressed.
        std::vector<quorvane::Button> presses;
        for (std::string_view arg : args) {
            const std::optional<quorvane::Button> button = quorvane::findButton(arg);
            if (!button) {
                reportUnknown(arg);
                return kUsageError;
            }
            presses.push_back(*button);
        }
        for (quorvane::Button button : presses) {
            press(calculator, button);
        }
        return 0;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string_view name = trimmed(line);
        if (name.empty()) {
            continue;
        }
        const std::optional<quorvane::Button> button = quorvane::findButton(name);
        if (!button) {
            std::cout.flush();
            reportUnknown(name);
            return kUsageError;
        }
        press(calculator, *button);
    }
    return 0;
}
