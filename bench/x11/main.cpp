// quorvane-xbench: times programs on the benchmark's private X server.
//   quorvane-xbench startup  --display :N [--runs 15] [--warmup 2] [--quiet-ms 200]
//                            [--log-dir DIR] [--table FILE] [--map-goal NAME=RATIO]...
//                            [--complete-goal NAME=RATIO]... [--rss-goal NAME=MIB]...
//                            [--max-runs N] [--precision 0.02] [--precise-for NAME]...
//                            NAME=COMMAND...
//   quorvane-xbench response --display :N [--rounds 20] [--log-dir DIR] [--goal-ms MS] COMMAND...
// The first NAME=COMMAND is the program measured against the others. With --precise-for, rounds
// go on past --runs, up to --max-runs, until the median ratio to each named program is known to
// within +-precision (a 95 % interval).
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "launch.hpp"
#include "response.hpp"
#include "startup.hpp"

namespace {

using namespace quorvane::bench;

// Returns the exit status, so that callers can write "return usage()"; 2 sets a wrong command line
// apart from the 1 of an exception.
int usage() {
    std::fputs("usage: quorvane-xbench startup --display :N [--runs N] [--warmup N] "
               "[--quiet-ms MS] [--log-dir DIR] [--table FILE] [--map-goal NAME=RATIO]... "
               "[--complete-goal NAME=RATIO]... [--rss-goal NAME=MIB]... [--max-runs N] "
               "[--precision FRACTION] [--precise-for NAME]... NAME=COMMAND...\n"
               "       quorvane-xbench response --display :N [--rounds N] [--log-dir DIR] "
               "[--goal-ms MS] COMMAND...\n",
               stderr);
    return 2;
}

// Splits at the first "=": "other=2" gives the program "other" and the limit 2. Without "=" the
// whole text is the program and the limit keeps its default.
StartupOptions::Goal goal(std::string_view text) {
    const std::size_t eq = text.find('=');
    StartupOptions::Goal g;
    g.program = std::string(text.substr(0, eq));
    if (eq != std::string_view::npos) {
        std::from_chars(text.data() + eq + 1, text.data() + text.size(), g.limit);
    }
    return g;
}

// Reads the leading digits and ignores what follows: "12x" gives 12. Text that does not start with
// a number, or one too large for int, gives 0.
int number(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        return usage();
    }
    const std::string_view mode = argv[1];
    // Both sets of options are filled by the one loop, whatever the mode; only the set that
    // belongs to the mode is used afterwards.
    StartupOptions startup;
    ResponseOptions response;
    std::vector<std::string> rest;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that comes last has no value to take, so it matches no branch below and lands
        // in rest. In startup mode a final "--runs" then ends in the usage text, as it holds no
        // "=".
        const bool hasValue = i + 1 < argc;
        if (arg == "--display" && hasValue) {
            // Each branch moves i on to the value, so the loop does not see it again as an
            // argument of its own.
            startup.display = response.display = argv[++i];
        } else if (arg == "--runs" && hasValue) {
            startup.runs = number(argv[++i]);
        } else if (arg == "--max-runs" && hasValue) {
            startup.maxRuns = number(argv[++i]);
        } else if (arg == "--precision" && hasValue) {
            const std::string_view text = argv[++i];
            // Text that is not a number leaves the default precision in place.
            std::from_chars(text.data(), text.data() + text.size(), startup.precision);
        } else if (arg == "--precise-for" && hasValue) {
            startup.preciseFor.emplace_back(argv[++i]);
        } else if (arg == "--warmup" && hasValue) {
            startup.warmup = number(argv[++i]);
        } else if (arg == "--quiet-ms" && hasValue) {
            startup.quiet = Ms(number(argv[++i]));
        } else if (arg == "--rounds" && hasValue) {
            response.rounds = number(argv[++i]);
        } else if (arg == "--log-dir" && hasValue) {
            startup.logDir = response.logDir = argv[++i];
        } else if (arg == "--map-goal" && hasValue) {
            startup.mapGoals.push_back(goal(argv[++i]));
        } else if (arg == "--complete-goal" && hasValue) {
            startup.completeGoals.push_back(goal(argv[++i]));
        } else if (arg == "--rss-goal" && hasValue) {
            startup.rssGoals.push_back(goal(argv[++i]));
        } else if (arg == "--goal-ms" && hasValue) {
            response.goalMs = number(argv[++i]);
        } else if (arg == "--table" && hasValue) {
            startup.table = argv[++i];
        } else {
            // Whatever matched no option is kept in the order given, which decides the program
            // measured against the others and the order of a command's words.
            rest.emplace_back(arg);
        }
    }
    try {
        if (mode == "startup") {
            for (const std::string& named : rest) {
                // Only the first "=" separates, so the command may hold more of them: "a=prog
                // --x=1" gives the name "a" and the words "prog" and "--x=1". The whole pair has
                // to arrive as one argument, quoted in the shell if the command has spaces. An
                // empty name is refused.
                const std::size_t eq = named.find('=');
                if (eq == std::string::npos || eq == 0) {
                    return usage();
                }
                startup.programs.push_back(
                    {named.substr(0, eq), splitCommand(named.substr(eq + 1))});
            }
            if (startup.programs.empty()) {
                return usage();
            }
            return runStartup(startup);
        }
        if (mode == "response" && !rest.empty()) {
            // The words are taken as the shell passed them, without splitCommand, so an argument
            // containing spaces stays whole here, unlike in startup mode.
            response.command = rest;
            return runResponse(response);
        }
    } catch (const std::exception& e) {
        // Exceptions from the run, such as a Child that could not fork, end here as one line and
        // status 1.
        std::fprintf(stderr, "quorvane-xbench: %s\n", e.what());
        return 1;
    }
    // Reached for an unknown mode and for response without a command.
    return usage();
}
