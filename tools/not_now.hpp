#pragma once

// When a read or a write that did not go through means "not now" rather than an error: a parent
// may hand quorvane-keys a standard input or output set non-blocking, and a pipe in Windows'
// no-wait mode takes nothing instead of failing. The caller then waits for room (or data) and
// tries again; a message to standard error is not lost to it either.

#include <cerrno>

namespace quorvane::tools {

enum class Waiting { toWrite, toRead };

// Windows' no-wait pipes answer a write they cannot take with 0 bytes written; elsewhere 0 bytes
// written means nothing could be (and EAGAIN says "not now").
#ifdef _WIN32
inline constexpr bool kNothingWrittenIsNotNow = true;
#else
inline constexpr bool kNothingWrittenIsNotNow = false;
#endif

// `result` and `error` as read(2) or write(2) left them.
constexpr bool isNotNow(Waiting waiting, long result, int error,
                        bool nothingWrittenIsNotNow = kNothingWrittenIsNotNow) noexcept {
    if (result < 0) {
        return error == EAGAIN || error == EWOULDBLOCK;
    }
    return nothingWrittenIsNotNow && waiting == Waiting::toWrite && result == 0;
}

} // namespace quorvane::tools
