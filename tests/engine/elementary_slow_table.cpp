// Writes elementary_slow_cases.inc: for each argument of elementary_arguments.hpp, the double
// nearest the exact value (GNU MPFR), and whether the engine's fast level refuses to decide
// it, so that the Windows build, which has no MPFR, checks its wide levels against the same
// bits. Of the arguments near a midpoint only those the fast level refuses are kept: there the
// product itself takes the wide level.
//
//   quorvane-elementary-slow-table > tests/engine/elementary_slow_cases.inc
//
// The test engine.elementary_slow_cases checks that the committed file is what this writes.

#include <mpfr.h>

#include <cmath>
#include <cstdio>

#include "elementary/levels.hpp"
#include "elementary_arguments.hpp"
#include "exact.hpp"
#include "runtime.hpp"

namespace {

using quorvane::arguments::Argument;
using quorvane::elementary::Function;
using quorvane::elementary::Level;

// The double nearest f(x) (x^y), as MPFR rounds it.
double nearest(const Argument& a) {
    quorvane::exact::Real x(64), y(64), r(2400);
    mpfr_set_d(x.get(), a.x, MPFR_RNDN);
    mpfr_set_d(y.get(), a.y, MPFR_RNDN);
    switch (a.f) {
    case Function::Sine:
        mpfr_sin(r.get(), x.get(), MPFR_RNDN);
        break;
    case Function::Cosine:
        mpfr_cos(r.get(), x.get(), MPFR_RNDN);
        break;
    case Function::Tangent:
        mpfr_tan(r.get(), x.get(), MPFR_RNDN);
        break;
    case Function::ArcTangent:
        mpfr_atan(r.get(), x.get(), MPFR_RNDN);
        break;
    case Function::Power:
        mpfr_pow(r.get(), x.get(), y.get(), MPFR_RNDN);
        break;
    }
    return quorvane::exact::nearestDouble(r.get());
}

bool fastRefuses(const Argument& a) {
    return !approximate(a.f, a.x, a.y, Level::Fast).rounded.has_value();
}

constexpr const char* kNames[] = {"Sine", "Cosine", "Tangent", "ArcTangent", "Power"};

} // namespace

int main() {
    std::printf(
        "// Written by quorvane-elementary-slow-table (tests/engine/elementary_slow_table.cpp)"
        " from GNU\n// MPFR; do not edit by hand. {function, x, y, the double nearest"
        " the exact value, whether\n// the fast level refuses to decide it}\n");
    std::printf("// clang-format off\n");
    const auto print = [](const Argument& a, double want, bool refuses) {
        std::printf("{F::%s, %a, %a, %a, %s},\n", kNames[static_cast<int>(a.f)], a.x, a.y, want,
                    refuses ? "true" : "false");
    };
    for (const Argument& a : quorvane::arguments::levelArguments(2027, 20)) {
        const double want = nearest(a);
        if (!std::isfinite(want)) {
            continue; // beyond the range: the engine fails there, no level runs
        }
        print(a, want, fastRefuses(a));
    }
    for (const Argument& a : quorvane::arguments::nearMidpoints()) {
        if (fastRefuses(a)) {
            print(a, nearest(a), true);
        }
    }
    std::printf("// clang-format on\n");
    mpfr_free_cache();
    return 0;
}
