/*
 * Measures how long programs take to start by running each of them in turn over many rounds and
 * comparing the first listed one with the others. runStartup discards some warm-up runs, then
 * calls startOnce for each program in a round, which lets the screen settle, forks the child and
 * follows its window through waitUntilShown before reading its memory. Results are kept per
 * program for the summaries and per round for the ratios, because a ratio only pairs runs of the
 * same round. After the minimum number of rounds, the watched ratios decide whether to go on. The
 * summaries, ratios and goal verdicts are printed at the end.
 */
#include "startup.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <utility>

#include "stats.hpp"

namespace quorvane::bench {
namespace {

// The result keeps fractions of a millisecond, which matter once two such figures are divided by
// each other.
double since(Clock::time_point start, Clock::time_point at) { return Ms(at - start).count(); }

// Fractional milliseconds do not turn into clock ticks implicitly, so the cast is explicit; what
// is left below one tick is dropped.
Clock::duration span(Ms ms) { return std::chrono::duration_cast<Clock::duration>(ms); }

// One program's result in one round. A skipped run keeps shown.ok false, so code that pairs runs
// by testing ok leaves it out without looking at skipped; the flag is there to tell it from a
// failure.
struct Run {
    Shown shown;
    Memory memory;
    bool skipped = false; // not started in this round
};

// Starts one program and waits for its complete window. The child object lives until this function
// returns, so the process can still be examined after its window is shown.
Run startOnce(XSession& x, const Program& program, const StartupOptions& options) {
    // Whatever the previous program left behind (its windows going away) is over first.
    x.drain(Ms(50), Ms(2000));
    // Draining has to come before the fork: waitUntilShown picks a window by the order of events,
    // not by process, so late events of the previous program could otherwise be taken for this
    // one's.
    Run run;
    Child child(program.command, options.logDir + "/" + program.name + ".log");
    run.shown = waitUntilShown(x, child, options.quiet, Ms(10000));
    if (run.shown.ok) {
        // Memory is read after the window is complete, so the figures include what painting it
        // needed. If the reading fails, the run still counts as shown and its memory keeps its
        // default values.
        if (auto memory = readMemory(child.pid())) {
            run.memory = *memory;
        }
    }
    return run;
}

// The kernel's figures are in KiB: 1536 becomes 1.5.
double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

} // namespace

// Runs a small state machine over the X events: wait for a new top-level window to be mapped, then
// for damage inside it, then for a gap of `quiet` without such damage. Times count from
// child.started(). With quiet at 200, paints at 80, 95 and 130 ms give firstPaint 80 and painted
// 130, and the function returns at about 330; the quiet gap itself is not part of any figure.
Shown waitUntilShown(XSession& x, Child& child, Ms quiet, Ms timeout) {
    Shown shown;
    // Holds the windows created since this call began, with their latest place. A Map event
    // carries no rectangle, so it has to be remembered from Create and Configure.
    std::map<xcb_window_t, Rect> topLevels;
    const Clock::time_point start = child.started();
    const Clock::time_point giveUp = start + span(timeout);
    Clock::time_point lastPaint{};
    for (;;) {
        // Until the first paint only the overall timeout applies. After it, each paint pushes the
        // deadline to `quiet` past itself, but not beyond giveUp, so a program that keeps
        // animating cannot hold the loop forever.
        Clock::time_point deadline = giveUp;
        if (shown.firstPaint > 0) {
            deadline = std::min(giveUp, lastPaint + span(quiet));
        }
        const auto event = x.next(deadline);
        if (!event) {
            // No event before the deadline means the burst is over, or time has run out. A window
            // that has been painted at all is a success in both cases; otherwise shown.window
            // tells which stage was not reached.
            if (shown.firstPaint > 0) {
                shown.ok = true;
            } else {
                shown.failure = shown.window == XCB_WINDOW_NONE ? "no window was mapped"
                                                                : "the window was never painted";
            }
            return shown;
        }
        switch (event->kind) {
        case XEvent::Kind::Create:
        case XEvent::Kind::Configure:
            // A Configure for a window whose creation was not seen here belongs to something older
            // and is not recorded, so the Map case cannot choose it later.
            if (event->kind == XEvent::Kind::Create || topLevels.count(event->window) != 0) {
                topLevels[event->window] = event->rect;
            }
            // The chosen window may be moved or resized after it is mapped; damage must be tested
            // against where it is now.
            if (event->window == shown.window) {
                shown.rect = event->rect;
            }
            break;
        case XEvent::Kind::Map:
            // The first match wins and later windows do not replace it. Override-redirect windows,
            // which bypass the window manager as menus and tooltips do, are passed over.
            if (shown.window == XCB_WINDOW_NONE && !event->overrideRedirect &&
                topLevels.count(event->window) != 0) {
                shown.window = event->window;
                shown.rect = topLevels[event->window];
                shown.mapped = since(start, event->at);
            }
            break;
        case XEvent::Kind::Damage:
            // Damage is reported for areas of the screen, not for windows, so a paint is
            // attributed to the window by overlap. Anything drawn before the window is mapped is
            // ignored, as its rectangle is not yet settled.
            if (shown.window != XCB_WINDOW_NONE && event->rect.intersects(shown.rect)) {
                // Zero stands for "not painted yet", here and in the deadline above.
                if (shown.firstPaint == 0) {
                    shown.firstPaint = since(start, event->at);
                }
                shown.painted = since(start, event->at);
                lastPaint = event->at;
            }
            break;
        case XEvent::Kind::Other:
            break;
        }
        // An early exit is a failure only while no window has been mapped. After that, the quiet
        // gap or the timeout ends the wait.
        if (shown.window == XCB_WINDOW_NONE && !child.running()) {
            shown.failure = "the program ended before it showed a window";
            return shown;
        }
    }
}

namespace {

// Our figure over the other program's, one per round in which both started.
std::vector<double> pairedRatios(const std::vector<std::vector<Run>>& rounds, std::size_t other,
                                 double (*pick)(const Run&)) {
    // Failed and skipped runs both have ok false, so such a round adds no ratio and the result can
    // be shorter than rounds. Our time of 90 ms against 120 ms gives 0.75: below 1 means ours is
    // faster.
    std::vector<double> ratios;
    for (const std::vector<Run>& round : rounds) {
        if (round[0].shown.ok && round[other].shown.ok) {
            ratios.push_back(pick(round[0]) / pick(round[other]));
        }
    }
    return ratios;
}

// These two have the plain function signature that Watched::pick and pairedRatios take.
double mapped(const Run& r) { return r.shown.mapped; }
double complete(const Run& r) { return r.shown.painted; }

bool hasGoal(const std::vector<StartupOptions::Goal>& goals, const std::string& program) {
    return std::any_of(goals.begin(), goals.end(),
                       [&](const StartupOptions::Goal& g) { return g.program == program; });
}

// A ratio whose interval decides when the rounds may stop.
struct Watched {
    // Index into options.programs, and so into each round; at least 1, since 0 is ours.
    std::size_t program;
    const char* what;
    double (*pick)(const Run&);
};

// Turns the names in preciseFor into the ratios to pin down. A program with just a map goal gets
// map, one with just a complete goal gets complete, and one with both or neither gets both. A name
// that matches no program adds nothing.
std::vector<Watched> watchedRatios(const StartupOptions& options) {
    std::vector<Watched> watched;
    for (const std::string& name : options.preciseFor) {
        // Starts at 1 because our program is the one on top of each ratio.
        for (std::size_t i = 1; i < options.programs.size(); ++i) {
            if (options.programs[i].name != name) {
                continue;
            }
            const bool map = hasGoal(options.mapGoals, name);
            const bool done = hasGoal(options.completeGoals, name);
            if (map || !done) {
                watched.push_back({i, "map", mapped});
            }
            if (done || !map) {
                watched.push_back({i, "complete", complete});
            }
        }
    }
    return watched;
}

// The widest of the watched intervals, as a half-width relative to its median.
std::pair<double, std::string> widest(const std::vector<Watched>& watched,
                                      const std::vector<std::vector<Run>>& rounds,
                                      const StartupOptions& options) {
    std::pair<double, std::string> worst{0.0, ""};
    for (const Watched& w : watched) {
        // With fewer than three pairs the half-width is infinite, so a ratio that has hardly been
        // measured is the widest and keeps the rounds going.
        const double half = ratioInterval(pairedRatios(rounds, w.program, w.pick)).halfWidth();
        // The >= lets even a half-width of exactly 0 replace the initial empty label, so the
        // message printed at the end names a ratio.
        if (half >= worst.first) {
            worst = {half, std::string(w.what) + " vs " + options.programs[w.program].name};
        }
    }
    return worst;
}

} // namespace

// Needs at least one program, since the first is the reference for the rest. Returns 1 if any
// measured run failed and 0 otherwise; failures in the warm-up are not counted, and a missed goal
// shows in the output but does not change the result.
int runStartup(const StartupOptions& options) {
    XSession x(options.display);
    const std::size_t n = options.programs.size();
    std::vector<std::vector<Run>> runs(n); // per program, the runs that succeeded
    std::vector<std::vector<Run>> rounds;  // per round, every program's run
    const std::vector<Watched> watched = watchedRatios(options);
    // A maxRuns below runs, such as its default 0, means exactly `runs` rounds.
    const int maxRuns = std::max(options.runs, options.maxRuns);
    // Marks the programs still started after the first `runs` rounds: ours, because each ratio
    // needs it, and those with a watched ratio.
    std::vector<bool> needed(n, false);
    needed[0] = true;
    for (const Watched& w : watched) {
        needed[w.program] = true;
    }

    for (int w = 0; w < options.warmup; ++w) {
        for (const Program& program : options.programs) {
            // The result is dropped: these runs are there to bring files and caches into the state
            // the measured runs will find.
            startOnce(x, program, options);
        }
    }

    std::ofstream table;
    if (!options.table.empty()) {
        table.open(options.table);
        table << "round\tprogram\tmap_ms\tfirst_paint_ms\tpainted_ms\trss_kib\tpss_kib\tuss_kib"
                 "\tanon_kib\tfile_kib\tshmem_kib\n";
    }

    std::printf("Start-up, in ms from fork to the window mapped / first painted / complete;\n"
                "programs alternate in each round, in the listed order and in the reverse order\n"
                "in turn, after %d warm-up round(s).\n",
                options.warmup);
    if (!watched.empty() && maxRuns > options.runs) {
        std::printf(
            "At least %d rounds; more, up to %d, of ours and the programs below only, until\n"
            "the 95 %% interval of each median ratio the goals name for",
            options.runs, maxRuns);
        for (const std::string& name : options.preciseFor) {
            std::printf(" %s", name.c_str());
        }
        std::printf(" is within +-%s %% of it.\n", fixed(options.precision * 100, 1).c_str());
    }
    std::printf("\n%5s", "round");
    for (const Program& p : options.programs) {
        std::printf("  %24s", p.name.c_str());
    }
    for (std::size_t i = 1; i < n; ++i) {
        std::printf("  %s/%s", options.programs[0].name.c_str(), options.programs[i].name.c_str());
    }
    std::printf("\n");

    int failures = 0;
    std::pair<double, std::string> worst{0.0, ""};
    for (int round = 1; round <= maxRuns; ++round) {
        // Every other round runs the programs the other way round, so that none always follows
        // the same one (whose exit may still be freeing memory, or whose pages are still warm).
        // Past the first `runs` rounds only the programs whose ratio is still being pinned down
        // are started, with ours.
        std::vector<Run> thisRound(n);
        for (std::size_t k = 0; k < n; ++k) {
            // With three programs, odd rounds start 0, 1, 2 and even rounds 2, 1, 0. Results are
            // stored under the program's index, so the columns and pairs below do not depend on
            // the order of starting.
            const std::size_t i = round % 2 == 1 ? k : n - 1 - k;
            if (round > options.runs && !needed[i]) {
                thisRound[i].skipped = true;
                continue;
            }
            thisRound[i] = startOnce(x, options.programs[i], options);
        }
        std::printf("%5d", round);
        for (std::size_t i = 0; i < n; ++i) {
            const Run& r = thisRound[i];
            if (r.skipped) {
                std::printf("  %24s", "-");
                continue;
            }
            if (!r.shown.ok) {
                ++failures;
                std::printf("  %24s", ("FAILED: " + r.shown.failure).c_str());
                continue;
            }
            // Just the successful runs get here, so the summaries and the table hold no rows for
            // failed or skipped ones.
            runs[i].push_back(r);
            const std::string cell = fixed(r.shown.mapped) + " / " + fixed(r.shown.firstPaint) +
                                     " / " + fixed(r.shown.painted);
            std::printf("  %24s", cell.c_str());
            if (table.is_open()) {
                table << round << '\t' << options.programs[i].name << '\t' << r.shown.mapped << '\t'
                      << r.shown.firstPaint << '\t' << r.shown.painted << '\t' << r.memory.rss
                      << '\t' << r.memory.pss << '\t' << r.memory.uss << '\t' << r.memory.anon
                      << '\t' << r.memory.file << '\t' << r.memory.shmem << '\n';
            }
        }
        for (std::size_t i = 1; i < n; ++i) {
            // Each cell is as wide as its "ours/theirs" heading: names of 4 and 5 letters make it
            // 10 wide, with the slash.
            if (thisRound[0].shown.ok && thisRound[i].shown.ok) {
                std::printf(
                    "  %*s",
                    static_cast<int>(options.programs[0].name.size() + 1 +
                                     options.programs[i].name.size()),
                    fixed(thisRound[0].shown.mapped / thisRound[i].shown.mapped, 3).c_str());
            } else {
                std::printf("  %*s",
                            static_cast<int>(options.programs[0].name.size() + 1 +
                                             options.programs[i].name.size()),
                            "-");
            }
        }
        std::printf("\n");
        // When the output goes to a pipe or a file it is buffered in blocks; flushing shows each
        // round as soon as it ends.
        std::fflush(stdout);
        // The move empties thisRound, so it comes after the last use above, and before widest,
        // which must see this round too.
        rounds.push_back(std::move(thisRound));
        // The test is repeated after each round from the minimum on. With runs 15 and precision
        // 0.02, a widest half-width of 0.024 after round 15 leads to round 16, and 0.019 would end
        // the loop.
        if (round >= options.runs && !watched.empty()) {
            worst = widest(watched, rounds, options);
            if (worst.first <= options.precision) {
                break;
            }
        }
    }
    if (!watched.empty()) {
        if (worst.first <= options.precision) {
            std::printf("\nEvery watched interval within +-%s %% after %zu rounds (widest: %s, "
                        "+-%s %%).\n",
                        fixed(options.precision * 100, 1).c_str(), rounds.size(),
                        worst.second.c_str(), fixed(worst.first * 100, 2).c_str());
        } else {
            std::printf("\nRound limit reached after %zu rounds: the interval of %s is still "
                        "+-%s %%, wider than +-%s %%.\n",
                        rounds.size(), worst.second.c_str(), fixed(worst.first * 100, 2).c_str(),
                        fixed(options.precision * 100, 1).c_str());
        }
    }

    // Collects one figure over a program's successful runs. A program with none yields a count of
    // 0, which describe prints as "-".
    auto series = [&](std::size_t i, auto pick) {
        std::vector<double> values;
        for (const Run& r : runs[i]) {
            values.push_back(pick(r));
        }
        return summarise(values);
    };

    std::printf("\nSummary (ms; memory in MiB once the window is complete)\n");
    for (std::size_t i = 0; i < n; ++i) {
        std::printf("  %s (%zu runs)\n", options.programs[i].name.c_str(), runs[i].size());
        std::printf("    map          %s\n",
                    describe(series(i, [](const Run& r) { return r.shown.mapped; })).c_str());
        std::printf("    first paint  %s\n",
                    describe(series(i, [](const Run& r) { return r.shown.firstPaint; })).c_str());
        std::printf("    complete     %s\n",
                    describe(series(i, [](const Run& r) { return r.shown.painted; })).c_str());
        std::printf("    VmRSS        %s\n",
                    describe(series(i, [](const Run& r) { return mib(r.memory.rss); }), 2).c_str());
        std::printf("    Pss          %s\n",
                    describe(series(i, [](const Run& r) { return mib(r.memory.pss); }), 2).c_str());
        std::printf("    USS          %s\n",
                    describe(series(i, [](const Run& r) { return mib(r.memory.uss); }), 2).c_str());
        const Summary anon = series(i, [](const Run& r) { return mib(r.memory.anon); });
        const Summary file = series(i, [](const Run& r) { return mib(r.memory.file); });
        const Summary shmem = series(i, [](const Run& r) { return mib(r.memory.shmem); });
        std::printf("    RSS by kind  anon %s, file %s, shmem %s (medians)\n",
                    fixed(anon.median, 2).c_str(), fixed(file.median, 2).c_str(),
                    fixed(shmem.median, 2).c_str());
    }

    // Ratios within each round: the programs ran seconds apart, so the machine's noise hits the
    // two sides of a pair alike.
    const std::string& ours = options.programs[0].name;
    // Keyed by program name because that is how the goals refer to a program.
    std::map<std::string, RatioInterval> mapRatio;
    std::map<std::string, RatioInterval> completeRatio;
    std::map<std::string, Summary> medianRssDelta;
    std::printf("\nPer-round ratios of %s to each other program: median, min-max; then the\n"
                "median with its 95 %% bootstrap interval, and the geometric mean with its 95 %%\n"
                "t-interval\n",
                ours.c_str());
    for (std::size_t i = 1; i < n; ++i) {
        const std::vector<double> m = pairedRatios(rounds, i, mapped);
        const std::vector<double> p = pairedRatios(rounds, i, complete);
        std::vector<double> rssDelta;
        for (const std::vector<Run>& round : rounds) {
            // The same pairing rule as for the ratios, but as a difference: 52224 KiB against
            // 51200 KiB gives +1.00 MiB, and a negative value means ours uses less.
            if (round[0].shown.ok && round[i].shown.ok) {
                rssDelta.push_back(mib(round[0].memory.rss - round[i].memory.rss));
            }
        }
        const Summary ms = summarise(m);
        const Summary ps = summarise(p);
        const Summary d = summarise(rssDelta);
        std::printf("  vs %-16s map %s x (%s-%s), complete %s x (%s-%s), VmRSS %+.2f MiB\n",
                    options.programs[i].name.c_str(), fixed(ms.median, 3).c_str(),
                    fixed(ms.min, 3).c_str(), fixed(ms.max, 3).c_str(), fixed(ps.median, 3).c_str(),
                    fixed(ps.min, 3).c_str(), fixed(ps.max, 3).c_str(), d.median);
        mapRatio[options.programs[i].name] = ratioInterval(m);
        completeRatio[options.programs[i].name] = ratioInterval(p);
        std::printf("     %-16s map      %s\n", "",
                    describe(mapRatio[options.programs[i].name]).c_str());
        std::printf("     %-16s complete %s\n", "",
                    describe(completeRatio[options.programs[i].name]).c_str());
        medianRssDelta[options.programs[i].name] = d;
    }

    if (!options.mapGoals.empty() || !options.completeGoals.empty() || !options.rssGoals.empty()) {
        std::printf(
            "\nGoals (median ratio [its 95 %% interval]; \"met\" or \"MISSED\" only when the "
            "whole\ninterval is on one side of the goal)\n");
    }
    // Shared by the map and complete goals. A goal naming a program that is not among the others,
    // or one without a common successful round, is reported as having no pairs.
    const auto ratioGoals = [](const char* what, const std::vector<StartupOptions::Goal>& goals,
                               const std::map<std::string, RatioInterval>& ratios) {
        for (const StartupOptions::Goal& goal : goals) {
            const auto found = ratios.find(goal.program);
            if (found == ratios.end() || found->second.count == 0) {
                std::printf("  %-8s <= %s x %-12s  no pairs\n", what, fixed(goal.limit, 2).c_str(),
                            goal.program.c_str());
                continue;
            }
            const RatioInterval& r = found->second;
            // For a limit of 1.00, an interval of 0.95-0.99 is met and 1.01-1.05 is missed. An
            // interval of 0.97-1.02 straddles the limit, so the median picks the wording. A bound
            // equal to the limit still counts on the side of the goal. With one or two pairs both
            // bounds equal the median, which then decides alone.
            const char* verdict = r.medianHigh <= goal.limit ? "met"
                                  : r.medianLow > goal.limit
                                      ? "MISSED"
                                      : (r.median <= goal.limit ? "met by the median; the interval "
                                                                  "reaches past the goal"
                                                                : "missed by the median; the "
                                                                  "interval reaches the goal");
            std::printf("  %-8s <= %s x %-12s  %s x [%s-%s]   %s\n", what,
                        fixed(goal.limit, 2).c_str(), goal.program.c_str(),
                        fixed(r.median, 3).c_str(), fixed(r.medianLow, 3).c_str(),
                        fixed(r.medianHigh, 3).c_str(), verdict);
        }
    };
    ratioGoals("map", options.mapGoals, mapRatio);
    ratioGoals("complete", options.completeGoals, completeRatio);
    for (const StartupOptions::Goal& goal : options.rssGoals) {
        const auto found = medianRssDelta.find(goal.program);
        if (found == medianRssDelta.end() || found->second.count == 0) {
            std::printf("  VmRSS    <= %-12s + %s MiB  no pairs\n", goal.program.c_str(),
                        fixed(goal.limit, 1).c_str());
            continue;
        }
        // Memory goals are judged by the median difference alone; no interval is computed for
        // them.
        std::printf("  VmRSS    <= %-12s + %s MiB  %+.2f MiB   %s\n", goal.program.c_str(),
                    fixed(goal.limit, 1).c_str(), found->second.median,
                    found->second.median <= goal.limit ? "met" : "MISSED");
    }
    return failures == 0 ? 0 : 1;
}

} // namespace quorvane::bench
