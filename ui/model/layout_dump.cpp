// Prints the window's layout table as JSON (layoutJson), for the window tests
// (tests/e2e/window_layout.py), which read the table through this program instead of parsing the
// C++.
//
//     quorvane-layout-dump [FILE]
//
// writes to FILE, or to standard output without one; the exit status is 1 when writing fails.
#include <cstdio>

#include "layout_json.hpp"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: quorvane-layout-dump [FILE]\n", stderr);
        return 2;
    }
    std::FILE* out = argc == 2 ? std::fopen(argv[1], "wb") : stdout;
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    return quorvane::ui::model::writeAndClose(out, quorvane::ui::model::layoutJson()) ? 0 : 1;
}
