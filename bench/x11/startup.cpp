#include "startup.hpp"

#include <cstdio>
#include <fstream>
#include <map>

#include "stats.hpp"

namespace quorvane::bench {
namespace {

double since(Clock::time_point start, Clock::time_point at) { return Ms(at - start).count(); }

Clock::duration span(Ms ms) { return std::chrono::duration_cast<Clock::duration>(ms); }

struct Run {
    Shown shown;
    Memory memory;
};

Run startOnce(XSession& x, const Program& program, const StartupOptions& options) {
    // Whatever the previous program left behind (its windows going away) is over first.
    x.drain(Ms(50), Ms(2000));
    Run run;
    Child child(program.command, options.logDir + "/" + program.name + ".log");
    run.shown = waitUntilShown(x, child, options.quiet, Ms(10000));
    if (run.shown.ok) {
        if (auto memory = readMemory(child.pid())) {
            run.memory = *memory;
        }
    }
    return run;
}

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

} // namespace

Shown waitUntilShown(XSession& x, Child& child, Ms quiet, Ms timeout) {
    Shown shown;
    std::map<xcb_window_t, Rect> topLevels;
    const Clock::time_point start = child.started();
    const Clock::time_point giveUp = start + span(timeout);
    Clock::time_point lastPaint{};
    for (;;) {
        Clock::time_point deadline = giveUp;
        if (shown.firstPaint > 0) {
            deadline = std::min(giveUp, lastPaint + span(quiet));
        }
        const auto event = x.next(deadline);
        if (!event) {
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
            if (event->kind == XEvent::Kind::Create || topLevels.count(event->window) != 0) {
                topLevels[event->window] = event->rect;
            }
            if (event->window == shown.window) {
                shown.rect = event->rect;
            }
            break;
        case XEvent::Kind::Map:
            if (shown.window == XCB_WINDOW_NONE && !event->overrideRedirect &&
                topLevels.count(event->window) != 0) {
                shown.window = event->window;
                shown.rect = topLevels[event->window];
                shown.mapped = since(start, event->at);
            }
            break;
        case XEvent::Kind::Damage:
            if (shown.window != XCB_WINDOW_NONE && event->rect.intersects(shown.rect)) {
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
        if (shown.window == XCB_WINDOW_NONE && !child.running()) {
            shown.failure = "the program ended before it showed a window";
            return shown;
        }
    }
}

int runStartup(const StartupOptions& options) {
    XSession x(options.display);
    const std::size_t n = options.programs.size();
    std::vector<std::vector<Run>> runs(n); // per program, the runs that succeeded
    std::vector<std::vector<Run>> rounds;  // per round, every program's run

    for (int w = 0; w < options.warmup; ++w) {
        for (const Program& program : options.programs) {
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
                "programs alternate in each round, after %d warm-up round(s).\n\n",
                options.warmup);
    std::printf("%5s", "round");
    for (const Program& p : options.programs) {
        std::printf("  %24s", p.name.c_str());
    }
    for (std::size_t i = 1; i < n; ++i) {
        std::printf("  %s/%s", options.programs[0].name.c_str(), options.programs[i].name.c_str());
    }
    std::printf("\n");

    int failures = 0;
    for (int round = 1; round <= options.runs; ++round) {
        std::vector<Run> thisRound;
        for (const Program& program : options.programs) {
            thisRound.push_back(startOnce(x, program, options));
        }
        std::printf("%5d", round);
        for (std::size_t i = 0; i < n; ++i) {
            const Run& r = thisRound[i];
            if (!r.shown.ok) {
                ++failures;
                std::printf("  %24s", ("FAILED: " + r.shown.failure).c_str());
                continue;
            }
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
            if (thisRound[0].shown.ok && thisRound[i].shown.ok) {
                std::printf(
                    "  %*s",
                    static_cast<int>(options.programs[0].name.size() + 1 +
                                     options.programs[i].name.size()),
                    fixed(thisRound[0].shown.mapped / thisRound[i].shown.mapped, 3).c_str());
            }
        }
        std::printf("\n");
        std::fflush(stdout);
        rounds.push_back(std::move(thisRound));
    }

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
    std::map<std::string, Summary> medianMapRatio;
    std::map<std::string, Summary> medianCompleteRatio;
    std::map<std::string, Summary> medianRssDelta;
    std::printf("\nPer-round ratios of %s to each other program (median, min-max)\n", ours.c_str());
    for (std::size_t i = 1; i < n; ++i) {
        std::vector<double> mapRatio;
        std::vector<double> paintRatio;
        std::vector<double> rssDelta;
        for (const std::vector<Run>& round : rounds) {
            const Run& a = round[0];
            const Run& b = round[i];
            if (!a.shown.ok || !b.shown.ok) {
                continue;
            }
            mapRatio.push_back(a.shown.mapped / b.shown.mapped);
            paintRatio.push_back(a.shown.painted / b.shown.painted);
            rssDelta.push_back(mib(a.memory.rss - b.memory.rss));
        }
        const Summary m = summarise(mapRatio);
        const Summary p = summarise(paintRatio);
        const Summary d = summarise(rssDelta);
        std::printf("  vs %-16s map %s x (%s-%s), complete %s x (%s-%s), VmRSS %+.2f MiB\n",
                    options.programs[i].name.c_str(), fixed(m.median, 3).c_str(),
                    fixed(m.min, 3).c_str(), fixed(m.max, 3).c_str(), fixed(p.median, 3).c_str(),
                    fixed(p.min, 3).c_str(), fixed(p.max, 3).c_str(), d.median);
        medianMapRatio[options.programs[i].name] = m;
        medianCompleteRatio[options.programs[i].name] = p;
        medianRssDelta[options.programs[i].name] = d;
    }

    if (!options.mapGoals.empty() || !options.completeGoals.empty() || !options.rssGoals.empty()) {
        std::printf("\nGoals\n");
    }
    const auto ratioGoals = [](const char* what, const std::vector<StartupOptions::Goal>& goals,
                               const std::map<std::string, Summary>& ratios) {
        for (const StartupOptions::Goal& goal : goals) {
            const auto found = ratios.find(goal.program);
            if (found == ratios.end() || found->second.count == 0) {
                std::printf("  %-8s <= %s x %-12s  no pairs\n", what, fixed(goal.limit, 2).c_str(),
                            goal.program.c_str());
                continue;
            }
            std::printf("  %-8s <= %s x %-12s  %s x   %s\n", what, fixed(goal.limit, 2).c_str(),
                        goal.program.c_str(), fixed(found->second.median, 3).c_str(),
                        found->second.median <= goal.limit ? "met" : "MISSED");
        }
    };
    ratioGoals("map", options.mapGoals, medianMapRatio);
    ratioGoals("complete", options.completeGoals, medianCompleteRatio);
    for (const StartupOptions::Goal& goal : options.rssGoals) {
        const auto found = medianRssDelta.find(goal.program);
        if (found == medianRssDelta.end() || found->second.count == 0) {
            std::printf("  VmRSS    <= %-12s + %s MiB  no pairs\n", goal.program.c_str(),
                        fixed(goal.limit, 1).c_str());
            continue;
        }
        std::printf("  VmRSS    <= %-12s + %s MiB  %+.2f MiB   %s\n", goal.program.c_str(),
                    fixed(goal.limit, 1).c_str(), found->second.median,
                    found->second.median <= goal.limit ? "met" : "MISSED");
    }
    return failures == 0 ? 0 : 1;
}

} // namespace quorvane::bench
