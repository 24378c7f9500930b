/*
 * Reduces series of measurements to the figures the benchmark prints and decides by. summarise
 * sorts plain samples and reads off quantiles, while ratioInterval puts a 95 % interval around the
 * median and the geometric mean of paired ratios. The describe overloads turn either result into
 * text through fixed. Empty series are handled before any element is read, so the helpers may
 * assume at least one value.
 */
#include "stats.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace quorvane::bench {
namespace {

// Linear interpolation between the closest ranks of the sorted samples.
double quantile(const std::vector<double>& sorted, double q) {
    // For 10, 20, 30, 40 and q 0.25 the position is 0.75, three quarters of the way from 10 to 20,
    // which gives 17.5. Capping `above` keeps q = 1 inside the vector.
    const double pos = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(pos));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double frac = pos - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * frac;
}

// Reorders its argument and needs at least one value. It avoids a full sort because the bootstrap
// calls it thousands of times.
double medianOf(std::vector<double>& values) {
    const std::size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half),
                     values.end());
    const double upper = values[half];
    if (values.size() % 2 == 1) {
        return upper;
    }
    // After nth_element everything before `half` is no larger than `upper`, so the largest of that
    // part is the other middle value: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
    return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half)) +
            upper) /
           2.0;
}

// Student's t for a two-sided 95 % interval with `df` degrees of freedom: the normal quantile
// corrected by the Cornish-Fisher series (within 0.3 % of the tables from 3 degrees up).
double t975(double df) {
    constexpr double z = 1.959963984540054;
    const double z3 = z * z * z;
    const double z5 = z3 * z * z;
    const double z7 = z5 * z * z;
    return z + (z3 + z) / (4 * df) + (5 * z5 + 16 * z3 + 3 * z) / (96 * df * df) +
           (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * df * df * df);
}

constexpr int kResamples = 4000;

} // namespace

// Takes the longer side, as the interval need not be symmetric: median 1.00 with 0.98-1.03 gives
// 0.03. Infinity compares as wider than any finite precision.
double RatioInterval::halfWidth() const {
    if (count < 3 || median <= 0) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(medianHigh / median - 1.0, 1.0 - medianLow / median);
}

RatioInterval ratioInterval(const std::vector<double>& ratios) {
    RatioInterval r;
    r.count = ratios.size();
    if (ratios.empty()) {
        return r;
    }
    // A copy, because medianOf reorders it and the resampling below overwrites it, while the draws
    // must come from the untouched ratios.
    std::vector<double> work = ratios;
    r.median = medianOf(work);
    r.medianLow = r.medianHigh = r.median;
    double sum = 0;
    for (double x : ratios) {
        // Ratios must be above zero. Averaging logarithms treats 0.5 and 2 as equal and opposite,
        // giving 1 where a plain mean would give 1.25.
        sum += std::log(x);
    }
    const double n = static_cast<double>(ratios.size());
    const double mean = sum / n;
    r.geoMean = r.geoLow = r.geoHigh = std::exp(mean);
    if (ratios.size() < 3) {
        return r;
    }

    double squares = 0;
    for (double x : ratios) {
        squares += (std::log(x) - mean) * (std::log(x) - mean);
    }
    // The sample variance divided by n is the variance of the mean. The interval is built on the
    // logarithms and converted back, so it is lopsided around geoMean.
    const double spread = t975(n - 1) * std::sqrt(squares / (n - 1) / n);
    r.geoLow = std::exp(mean - spread);
    r.geoHigh = std::exp(mean + spread);

    std::mt19937_64 random(20261225);
    std::uniform_int_distribution<std::size_t> pick(0, ratios.size() - 1);
    std::vector<double> medians;
    medians.reserve(kResamples);
    for (int i = 0; i < kResamples; ++i) {
        // Each resample has as many ratios as the original, drawn with repetition.
        for (double& x : work) {
            x = ratios[pick(random)];
        }
        medians.push_back(medianOf(work));
    }
    std::sort(medians.begin(), medians.end());
    // Of the 4000 sorted medians, indices 99 and 3899 are the bounds, cutting about 2.5 % off each
    // end.
    r.medianLow = medians[static_cast<std::size_t>(0.025 * (kResamples - 1))];
    r.medianHigh = medians[static_cast<std::size_t>(0.975 * (kResamples - 1))];
    return r;
}

std::string describe(const RatioInterval& r) {
    if (r.count == 0) {
        return "-";
    }
    return fixed(r.median, 3) + " x [" + fixed(r.medianLow, 3) + "-" + fixed(r.medianHigh, 3) +
           "], geo-mean " + fixed(r.geoMean, 3) + " x [" + fixed(r.geoLow, 3) + "-" +
           fixed(r.geoHigh, 3) + "]";
}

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
    // Unlike printf, to_chars ignores the locale, so the decimal separator stays a dot. An
    // infinite value comes out as "inf".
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
