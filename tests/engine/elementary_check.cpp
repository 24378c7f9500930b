// The engine's Sine, Cosine, Tangent, ArcTangent and Power against GNU MPFR, which rounds each
// exact value once to 53 bits, to nearest, ties to even, and here with the double's subnormals.
// Any difference in any bit (the sign of a zero included) is a mismatch.
//
//   quorvane-elementary-check [--count N] [--seed S] [--threads T]
//
// runs N random arguments per function (uniform in the exponent, both signs, subnormals) and
// the fixed families: whole degrees from -3600 to 3600 and half degrees up to 100,000 through
// the engine's own conversion, arguments near multiples of pi/2, the extreme doubles, and x^y near
// overflow and underflow, with negative bases and whole exponents, and at exact powers and the
// midpoints between doubles. It prints the first mismatches and a count per family, and exits
// with status 1 when there is any.

#include <mpfr.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime.hpp"

namespace {

using quorvane::ArcTangent;
using quorvane::Cosine;
using quorvane::Sine;
using quorvane::Tangent;

// Power without the engine's failure: the value MPFR gives there (infinite or NaN) instead.
double PowerValue(double x, double y) {
    try {
        return quorvane::Power(x, y);
    } catch (...) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// MPFR with one variable per thread and the double's exponent range.
struct Mpfr {
    mpfr_t a, b, r;
    Mpfr() {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        mpfr_inits2(53, a, b, r, static_cast<mpfr_ptr>(nullptr));
    }
    ~Mpfr() {
        mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
        mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); // the thread's constants (pi, log 2 ...)
    }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;

    double unary(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
        mpfr_set_d(a, x, MPFR_RNDN);
        const int t = f(r, a, MPFR_RNDN);
        mpfr_subnormalize(r, t, MPFR_RNDN);
        return mpfr_get_d(r, MPFR_RNDN);
    }
    double pow(double x, double y) {
        mpfr_set_d(a, x, MPFR_RNDN);
        mpfr_set_d(b, y, MPFR_RNDN);
        const int t = mpfr_pow(r, a, b, MPFR_RNDN);
        mpfr_subnormalize(r, t, MPFR_RNDN);
        return mpfr_get_d(r, MPFR_RNDN);
    }
};

enum class Function { Sine, Cosine, Tangent, ArcTangent, Power };
constexpr const char* kNames[] = {"Sine", "Cosine", "Tangent", "ArcTangent", "Power"};

struct Tally {
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> mismatches{0};
};

std::mutex printLock;

bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

// Checks one argument (y only for Power); prints the first few mismatches.
void check(Mpfr& m, Tally& tally, Function f, double x, double y = 0.0) {
    double got = 0, want = 0;
    switch (f) {
    case Function::Sine:
        got = Sine(x), want = m.unary(mpfr_sin, x);
        break;
    case Function::Cosine:
        got = Cosine(x), want = m.unary(mpfr_cos, x);
        break;
    case Function::Tangent:
        got = Tangent(x), want = m.unary(mpfr_tan, x);
        break;
    case Function::ArcTangent:
        got = ArcTangent(x), want = m.unary(mpfr_atan, x);
        break;
    case Function::Power:
        got = PowerValue(x, y), want = m.pow(x, y);
        if (!std::isfinite(want)) {
            want = std::numeric_limits<double>::quiet_NaN(); // the engine fails there
        }
        break;
    }
    tally.checked.fetch_add(1, std::memory_order_relaxed);
    if (!same(got, want)) {
        if (tally.mismatches.fetch_add(1) < 10) {
            const std::lock_guard<std::mutex> hold(printLock);
            std::printf("MISMATCH %s(%a", kNames[static_cast<int>(f)], x);
            if (f == Function::Power) {
                std::printf(", %a", y);
            }
            std::printf("): engine %.17g (%a), exact rounding %.17g (%a)\n", got, got, want, want);
        }
    }
}

// A double uniform in its exponent field (subnormals and both signs included), finite.
double anyDouble(std::mt19937_64& g) {
    for (;;) {
        const double d = std::bit_cast<double>(g());
        if (std::isfinite(d)) {
            return d;
        }
    }
}

// An exponent y for x such that x^y is mostly in range (|y log2 x| up to about 1100), or any.
double exponentFor(std::mt19937_64& g, double x) {
    const std::uint64_t pick = g() % 8;
    if (pick == 0) {
        return anyDouble(g);
    }
    if (pick == 1) { // a whole number, small or large
        return std::trunc(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(g),
                                     static_cast<int>(g() % 12)));
    }
    const double target = std::uniform_real_distribution<double>(-1100, 1100)(g);
    const double lg = std::log2(std::fabs(x));
    return lg == 0 ? target : target / lg;
}

