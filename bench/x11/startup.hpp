#pragma once

#include <string>
#include <vector>

#include "launch.hpp"
#include "x_session.hpp"

namespace quorvane::bench {

// How far a freshly started program got, in milliseconds from just before its fork.
struct Shown {
    bool ok = false;
    std::string failure;
    xcb_window_t window = XCB_WINDOW_NONE;
    Rect rect;             // the window on the screen
    double mapped = 0;     // MapNotify of its top-level window
    double firstPaint = 0; // the first damage inside that window
    double painted = 0;    // the last damage of the first burst: the window is complete
};

// Follows the child's first top-level window from creation to its first complete paint: the
// burst ends when no damage has touched the window for `quiet`.
Shown waitUntilShown(XSession& x, Child& child, Ms quiet, Ms timeout);

struct Program {
    std::string name;
    std::vector<std::string> command;
};

struct StartupOptions {
    std::string display;
    int runs = 15;   // rounds at least
    int maxRuns = 0; // rounds at most, while an interval below is still too wide (0: runs)
    int warmup = 2;
    Ms quiet{200};
    std::string logDir = ".";
    std::string table;             // one line per run, tab-separated, if not empty
    std::vector<Program> programs; // the first is ours; ratios are taken against each other

    // Goals, printed with the verdict: the median per-round ratio of our time to map, or to the
    // complete window, to this program's at most `limit`, and our resident set at most this
    // program's plus `limit` MiB.
    struct Goal {
        std::string program;
        double limit = 0;
    };
    std::vector<Goal> mapGoals;
    std::vector<Goal> completeGoals;
    std::vector<Goal> rssGoals;

    // Rounds go on (up to maxRuns) until the 95 % interval of the median ratio to each of these
    // programs is within +-precision of the median: the ratio the goals name (map, complete or
    // both), or both ratios for a program without a goal.
    std::vector<std::string> preciseFor;
    double precision = 0.02;
};

int runStartup(const StartupOptions& options);

} // namespace quorvane::bench
