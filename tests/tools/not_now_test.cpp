// What a read or write that did not go through means: "not now" (wait and try again) or an
// error that ends the run, on Linux and on Windows, whose no-wait pipes take nothing instead of
// failing.

#include <gtest/gtest.h>

#include <cerrno>

#include "not_now.hpp"

namespace {

using quorvane::tools::isNotNow;
using quorvane::tools::Waiting;

struct Case {
    Waiting waiting;
    long result;
    int error;
    bool windows; // a 0-byte write is a no-wait pipe's "not now"
    bool notNow;
};

constexpr Case kCases[] = {
    {Waiting::toWrite, -1, EAGAIN, false, true}, // a full non-blocking pipe
    {Waiting::toWrite, -1, EWOULDBLOCK, false, true},
    {Waiting::toRead, -1, EAGAIN, false, true},  // an empty non-blocking pipe
    {Waiting::toWrite, -1, EPIPE, false, false}, // the reader has gone
    {Waiting::toWrite, -1, ENOSPC, false, false},
    {Waiting::toRead, -1, EISDIR, false, false},
    {Waiting::toWrite, 0, 0, false, false}, // nothing written, not "not now" on Linux
    {Waiting::toWrite, 0, 0, true, true},   // a no-wait pipe that took nothing
    {Waiting::toRead, 0, 0, true, false},   // the end of the input, on Windows too
    {Waiting::toWrite, -1, EAGAIN, true, true},
    {Waiting::toWrite, -1, EPIPE, true, false},
    {Waiting::toWrite, 5, 0, true, false}, // written: nothing to wait for
};

TEST(NotNow, TellsWaitingFromFailing) {
    for (const Case& c : kCases) {
        EXPECT_EQ(isNotNow(c.waiting, c.result, c.error, c.windows), c.notNow)
            << (c.waiting == Waiting::toWrite ? "write" : "read") << " answering " << c.result
            << " with errno " << c.error << (c.windows ? " on Windows" : "");
    }
}

} // namespace
