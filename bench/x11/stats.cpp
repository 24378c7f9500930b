#include "stats.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvane::bench {
namespace {

// Linear interpolation between the closest ranks of the sorted samples.
double quantile(const std::vector<double>& sorted, double q) {
    const double pos = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(pos));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double frac = pos - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * frac;
}

} // namespace

Summary summarise(std::vector<double> samples) {
    Summary s;
    s.count = samples.size();
    if (samples.empty()) {
        return s;
    }
    std::sort(samples.begin(), samples.end());
    s.min = samples.front();
    s.max = samples.back();
    s.p25 = quantile(samples, 0.25);
    s.median = quantile(samples, 0.5);
    s.p75 = quantile(samples, 0.75);
    return s;
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string describe(const Summary& s, int decimals) {
    if (s.count == 0) {
        return "-";
    }
    return "median " + fixed(s.median, decimals) + " (IQR " + fixed(s.p25, decimals) + "-" +
           fixed(s.p75, decimals) + ", min " + fixed(s.min, decimals) + ", max " +
           fixed(s.max, decimals) + ")";
}

} // namespace quorvane::bench
