// The engine's elementary functions against the C library's, per call: the same arguments in
// the same order for both, so the ratio of the two medians is what correct rounding costs.
//   degrees: whole angles 0 ... 3600 as the calculator turns them into radians;
//   any:     doubles uniform in the exponent, both signs (x^y: bases and exponents in range).
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime.hpp"

namespace {

constexpr std::size_t kCount = 4096; // a power of two: the index wraps with a mask

std::vector<double> degreeArguments() {
    const double pi = quorvane::ArcTangent(1.0) * 4.0;
    std::vector<double> out(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        out[i] = static_cast<double>(i % 3601) * (pi / 180.0);
    }
    return out;
}

std::vector<double> anyArguments(std::uint64_t seed) {
    std::mt19937_64 g(seed);
    std::vector<double> out;
    while (out.size() < kCount) {
        const double d = std::bit_cast<double>(g());
        if (std::isfinite(d)) {
            out.push_back(d);
        }
    }
    return out;
}

double engineSine(double x) { return quorvane::Sine(x); }
double engineCosine(double x) { return quorvane::Cosine(x); }
double engineTangent(double x) { return quorvane::Tangent(x); }
double engineArcTangent(double x) { return quorvane::ArcTangent(x); }
double librarySine(double x) { return std::sin(x); }
double libraryCosine(double x) { return std::cos(x); }
double libraryTangent(double x) { return std::tan(x); }
double libraryArcTangent(double x) { return std::atan(x); }

const std::vector<double> kDegrees = degreeArguments();
const std::vector<double> kAny = anyArguments(1);

// Bases in [1/100, 100) and exponents with |y log2 x| < 60: the results a person meets.
struct PowerArguments {
    std::vector<double> x, y;
};
PowerArguments powerArguments() {
    std::mt19937_64 g(2);
    std::uniform_real_distribution<double> base(0.01, 100.0), target(-60.0, 60.0);
    PowerArguments out;
    for (std::size_t i = 0; i < kCount; ++i) {
        const double x = base(g);
        out.x.push_back(x);
        out.y.push_back(target(g) / std::log2(x));
    }
    return out;
}
const PowerArguments kPower = powerArguments();

double enginePower(double x, double y) {
    try {
        return quorvane::Power(x, y);
    } catch (...) {
        return 0.0;
    }
}
double libraryPower(double x, double y) { return std::pow(x, y); }

// One row per function: its name, the engine's and the C library's.
struct Unary {
    const char* name;
    double (*engine)(double);
    double (*library)(double);
};
constexpr Unary kUnary[] = {
    {"sin", engineSine, librarySine},
    {"cos", engineCosine, libraryCosine},
    {"tan", engineTangent, libraryTangent},
    {"atan", engineArcTangent, libraryArcTangent},
};

// Each benchmark runs nine times; the aggregate "median" line is the figure to compare.
const bool kRegistered = [] {
    const auto add = [](const std::string& name, auto body) {
        benchmark::RegisterBenchmark(name.c_str(), body)->Repetitions(9);
    };
    for (const Unary& u : kUnary) {
        const struct {
            const char* name;
            const std::vector<double>* args;
        } sets[] = {{"degrees", &kDegrees}, {"any", &kAny}};
        for (const auto& set : sets) {
            for (const bool engine : {true, false}) {
                const auto f = engine ? u.engine : u.library;
                const std::vector<double>* args = set.args;
                add(std::string(u.name) + (engine ? "/engine/" : "/library/") + set.name,
                    [f, args](benchmark::State& state) {
                        std::size_t i = 0;
                        for (auto _ : state) {
                            benchmark::DoNotOptimize(f((*args)[i++ & (kCount - 1)]));
                        }
                    });
            }
        }
    }
    for (const bool engine : {true, false}) {
        const auto f = engine ? enginePower : libraryPower;
        add(engine ? "pow/engine/in_range" : "pow/library/in_range", [f](benchmark::State& state) {
            std::size_t i = 0;
            for (auto _ : state) {
                const std::size_t k = i++ & (kCount - 1);
                benchmark::DoNotOptimize(f(kPower.x[k], kPower.y[k]));
            }
        });
    }
    return true;
}();

} // namespace
