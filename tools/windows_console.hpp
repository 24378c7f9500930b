#pragma once

// Windows only: a console's text in UTF-8 while quorvane-keys runs. A console reads what is typed
// and shows what is written in its own code pages (the OEM one, 437 or 850), where "ｘ" typed
// arrives as "x" and a message's "ｘ" appears as three stray characters; pipes and files take
// the bytes as they are and need nothing.

namespace quorvane::tools {

// Switches the console of standard input, output or error (whichever is one) to UTF-8, and back
// to the code pages it had when this object ends, so the shell that started the program keeps
// its own.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    unsigned inputPage_ = 0;  // 0: left alone
    unsigned outputPage_ = 0; // 0: left alone
};

} // namespace quorvane::tools
