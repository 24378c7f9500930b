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

// How well a series of paired ratios (ours / theirs, one per round) pins down the ratio, as two
// 95 % intervals: the median's by a percentile bootstrap (the figure the goals are judged by,
// robust to the odd start-up the machine delays), and the geometric mean's by a t-interval on the
// logarithms of the ratios (which assumes no more than that the log-ratios scatter evenly).
struct RatioInterval {
    std::size_t count = 0;
    double median = 0;
    double medianLow = 0;
    double medianHigh = 0;
    double geoMean = 0;
    double geoLow = 0;
    double geoHigh = 0;

    // The half-width of the median's interval relative to the median: 0.02 is "within +-2 %".
    double halfWidth() const;
};

// Fewer than three ratios give no interval: every bound is then the median itself and the
// half-width is infinite. The bootstrap draws from a fixed seed, so a series gives one answer.
RatioInterval ratioInterval(const std::vector<double>& ratios);

// "1.012 x [0.998-1.027], geo-mean 1.010 x [0.999-1.021]"
std::string describe(const RatioInterval& r);

} // namespace quorvane::bench
