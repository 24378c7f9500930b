#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "x_session.hpp"

namespace quorvane::bench {

// A program under test, run as a child of the benchmark with the benchmark's own environment.
class Child {
public:
    // Forks and executes `command` (program and arguments), its output appended to `log`.
    // started() is read just before the fork, so the exec and the dynamic loader are timed too.
    Child(const std::vector<std::string>& command, const std::string& log);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const noexcept { return pid_; }
    Clock::time_point started() const noexcept { return started_; }
    bool running();

private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};

// What the kernel says the process holds in memory, in KiB.
struct Memory {
    long rss = 0;   // VmRSS: every page mapped in, shared ones whole
    long pss = 0;   // Pss: shared pages divided among the processes that map them
    long uss = 0;   // Private_Clean + Private_Dirty: what ending the process would free
    long anon = 0;  // RssAnon: heap, stacks and other anonymous memory
    long file = 0;  // RssFile: mapped files (libraries, fonts, caches)
    long shmem = 0; // RssShmem: shared memory (the X shared-memory image of the window)
};

std::optional<Memory> readMemory(pid_t pid);

// Splits "program arg arg" at spaces; no quoting.
std::vector<std::string> splitCommand(const std::string& text);

} // namespace quorvane::bench
