#pragma once

#include <string>
#include <vector>

#include "x_session.hpp"

namespace quorvane::bench {

struct ResponseOptions {
    std::string display;
    int rounds = 20;
    std::string logDir = ".";
    std::vector<std::string> command; // the calculator
    double goalMs = 0;                // every press, the first ones too, within this; 0: none
};

// Clicks the calculator's buttons through XTEST and times each press until the display's area
// of the screen is next drawn.
int runResponse(const ResponseOptions& options);

} // namespace quorvane::bench
