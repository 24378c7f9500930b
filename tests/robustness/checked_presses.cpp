/*
 * Turns the input bytes into presses and plays them one by one, handing the snapshots on both
 * sides of a press to checkPress. A fresh calculator is judged by checkStarted before the first
 * press. The first problem text that is not empty goes to report, which ends the process.
 */
#include "checked_presses.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calculator.hpp"
#include "invariants.hpp"
#include "key_letters.hpp"

namespace quorvane::robustness {
namespace {

[[noreturn]] void report(const std::vector<Button>& presses, const std::string& before,
                         const std::string& after, const std::string& problem) {
    std::fprintf(
        stderr,
        "\nquorvane-fuzz: invariant broken after press %zu\n"
        "  presses: %s\n  letters: %s\n  display before: \"%s\"\n  display after:  \"%s\"\n"
        "  problem: %s\n",
        presses.size(), captions(presses).c_str(), keyLetters(presses).c_str(), before.c_str(),
        after.c_str(), problem.c_str());
    std::abort();
}

} // namespace

void runCheckedPresses(std::span<const std::uint8_t> bytes) {
    const std::vector<Button> presses = decodePresses(bytes);
    std::vector<Button> done;
    done.reserve(presses.size());

    Calculator calculator;
    Snapshot before = snapshot(calculator);
    if (std::string problem = checkStarted(before); !problem.empty()) {
        report(done, "", before.display, problem);
    }

    for (Button button : presses) {
        // The button is recorded before the click, so that a report counts and lists the press
        // that broke the rule.
        done.push_back(button);
        calculator.click(button);
        Snapshot after = snapshot(calculator);
        if (std::string problem = checkPress(before, button, after); !problem.empty()) {
            report(done, before.display, after.display, problem);
        }
        before = std::move(after);
    }
}

} // namespace quorvane::robustness
