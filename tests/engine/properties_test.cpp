// Properties of the number texts over many doubles: random bit patterns (which reach subnormals
// and every exponent), and the extremes.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "display_text.hpp"
#include "number_text.hpp"

namespace quorvane {
namespace {

std::vector<double> sampleDoubles() {
    // clang-format off
    std::vector<double> values = {
        0.0, -0.0, 1.0, -1.0, 0.1, 1e15, 1e-5, 999999999999999.5,
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::nextafter(std::numeric_limits<double>::max(), 0.0),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(), 2.4703282292062328e-324,
    };
    // clang-format on
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 200000; ++i) {
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) {
            values.push_back(d);
        }
    }
    std::uniform_real_distribution<double> ordinary(-1e6, 1e6);
    for (int i = 0; i < 50000; ++i) {
        values.push_back(ordinary(random));
    }
    return values;
}

TEST(NumberTextProperties, EveryFormattedTextFitsAndReadsBackAsOneDouble) {
    for (const double d : sampleDoubles()) {
        const std::string text = FormatNumber(d);
        ASSERT_LE(text.size(), DisplayText::kMaxLength) << d;
        ASSERT_EQ(IsNumericText(text), Boolean::True) << text;
        const double parsed = ParseNumber(text);
        const double leading = LeadingValue(text);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(parsed), std::bit_cast<std::uint64_t>(leading))
            << text;
        // The text shows the value to 15 significant digits; a subnormal has fewer bits.
        if (std::fabs(d) >= std::numeric_limits<double>::min()) {
            ASSERT_LE(std::fabs(parsed - d), std::fabs(d) * 5.2e-15) << text;
            // Normalising a formatted display leaves it as it is.
            ASSERT_EQ(FormatNumber(parsed), text) << d;
        }
    }
}

} // namespace
} // namespace quorvane
