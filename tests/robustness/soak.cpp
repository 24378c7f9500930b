// The soak: millions of random presses through one calculator, checking every invariant after
// every press, and the process's resident memory at the end against the figure after the first
// hundred thousand presses.
//   quorvane-soak [--presses N] [--seed S]      default: 10000000 presses, seed 1
// The presses are drawn from a fixed-seed generator, so a run repeats exactly; a broken
// invariant prints the press number and the presses leading up to it.

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "calculator.hpp"
#include "invariants.hpp"
#include "key_letters.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_ASAN 1
#endif
#endif

namespace {

using namespace quorvane;
using namespace quorvane::robustness;

// splitmix64: small, fast, and the same sequence on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

struct Weight {
    Button button;
    unsigned weight;
};

// Digits come often, so that numbers of every length are typed; operators and "=" often enough
// that results, chains and messages follow; C/AC now and then, so that the pending state and the
// memory start over; "!" and the other functions rarely, as one press of "!" costs up to 170
// passes of its loop.
constexpr std::array<Weight, kButtonCount> kWeights{{
    {Button::cmdZero, 8},      {Button::cmdOne, 6},       {Button::cmdTwo, 6},
    {Button::cmdThree, 6},     {Button::cmdFour, 6},      {Button::cmdFive, 6},
    {Button::cmdSix, 6},       {Button::cmdSeven, 6},     {Button::cmdEight, 6},
    {Button::cmdNine, 6},      {Button::cmdDot, 4},       {Button::cmdBackspace, 3},
    {Button::cmdCac, 2},       {Button::cmdPlus, 5},      {Button::cmdMinus, 5},
    {Button::cmdMultiply, 5},  {Button::cmdDivide, 4},    {Button::cmdXpowy, 2},
    {Button::cmdEqual, 6},     {Button::cmdPercent, 2},   {Button::cmdMplus, 2},
    {Button::cmdMminus, 2},    {Button::cmdMemrecall, 2}, {Button::cmdOnebyx, 2},
    {Button::cmdPlusminus, 3}, {Button::cmdShowHex, 1},   {Button::cmdSqrt, 2},
    {Button::cmdSqr, 2},       {Button::cmdXpow3, 1},     {Button::cmdFactorial, 1},
    {Button::cmdSin, 1},       {Button::cmdCos, 1},       {Button::cmdTan, 1},
}};
static_assert(
    tableHasEveryButton<"kWeights (tests/robustness/soak.cpp)", firstButtonWithoutRow(kWeights)>());

constexpr unsigned totalWeight() {
    unsigned total = 0;
    for (const Weight& w : kWeights) {
        total += w.weight;
    }
    return total;
}

Button draw(Random& random) {
    unsigned pick = static_cast<unsigned>(random.next() % totalWeight());
    for (const Weight& w : kWeights) {
        if (pick < w.weight) {
            return w.button;
        }
        pick -= w.weight;
    }
    return Button::cmdCac;
}

// A figure of /proc/self/status, in kB: "VmRSS" is the whole resident memory, "RssAnon" the part
// held by the heap and the stack. Pages of the program file that a rarely taken path reads in for
// the first time count in the one but not in the other, and are no growth.
long statusKiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return 0;
}

// The last presses, for the report of a broken invariant.
class RecentPresses {
public:
    void add(Button b) { ring_[count_++ % ring_.size()] = b; }
    std::string letters() const {
        std::string text;
        const std::size_t n = count_ < ring_.size() ? count_ : ring_.size();
        for (std::size_t i = count_ - n; i < count_; ++i) {
            text += keyLetter(ring_[i % ring_.size()]);
        }
        return text;
    }

private:
    std::array<Button, 200> ring_{};
    std::size_t count_ = 0;
};

// How varied the states were: each counter is a kind of display or state the presses reached.
struct Variety {
    std::uint64_t messages = 0, hexWithLetters = 0, exponentForm = 0, unreadable = 0, pending = 0;

    void note(const Snapshot& s) {
        const std::string& d = s.display;
        const bool message = isMessage(d);
        messages += message;
        hexWithLetters += !message && d.find_first_of("ABCDF") != std::string::npos;
        exponentForm += d.find('E') != std::string::npos && isCanonicalNumber(d);
        unreadable += !isReadable(d);
        pending += isTrue(s.state.flgOperatorPending);
    }
};

