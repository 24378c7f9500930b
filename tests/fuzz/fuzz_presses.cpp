// The fuzz target: the input bytes are button presses (see key_letters.hpp for the encoding) on a
// freshly started calculator, and every invariant is checked after every press. A violation, or
// an exception out of a press, prints the presses so far and aborts, which libFuzzer records as
// a finding. The same entry point replays the seed corpus in the normal test run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "calculator.hpp"
#include "invariants.hpp"
#include "key_letters.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::robustness;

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Button> presses = decodePresses(std::span(data, size));
    std::vector<Button> done;
    done.reserve(presses.size());

    Calculator calculator;
    if (std::string problem = checkCreated(snapshot(calculator)); !problem.empty()) {
        report(done, "", calculator.displayText().str(), problem);
    }
    calculator.load();
    Snapshot before = snapshot(calculator);
    if (std::string problem = checkStarted(before); !problem.empty()) {
        report(done, "", before.display, problem);
    }

    for (Button button : presses) {
        done.push_back(button);
        try {
            calculator.click(button);
        } catch (const std::exception& e) {
            report(done, before.display, calculator.displayText().str(),
                   std::string("an exception escaped the press: ") + e.what());
        } catch (...) {
            report(done, before.display, calculator.displayText().str(),
                   "an exception escaped the press");
        }
        Snapshot after = snapshot(calculator);
        if (std::string problem = checkPress(before, button, after); !problem.empty()) {
            report(done, before.display, after.display, problem);
        }
        before = std::move(after);
    }
    return 0;
}
