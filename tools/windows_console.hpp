#pragma once

// Windows only: a console's text as UTF-8 while quorvane-keys runs. A console works in its own
// code pages (the OEM one, 437 or 850), where "ｘ" typed arrives as "x" and a message's "ｘ"
// appears as three stray characters; pipes and files take the bytes as they are and need
// nothing.

#include <cstddef>

namespace quorvane::tools {

// Switches the console of standard output or error (whichever is one) to UTF-8, and back to the
// code page it had when this object ends, so that the shell that started the program keeps its
// own. Windows 7 counts UTF-8 console output in characters rather than bytes, so the rest of a
// message would be written twice: there the console keeps its code page.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    unsigned outputPage_ = 0; // 0: left alone
};

// read(2) for the C runtime's descriptor `fd`. A console is read as what was typed, in UTF-16
// (no code page can carry every character, and Windows 10's console hands UTF-8 over with each
// character beyond ASCII as a zero byte), and handed over as UTF-8; Ctrl+Z at the start of a
// line ends the input, as everywhere on Windows. Anything else is read as it is.
// Answers as read(2): the bytes read, 0 at the end, -1 with errno set.
long readInput(int fd, char* data, std::size_t size);

// write(2) for the C runtime's descriptor `fd`. A pipe whose reader has gone answers EPIPE, as
// everywhere else: the C runtime would call it EINVAL ("Invalid argument"), from Windows'
// ERROR_NO_DATA (Wine's ERROR_PIPE_NOT_CONNECTED).
long writeOutput(int fd, const char* data, std::size_t size);

} // namespace quorvane::tools