[[noreturn]] void fail(std::uint64_t press, std::uint64_t seed, const RecentPresses& recent,
                       const Snapshot& before, const Snapshot& after, const std::string& problem) {
    std::fprintf(stderr,
                 "soak: invariant broken at press %llu (seed %llu)\n  last presses: %s\n"
                 "  display before: \"%s\"\n  display after:  \"%s\"\n  problem: %s\n",
                 static_cast<unsigned long long>(press), static_cast<unsigned long long>(seed),
                 recent.letters().c_str(), before.display.c_str(), after.display.c_str(),
                 problem.c_str());
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t presses = 10'000'000;
    std::uint64_t seed = 1;
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: quorvane-soak [--presses N] [--seed S]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 10);
        if (option == "--presses") {
            presses = value;
        } else if (option == "--seed") {
            seed = value;
        } else {
            std::fprintf(stderr, "usage: quorvane-soak [--presses N] [--seed S]\n");
            return 2;
        }
    }
    constexpr std::uint64_t kBaselinePresses = 100'000;

    Random random(seed);
    RecentPresses recent;
    Variety variety;
    Calculator calculator;
    Snapshot before = snapshot(calculator);
    if (std::string problem = checkStarted(before); !problem.empty()) {
        fail(0, seed, recent, before, before, problem);
    }

    long baselineKiB = 0;
    long baselineWholeKiB = 0;
    double slowestMicroseconds = 0.0;
    Button slowestButton = Button::cmdCac;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t n = 1; n <= presses; ++n) {
        const Button button = draw(random);
        recent.add(button);
        const auto pressStart = std::chrono::steady_clock::now();
        calculator.click(button); // noexcept: anything thrown inside ends the program
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - pressStart;
        if (took.count() > slowestMicroseconds) {
            slowestMicroseconds = took.count();
            slowestButton = button;
        }
        Snapshot after = snapshot(calculator);
        if (std::string problem = checkPress(before, button, after); !problem.empty()) {
            fail(n, seed, recent, before, after, problem);
        }
        variety.note(after);
        before = std::move(after);
        if (n == kBaselinePresses) {
            baselineKiB = statusKiB("RssAnon");
            baselineWholeKiB = statusKiB("VmRSS");
        }
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const long endKiB = statusKiB("RssAnon");
    const long endWholeKiB = statusKiB("VmRSS");

    std::printf("soak: %llu presses through one calculator, seed %llu, %.1f s\n",
                static_cast<unsigned long long>(presses), static_cast<unsigned long long>(seed),
                seconds.count());
    std::printf("soak: displays: %llu messages, %llu hexadecimal with letters, %llu exponent form, "
                "%llu beyond the double range; %llu presses left an operation pending\n",
                static_cast<unsigned long long>(variety.messages),
                static_cast<unsigned long long>(variety.hexWithLetters),
                static_cast<unsigned long long>(variety.exponentForm),
                static_cast<unsigned long long>(variety.unreadable),
                static_cast<unsigned long long>(variety.pending));
    std::printf("soak: slowest press %.0f us of wall-clock time (%s)\n", slowestMicroseconds,
                std::string(buttonInfo(slowestButton).caption).c_str());
    if (presses < kBaselinePresses) {
        std::printf("soak: every invariant held; too few presses to compare memory\n");
        return 0;
    }
    std::printf("soak: resident memory after %llu presses and at the end: heap and stack %ld and "
                "%ld kB, whole process %ld and %ld kB\n",
                static_cast<unsigned long long>(kBaselinePresses), baselineKiB, endKiB,
                baselineWholeKiB, endWholeKiB);
#ifdef QUORVANE_ASAN
    // AddressSanitizer holds freed memory back for a while, so the figure grows without a leak;
    // its leak check at exit covers this build instead.
    std::printf("soak: every invariant held; memory not compared under AddressSanitizer\n");
    return 0;
#else
    if (endKiB > baselineKiB) {
        std::fprintf(stderr, "soak: heap and stack grew from %ld kB to %ld kB\n", baselineKiB,
                     endKiB);
        return 1;
    }
    std::printf("soak: every invariant held; memory did not grow\n");
    return 0;
#endif
}
