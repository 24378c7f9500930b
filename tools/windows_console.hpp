#pragma once

// Windows only: a console's text as UTF-8 while quorvane-keys runs. A console works in its own
// code pages (the OEM one, 437 or 850), where "ｘ" typed arrives as "x" and a message's "ｘ"
// appears as three stray characters; so a console is read and written in UTF-16, which needs no
// code page and reads the same on every Windows from 7 on (whose console, switched to UTF-8,
// would count bytes as characters and write the rest of a message twice). Pipes and files take
// the bytes as they are.

#include <cstddef>

namespace quorvane::tools {

// read(2) for the C runtime's descriptor `fd`. A console is read as what was typed, in UTF-16
// (no code page can carry every character, and Windows 10's console hands UTF-8 over with each
// character beyond ASCII as a zero byte), and handed over as UTF-8; Ctrl+Z at the start of a
// line ends the input, as everywhere on Windows. Anything else is read as it is.
// Answers as read(2): the bytes read, 0 at the end, -1 with errno set.
long readInput(int fd, char* data, std::size_t size);

// write(2) for the C runtime's descriptor `fd`. A pipe whose reader has gone answers EPIPE, as
// everywhere else: the C runtime would call it EINVAL ("Invalid argument"), from Windows'
// ERROR_NO_DATA (Wine's ERROR_PIPE_NOT_CONNECTED).
// A console is written as UTF-16 (the bytes given are UTF-8 and end on a character: a message,
// or the ASCII of the displays), and the code page is left alone.
long writeOutput(int fd, const char* data, std::size_t size);

} // namespace quorvane::tools
