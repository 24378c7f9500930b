// The engine alone: presses per second for long mixed sequences, as a person or a script would
// press them, and the cost of the longest single press ("!" of 170) and of start-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "buttons.hpp"
#include "calculator.hpp"

namespace {

using quorvane::Button;
using quorvane::Calculator;

// Captions separated by blanks; "Show Hex" is written by its control name.
std::vector<Button> presses(std::string_view sequence) {
    std::vector<Button> out;
    std::istringstream in{std::string(sequence)};
    for (std::string caption; in >> caption;) {
        const std::optional<Button> button = quorvane::findButton(caption);
        if (!button) {
            throw std::invalid_argument("no button " + caption);
        }
        out.push_back(*button);
    }
    return out;
}

struct Sequence {
    const char* name;
    const char* keys;
};

// Each starts with C/AC so that repeating it keeps the calculator in the same states.
constexpr Sequence kSequences[] = {
    {"entry", "C/AC 1 2 3 4 5 6 7 8 9 0 . 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 Backspace Backspace "
              "Backspace 0 0 0 Backspace . 5"},
    {"arithmetic", "C/AC 1 2 3 . 4 5 + 6 7 8 x 9 / 3 - 2 = = = + 1 0 0 x 5 % 7 x^y 3 = / 0 = "
                   "C/AC 2 x^y 1 0 2 4 = x 9 9 9 = - 1 ="},
    {"functions", "C/AC 4 5 Sin Cos Tan Sqrt Sqr x^3 1/x +/- cmdShowHex 3 0 Tan 9 0 Tan 2 Sqrt "
                  "Sqr x^3 ! 1 0 0 0 Sqr Sqr Sqr Sqr"},
    {"memory", "C/AC 5 M+ 3 M- MR + 2 M+ MR = M- MR x 7 M+ MR C/AC MR"},
    {"mix", "C/AC 1 2 3 . 4 5 + 6 7 8 x 9 / 3 - 2 = = 4 5 Sin Cos M+ 1 7 0 ! MR +/- cmdShowHex "
            "9 9 9 9 9 9 9 9 Sqrt 1/x x^3 % Backspace Backspace 1 2 x^y 3 = MR + 1 ="},
    {"trigonometry", "C/AC 1 0 3 4 Sin 1 4 5 Tan 2 1 6 Cos 1 0 x^y 3 0 0 = Sin"},
    {"power", "C/AC 1 . 0 5 x^y 3 . 4 6 +/- = x^y 1 . 5 ="},
    {"digits 170", "C/AC 1 7 0"},
    {"digits 170 then !", "C/AC 1 7 0 !"},
};

void pressSequence(benchmark::State& state, const char* keys) {
    const std::vector<Button> sequence = presses(keys);
    Calculator calculator;
    for (auto _ : state) {
        for (Button b : sequence) {
            calculator.click(b);
        }
        benchmark::DoNotOptimize(calculator.displayText().str().data());
    }
    // Reported as items_per_second: presses per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sequence.size()));
    state.SetLabel(calculator.displayText().str());
}

// What the window pays for the engine at start-up: a calculator made, which runs its start-up.
void startUp(benchmark::State& state) {
    for (auto _ : state) {
        Calculator calculator;
        benchmark::DoNotOptimize(&calculator);
    }
}
BENCHMARK(startUp);

const bool kRegistered = [] {
    for (const Sequence& s : kSequences) {
        benchmark::RegisterBenchmark((std::string("press/") + s.name).c_str(), pressSequence,
                                     s.keys);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
