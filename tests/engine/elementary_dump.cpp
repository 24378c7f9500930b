// Prints the bits of Sine, Cosine, Tangent, ArcTangent and Power for a stream of arguments that
// depends only on its seed (std::mt19937_64 is the same generator everywhere), one line per
// argument, so the outputs of two platforms' builds can be compared line by line:
//
//   quorvane-elementary-dump COUNT [SEED]
//
// x is any finite double (uniform in its bits); for b^y, b lies between 2^-30 and 2^31 and y
// between 2^-10 and 2^10 in magnitude, so that most powers lie in range; every eighth base is
// negative, with y cut to a whole number.

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "runtime.hpp"

namespace {

std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

std::uint64_t powerBits(double x, double y) {
    try {
        return bits(quorvane::Power(x, y));
    } catch (...) {
        return 0xfff8000000000000U; // the engine fails there: one mark for every failure
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COUNT [SEED]\n", argv[0]);
        return 2;
    }
    const std::uint64_t count = std::strtoull(argv[1], nullptr, 10);
    std::mt19937_64 g(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 19);
    const auto scaled = [](std::uint64_t r, std::uint64_t lowestField, std::uint64_t fields) {
        const std::uint64_t field = lowestField + (r >> 53) % fields;
        return std::bit_cast<double>((r & 0x800fffffffffffffU) | (field << 52));
    };
    for (std::uint64_t i = 0; i < count;) {
        const double x = std::bit_cast<double>(g());
        double b = std::fabs(scaled(g(), 1023 - 30, 62));
        double y = scaled(g(), 1023 - 10, 21);
        if (!std::isfinite(x)) {
            continue;
        }
        if (i % 8 == 7) {
            b = -b;
            y = std::trunc(y);
        }
        ++i;
        std::printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64
                    " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n",
                    bits(x), bits(quorvane::Sine(x)), bits(quorvane::Cosine(x)),
                    bits(quorvane::Tangent(x)), bits(quorvane::ArcTangent(x)), bits(b), bits(y),
                    powerBits(b, y));
    }
    return 0;
}
