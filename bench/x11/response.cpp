#include "response.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "calculator.hpp"
#include "launch.hpp"
#include "startup.hpp"
#include "stats.hpp"
#include "window_layout.hpp"

namespace quorvane::bench {
namespace {

using ui::model::twipsToPixels;

Rect onScreen(const Rect& window, const ui::model::TwipsRect& r) {
    return {window.x + twipsToPixels(r.left), window.y + twipsToPixels(r.top),
            twipsToPixels(r.width), twipsToPixels(r.height)};
}

const ui::model::ButtonLayout& layoutOf(Button button) {
    for (const ui::model::ButtonLayout& b : ui::model::buttonLayout()) {
        if (b.button == button) {
            return b;
        }
    }
    return ui::model::buttonLayout()[0];
}

// One round: each press changes the display's text, so each one must repaint it.
struct Press {
    Button button;
    const char* series; // presses of one series are summarised together
};
constexpr std::array<Press, 5> kRound{{
    {Button::cmdOne, "digit"},
    {Button::cmdSeven, "digit"},
    {Button::cmdZero, "digit"},
    {Button::cmdFactorial, "! of 170"},
    {Button::cmdCac, "C/AC"},
}};

// Milliseconds from sending the press and release to the first damage inside the display, or
// nothing if the display's pixels did not change.
std::optional<double> timePress(XSession& x, const Rect& window, Button button) {
    const Rect target = onScreen(window, layoutOf(button).rect);
    const Rect display = onScreen(window, ui::model::kDisplayRect);
    // The pointer arrives first, and the button's hover highlight is drawn before the clock runs.
    x.movePointer(target.x + target.width / 2, target.y + target.height / 2);
    x.drain(Ms(30), Ms(1000));
    const std::vector<std::uint8_t> before = x.pixels(display);
    const Clock::time_point start = Clock::now();
    x.clickButton1();
    const Clock::time_point giveUp = start + std::chrono::seconds(2);
    while (auto event = x.next(giveUp)) {
        if (event->kind == XEvent::Kind::Damage && event->rect.intersects(display)) {
            const double ms = Ms(event->at - start).count();
            x.drain(Ms(30), Ms(1000));
            // A repaint that left the display's pixels as they were did not show the new text.
            if (x.pixels(display) == before) {
                return std::nullopt;
            }
            return ms;
        }
    }
    return std::nullopt;
}

} // namespace

int runResponse(const ResponseOptions& options) {
    XSession x(options.display);
    x.drain(Ms(50), Ms(2000));
    Child child(options.command, options.logDir + "/response.log");
    const Shown shown = waitUntilShown(x, child, Ms(300), Ms(10000));
    if (!shown.ok) {
        std::printf("response: %s\n", shown.failure.c_str());
        return 1;
    }
    const std::optional<Rect> window = x.geometry(shown.window);
    if (!window) {
        std::printf("response: the window went away\n");
        return 1;
    }
    const int width = twipsToPixels(ui::model::kClientWidth);
    const int height = twipsToPixels(ui::model::kClientHeight);
    if (window->width != width || window->height != height) {
        std::printf("response: the window is %dx%d, not %dx%d; clicks would miss\n", window->width,
                    window->height, width, height);
        return 1;
    }

    // What the display shows after each press, from the engine itself.
    Calculator expected;
    std::printf("Response: ms from an XTEST press+release on the button to the first repaint of\n"
                "the display's area; %d rounds of",
                options.rounds);
    for (const Press& p : kRound) {
        expected.click(p.button);
        std::printf(" \"%s\" -> \"%s\"%s", std::string(buttonInfo(p.button).caption).c_str(),
                    expected.displayText().str().c_str(), &p == &kRound.back() ? "" : ",");
    }
    std::printf(".\n");

    std::map<std::string, std::vector<double>> warm;
    std::map<std::string, double> cold; // the first press of each series after start-up
    int failures = 0;
    for (int round = 1; round <= options.rounds; ++round) {
        for (const Press& p : kRound) {
            const std::optional<double> ms = timePress(x, *window, p.button);
            if (!ms) {
                ++failures;
                std::printf("  round %d: \"%s\" did not change the display within 2 s\n", round,
                            std::string(buttonInfo(p.button).caption).c_str());
                continue;
            }
            if (cold.count(p.series) == 0) {
                cold[p.series] = *ms;
            } else {
                warm[p.series].push_back(*ms);
            }
        }
    }
    double slowest = 0;
    for (const auto& [series, ms] : cold) {
        const Summary s = summarise(warm[series]);
        std::printf("  %-9s first %s, then %s (%zu presses)\n", series.c_str(),
                    fixed(ms, 2).c_str(), describe(s, 2).c_str(), s.count);
        slowest = std::max({slowest, ms, s.count > 0 ? s.max : 0.0});
    }
    if (options.goalMs > 0) {
        std::printf("\nGoals\n  every press <= %s ms  slowest %s ms   %s\n",
                    fixed(options.goalMs, 1).c_str(), fixed(slowest, 2).c_str(),
                    failures == 0 && slowest <= options.goalMs ? "met" : "MISSED");
    }
    return failures == 0 ? 0 : 1;
}

} // namespace quorvane::bench
