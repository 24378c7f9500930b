/*
 * Runs a program as a child process, ends it again, and reads its memory use from /proc. A Child's
 * constructor forks and executes, its destructor terminates and reaps, and running() polls in
 * between. readMemory works from a pid alone, parsing two /proc files with the local helpers slurp
 * and field.
 */
#include "launch.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace quorvane::bench {

Child::Child(const std::vector<std::string>& command, const std::string& log) {
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        // execvp wants pointers to non-const char; they point into the strings of command, which
        // outlive the call.
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // Opened before the clock starts: the log is ours, not the program's.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        if (out >= 0) {
            // The copies made by dup2 do not inherit O_CLOEXEC, so they stay open across the exec
            // while out itself is closed by it.
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers
        // copied from the parent, which would otherwise run or be written twice.
        _exit(127);
    }
    if (out >= 0) {
        close(out);
    }
}

Child::~Child() {
    if (pid_ <= 0) {
        return;
    }
    // A program that does not end on SIGTERM within two seconds is killed.
    kill(pid_, SIGTERM);
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(2);
    int status = 0;
    // Zero means still running. The pid (just reaped) or -1 (already reaped by running()) ends the
    // loop.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > giveUp) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Once the child has ended, the call that finds this out also reaps it.
bool Child::running() {
    int status = 0;
    return waitpid(pid_, &status, WNOHANG) == 0;
}

namespace {

// The number after "Name:" in a /proc file of "Name:   1234 kB" lines, or 0.
long field(const std::string& text, std::string_view name) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string_view view = line;
        // The colon must follow directly, so "Pss" does not match a "Pss_Anon:" line.
        if (view.size() > name.size() && view.substr(0, name.size()) == name &&
            view[name.size()] == ':') {
            std::size_t pos = name.size() + 1;
            while (pos < view.size() && (view[pos] == ' ' || view[pos] == '\t')) {
                ++pos;
            }
            long value = 0;
            std::from_chars(view.data() + pos, view.data() + view.size(), value);
            return value;
        }
    }
    return 0;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

std::optional<Memory> readMemory(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/";
    const std::string status = slurp(dir + "status");
    const std::string rollup = slurp(dir + "smaps_rollup");
    // A file that cannot be opened reads as empty, so a process that has gone gives no result
    // rather than zeros.
    if (status.empty() || rollup.empty()) {
        return std::nullopt;
    }
    Memory m;
    m.rss = field(status, "VmRSS");
    m.anon = field(status, "RssAnon");
    m.file = field(status, "RssFile");
    m.shmem = field(status, "RssShmem");
    m.pss = field(rollup, "Pss");
    m.uss = field(rollup, "Private_Clean") + field(rollup, "Private_Dirty");
    return m;
}

std::vector<std::string> splitCommand(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; in >> part;) {
        parts.push_back(part);
    }
    return parts;
}

} // namespace quorvane::bench
