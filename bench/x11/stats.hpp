#pragma once

#include <string>
#include <vector>

namespace quorvane::bench {

// The summary of one series of samples. Noisy machines are judged by the median and the spread
// around it, never by the mean.
struct Summary {
    std::size_t count = 0;
    double min = 0;
    double p25 = 0;
    double median = 0;
    double p75 = 0;
    double max = 0;
};

Summary summarise(std::vector<double> samples);

// "12.3" with one decimal, or "-" for a series with no samples.
std::string fixed(double value, int decimals = 1);

// "median 12.3 (IQR 11.9-12.8, min 11.2, max 15.0)"
std::string describe(const Summary& s, int decimals = 1);

} // namespace quorvane::bench