// Runs `body(thread index, thread count, mpfr)` on `threads` threads.
void parallel(int threads, const std::function<void(int, int, Mpfr&)>& body) {
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            Mpfr m;
            body(t, threads, m);
        });
    }
    for (auto& th : pool) {
        th.join();
    }
}

struct Family {
    std::string name;
    Tally tally;
};

} // namespace

int main(int argc, char** argv) {
    std::uint64_t count = 1000000;
    std::uint64_t seed = 19;
    int threads = static_cast<int>(std::min(4U, std::max(1U, std::thread::hardware_concurrency())));
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--count") == 0) {
            count = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--threads") == 0) {
            threads = std::max(1, std::atoi(argv[i + 1]));
        } else {
            std::fprintf(stderr, "usage: %s [--count N] [--seed S] [--threads T]\n", argv[0]);
            return 2;
        }
    }
    std::vector<Family> families(9);
    std::uint64_t total = 0;
    auto start = std::chrono::steady_clock::now();
    const auto report = [&](Family& family) {
        const auto now = std::chrono::steady_clock::now();
        std::printf("%-46s %12" PRIu64 " checked, %" PRIu64 " mismatches (%.1f s)\n",
                    family.name.c_str(), family.tally.checked.load(),
                    family.tally.mismatches.load(),
                    std::chrono::duration<double>(now - start).count());
        start = now;
        std::fflush(stdout);
        total += family.tally.mismatches.load();
    };
    const Function circular[] = {Function::Sine, Function::Cosine, Function::Tangent};

    // Random arguments over the whole range, each function on its own stream.
    for (int f = 0; f < 5; ++f) {
        Family& family = families[f];
        family.name = std::string("random, ") + kNames[f];
        parallel(threads, [&](int t, int n, Mpfr& m) {
            std::mt19937_64 g(seed * 1000 + static_cast<std::uint64_t>(f * 64 + t));
            for (std::uint64_t i = static_cast<std::uint64_t>(t); i < count;
                 i += static_cast<std::uint64_t>(n)) {
                const double x = anyDouble(g);
                if (f == 4) {
                    check(m, family.tally, Function::Power, x, exponentFor(g, x));
                } else {
                    check(m, family.tally, static_cast<Function>(f), x);
                }
            }
        });
        report(family);
    }

    // Degrees through the engine's own conversion: v * (pi / 180), pi = 4 ArcTangent(1).
    Family& degrees = families[5];
    degrees.name = "degrees: whole -3600..3600, halves to 100000";
    parallel(threads, [&](int t, int n, Mpfr& m) {
        const double pi = ArcTangent(1.0) * 4.0;
        const auto angle = [&](double v) {
            for (const Function f : circular) {
                check(m, degrees.tally, f, v * (pi / 180.0));
            }
        };
        for (int v = -3600 + t; v <= 3600; v += n) {
            angle(v);
        }
        for (int h = t; h <= 200000; h += n) {
            angle(h * 0.5);
        }
    });
    report(degrees);

    // The doubles nearest k pi/2 and their neighbours, for small k and for k at every scale,
    // and the argument known to lie nearest a multiple of pi/2 among all doubles.
    Family& nearHalfPi = families[6];
    nearHalfPi.name = "near multiples of pi/2";
    parallel(threads, [&](int t, int n, Mpfr& m) {
        mpfr_t pi, k;
        mpfr_init2(pi, 2400);
        mpfr_init2(k, 2400);
        mpfr_const_pi(pi, MPFR_RNDN);
        const auto around = [&](double centre) {
            double v = centre;
            for (int i = 0; i < 3; ++i) {
                v = std::nextafter(v, 0.0);
            }
            for (int i = 0; i < 7; ++i, v = std::nextafter(v, HUGE_VAL)) {
                for (const Function f : circular) {
                    check(m, nearHalfPi.tally, f, v);
                    check(m, nearHalfPi.tally, f, -v);
                }
            }
        };
        const auto nearest = [&](double multiple, int scale) { // multiple * 2^scale * pi/2
            mpfr_set_d(k, multiple, MPFR_RNDN);
            mpfr_mul_2si(k, k, scale - 1, MPFR_RNDN);
            mpfr_mul(k, k, pi, MPFR_RNDN);
            return mpfr_get_d(k, MPFR_RNDN);
        };
        for (int i = 1 + t; i <= 20000; i += n) {
            around(nearest(i, 0));
        }
        std::mt19937_64 g(seed + static_cast<std::uint64_t>(t));
        for (int scale = t; scale < 1020; scale += n) {
            for (int j = 0; j < 8; ++j) {
                const double multiple = static_cast<double>(g() >> 11);
                const double v = nearest(multiple, scale - 53);
                if (std::isfinite(v) && v != 0) {
                    around(v);
                }
            }
        }
        if (t == 0) {
            around(std::ldexp(6381956970095103.0, 797));
        }
        mpfr_clear(pi);
        mpfr_clear(k);
    });
    report(nearHalfPi);

    // The extreme doubles and the edges of the functions' own ranges.
    Family& extremes = families[7];
    extremes.name = "extremes";
    {
        Mpfr m;
        const double edges[] = {std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                1.0,
                                0.785,
                                0.78539816339744828,
                                1.0 / 32,
                                3.0 / 64,
                                1.0 / 64,
                                1.0 / 128,
                                64.0,
                                128.0,
                                std::ldexp(1.0, -26),
                                std::ldexp(1.0, -27),
                                std::ldexp(1.0, 53),
                                std::ldexp(1.0, 1023),
                                0.0};
        for (const double e : edges) {
            double v = e;
            for (int i = 0; i < 5; ++i) {
                v = std::nextafter(v, 0.0);
            }
            for (int i = 0; i < 11; ++i, v = std::nextafter(v, HUGE_VAL)) {
                if (!std::isfinite(v)) {
                    break;
                }
                for (int f = 0; f < 4; ++f) {
                    check(m, extremes.tally, static_cast<Function>(f), v);
                    check(m, extremes.tally, static_cast<Function>(f), -v);
                }
                check(m, extremes.tally, Function::Power, v, 0.5);
                check(m, extremes.tally, Function::Power, v, -1.0);
                check(m, extremes.tally, Function::Power, 2.0, v);
                check(m, extremes.tally, Function::Power, 0.5, -v);
            }
        }
    }
    report(extremes);

    // x^y at its edges.
    Family& powers = families[8];
    powers.name = "x^y: range edges, negative bases, exact powers";
    {
        Mpfr m;
        const auto p = [&](double x, double y) { check(m, powers.tally, Function::Power, x, y); };
        const auto neighbours = [&](double x, double y) {
            double v = y;
            for (int i = 0; i < 4; ++i) {
                v = std::nextafter(v, 0.0);
            }
            for (int i = 0; i < 9; ++i, v = std::nextafter(v, HUGE_VAL)) {
                p(x, v);
            }
        };
        // Near overflow (2^1024), the smallest normal (2^-1022) and the smallest subnormal.
        const double bases[] = {
            2.0,    10.0,  2.718281828459045,     1.5, 0.5, 3.0, 0.1, 1.0000001, 0.9999999, 7.0,
            1e-300, 1e300, 1.7976931348623157e308};
        for (const double x : bases) {
            for (const double edge : {1024.0, -1022.0, -1074.0, -1075.0, 1023.0}) {
                neighbours(x, edge / std::log2(x));
                neighbours(-x, std::round(edge / std::log2(x)));
            }
        }
        // Negative bases with whole exponents.
        std::mt19937_64 g(seed + 7);
        for (int i = 0; i < 100000; ++i) {
            const double x = -std::ldexp(std::uniform_real_distribution<double>(1, 2)(g),
                                         static_cast<int>(g() % 200) - 100);
            p(x, static_cast<double>(static_cast<int>(g() % 801) - 400));
            p(-static_cast<double>(g() % 1000 + 1), static_cast<double>(g() % 120));
        }
        // Exact powers: 2^k, 10^k, 0.5^k and every whole exponent of small bases; roots of
        // perfect powers; results with 54 bits, halfway between two doubles.
        for (int k = -1200; k <= 1200; ++k) {
            p(2.0, k);
            p(0.5, k);
            p(4.0, k * 0.5);
            p(0.25, k * 0.25);
            p(-2.0, k);
            if (k >= -400 && k <= 400) {
                p(10.0, k);
                p(0.1, k);
                p(-10.0, k);
            }
        }
        for (std::uint64_t b = 3; b < 2000; b += 2) {
            for (int n = 1; n <= 64; ++n) {
                p(static_cast<double>(b), n);
                p(static_cast<double>(b) / 1024, n);
            }
            const double square = static_cast<double>(b * b);
            p(square, 0.5);
            p(square, 1.5);
            p(square, -0.5);
            p(square * square, 0.25);
            p(square * square, 0.75);
            p(square * 4, 2.5);
        }
        p(3.0, 34);               // 3^34 has 54 bits: a midpoint
        p(134217727.0, 2.0);      // (2^27 - 1)^2, likewise
        p(94906267.0, 2.0);       // 94906267^2 has 54 bits
        p(1.05, -3.46);           // the shown digits differed between platforms' libraries
        p(1.0 + 0x1p-52, 0x1p62); // far from 1 only after many halvings
        p(1.0 - 0x1p-53, -0x1p61);
    }
    report(powers);

    mpfr_free_cache();
    std::printf("total mismatches: %" PRIu64 "\n", total);
    return total == 0 ? 0 : 1;
}
