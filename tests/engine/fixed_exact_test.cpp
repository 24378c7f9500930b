// Every operation of the fixed-point numbers against exact integer arithmetic (GMP), at each width
// the functions use (2, 3, 4, 8 and 9 words) and on the words where a fault would show: zero, one,
// the top bit, all ones, the halves' edges, in every word position against backgrounds of zeros,
// of ones and of random words, so that each carry and borrow crosses each word boundary, and
// random words. Exact operations must be exact; the truncating ones must stay within the error
// they state.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "elementary/fixed.hpp"
#include "elementary/rounding.hpp"
#include "exact.hpp"

namespace quorvane {
namespace {

using elementary::Fixed;
using exact::toFixed;
using exact::toInteger;

constexpr std::uint64_t kEdgeWords[] = {
    0,
    1,
    2,
    0x7fffffffffffffff,
    0x8000000000000000,
    0x8000000000000001,
    0xffffffffffffffff,
    0xfffffffffffffffe,
    0x00000000ffffffff,
    0x0000000100000000,
    0xffffffff00000000,
    0x5555555555555555,
};

// Numbers whose words are edge words in every position, against three backgrounds, then random.
template <int N>
std::vector<Fixed<N>> sample(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<Fixed<N>> out;
    for (int background = 0; background < 3; ++background) {
        Fixed<N> base;
        for (auto& w : base.w) {
            w = background == 0 ? 0 : background == 1 ? ~std::uint64_t{0} : random();
        }
        out.push_back(base);
        for (int i = 0; i < N; ++i) {
            for (const std::uint64_t e : kEdgeWords) {
                Fixed<N> f = base;
                f.w[i] = e;
                out.push_back(f);
            }
        }
    }
    for (int k = 0; k < 64; ++k) {
        Fixed<N> f;
        for (auto& w : f.w) {
            w = random();
        }
        out.push_back(f);
    }
    return out;
}

// A number made to lie below 2^limitBits in magnitude (a small integer part), keeping its
// fraction words as they are.
template <int N>
Fixed<N> limited(Fixed<N> f, int limitBits) {
    f.w[0] &= (std::uint64_t{1} << limitBits) - 1;
    return f;
}

mpz_class power2(int bits) { return mpz_class(1) << bits; }

template <int N>
void checkAdditive() {
    const auto values = sample<N>(100 + N);
    for (const Fixed<N>& a : values) {
        EXPECT_EQ(-a, toFixed<N>(-toInteger(a))) << "negation, N = " << N;
        for (const Fixed<N>& b : values) {
            const mpz_class x = toInteger(a), y = toInteger(b);
            ASSERT_EQ(a + b, toFixed<N>(x + y)) << "sum, N = " << N;
            ASSERT_EQ(a - b, toFixed<N>(x - y)) << "difference, N = " << N;
        }
    }
}

template <int N>
void checkComparison() {
    const auto values = sample<N>(200 + N);
    for (Fixed<N> a : values) {
        a = limited(a, 62);
        for (Fixed<N> b : values) {
            b = limited(b, 62);
            if ((b.w[1] & 1) != 0) {
                b = -b;
            }
            ASSERT_EQ(a < b, toInteger(a) < toInteger(b)) << "N = " << N;
            ASSERT_EQ(b < a, toInteger(b) < toInteger(a)) << "N = " << N;
            ASSERT_EQ(a == b, toInteger(a) == toInteger(b)) << "N = " << N;
        }
        EXPECT_EQ(a.magnitude(), toFixed<N>(abs(toInteger(a))));
        EXPECT_EQ((-a).magnitude(), toFixed<N>(abs(toInteger(a))));
        EXPECT_EQ(a.isZero(), toInteger(a) == 0);
    }
}

// The product truncates: exact - r lies in [0, N + 1) units of the last word for magnitudes, and
// the signed product is the magnitudes' with the sign.
template <int N>
void checkProduct() {
    const auto values = sample<N>(300 + N);
    const int fraction = Fixed<N>::kFractionBits;
    for (Fixed<N> a : values) {
        a = limited(a, 31);
        for (Fixed<N> b : values) {
            b = limited(b, 31);
            const mpz_class exact = toInteger(a) * toInteger(b); // at 2^-2F
            mpz_class floor;
            mpz_fdiv_q_2exp(floor.get_mpz_t(), exact.get_mpz_t(), fraction);
            const mpz_class r = toInteger(Fixed<N>::multiplyMagnitudes(a, b));
            ASSERT_LE(r, floor) << "N = " << N;
            ASSERT_LT(floor - r, N + 1) << "N = " << N;
            // Signed: truncated toward zero, so |r| is the magnitudes' product.
            const Fixed<N> na = (b.w[1] & 1) != 0 ? -a : a;
            const Fixed<N> nb = (a.w[1] & 2) != 0 ? -b : b;
            const mpz_class signedR = toInteger(na * nb);
            const bool negative = (toInteger(na) < 0) != (toInteger(nb) < 0) && r != 0;
            ASSERT_EQ(signedR, negative ? mpz_class(-r) : r) << "signed product, N = " << N;
        }
    }
}

template <int N>
void checkScalarAndShifts() {
    const std::int64_t factors[] = {0, 1, -1, 2, 3, -7, 64, 1023, -1075, 1 << 20, -(1 << 30)};
    const auto values = sample<N>(400 + N);
    for (const Fixed<N>& value : values) {
        const Fixed<N> a = limited(value, 20);
        const Fixed<N> signedA = (value.w[N - 1] & 1) != 0 ? -a : a;
        for (const std::int64_t k : factors) {
            ASSERT_EQ(signedA.times(k), toFixed<N>(toInteger(signedA) * mpz_class(k)))
                << k << ", N = " << N;
        }
        const mpz_class x = toInteger(value);
        for (int bits = 0; bits < 64 * N; ++bits) {
            mpz_class floor;
            mpz_fdiv_q_2exp(floor.get_mpz_t(), x.get_mpz_t(), bits);
            ASSERT_EQ(value.shiftedRight(bits), toFixed<N>(floor)) << bits << ", N = " << N;
            ASSERT_EQ(value.shiftedLeft(bits), toFixed<N>(x << bits)) << bits << ", N = " << N;
        }
    }
}

// fromScaled truncates m 2^e toward zero at 2^-F; fromDouble is the same for a double's bits.
template <int N>
void checkConversions() {
    std::mt19937_64 random(500 + N);
    const int fraction = Fixed<N>::kFractionBits;
    const std::uint64_t mantissas[] = {1, (std::uint64_t{1} << 53) - 1, std::uint64_t{1} << 52,
                                       0x10000000000001, random() >> 11};
    for (const std::uint64_t m : mantissas) {
        for (int e = -fraction - 60; e <= 9; ++e) {
            for (const bool negative : {false, true}) {
                mpz_class magnitude(static_cast<unsigned long>(m));
                if (e + fraction >= 0) {
                    magnitude <<= e + fraction;
                } else {
                    mpz_fdiv_q_2exp(magnitude.get_mpz_t(), magnitude.get_mpz_t(), -(e + fraction));
                }
                const Fixed<N> got = Fixed<N>::fromScaled(m, e, negative);
                ASSERT_EQ(got, toFixed<N>(negative ? mpz_class(-magnitude) : magnitude))
                    << m << " * 2^" << e << ", N = " << N;
                if (m < (std::uint64_t{1} << 53) && e >= -1074 && e <= 9) {
                    const double d = std::ldexp(static_cast<double>(m), e);
                    if (d == std::ldexp(static_cast<double>(m), e) && d != 0) {
                        const Fixed<N> viaDouble = Fixed<N>::fromDouble(negative ? -d : d);
                        ASSERT_EQ(viaDouble, got) << d << ", N = " << N;
                    }
                }
            }
        }
    }
    EXPECT_EQ(Fixed<N>::integer(-5), toFixed<N>(mpz_class(-5) << fraction));
    EXPECT_TRUE(Fixed<N>::fromDouble(0.0).isZero());
    EXPECT_TRUE(Fixed<N>::fromDouble(-0.0).isZero());
}

// roundToDouble against MPFR's rounding of the same exact value, at scales that reach the
// subnormals, the overflow and everything between.
template <int N>
void checkRounding() {
    const auto values = sample<N>(600 + N);
    const int fraction = Fixed<N>::kFractionBits;
    exact::Real v(64 * N + 8);
    for (Fixed<N> f : values) {
        f = limited(f, 63);
        const mpz_class z = toInteger(f);
        for (int scale = -1200; scale <= 1100; scale += 7) {
            mpfr_set_z_2exp(v.get(), z.get_mpz_t(), scale - fraction, MPFR_RNDN);
            const double want = exact::nearestDouble(v.get());
            const double got = elementary::roundToDouble(f, scale);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
                << std::hexfloat << "scale " << scale << ": " << got << " is not " << want
                << ", N = " << N;
        }
    }
}

// errorBound is |v| 2^-shift (toward minus infinity) plus the units, exactly.
template <int N>
void checkErrorBound() {
    for (Fixed<N> f : sample<N>(700 + N)) {
        f = limited(f, 40);
        for (const int shift : {0, 1, 63, 64, 65, Fixed<N>::kFractionBits - 22}) {
            mpz_class expected;
            const mpz_class magnitude = abs(toInteger(f));
            mpz_fdiv_q_2exp(expected.get_mpz_t(), magnitude.get_mpz_t(), shift);
            expected += 1000;
            ASSERT_EQ(elementary::errorBound(f, shift, 1000), toFixed<N>(expected))
                << shift << ", N = " << N;
        }
    }
}

// 1/d for d in [1/64, 64], within (N + 1)(1 + 1/d) + 1 units of the last word: the last
// Newton step's two truncated products, the first magnified by y ~ 1/d (error-bounds.md).
template <int N>
void checkReciprocal() {
    std::mt19937_64 random(800 + N);
    const int fraction = Fixed<N>::kFractionBits;
    std::vector<Fixed<N>> divisors = {Fixed<N>::integer(1), Fixed<N>::integer(64),
                                      Fixed<N>::integer(1).shiftedRight(6), Fixed<N>::integer(3)};
    for (int k = 0; k < 200; ++k) {
        Fixed<N> d;
        for (auto& w : d.w) {
            w = random();
        }
        d.w[0] = 0;
        d = d.shiftedLeft(static_cast<int>(random() % 13)).shiftedRight(6);
        if (!d.isZero() && !(d < Fixed<N>::integer(1).shiftedRight(6))) {
            divisors.push_back(d);
        }
    }
    for (const Fixed<N>& d : divisors) {
        // The error of r against 2^2F / D, in units of 2^-F: |r D - 2^2F| / D.
        const mpz_class dz = toInteger(d), r = toInteger(elementary::reciprocal(d));
        const mpz_class residual = abs(r * dz - power2(2 * fraction));
        ASSERT_LE(residual, (N + 1) * (dz + power2(fraction)) + dz)
            << "N = " << N << ", d = " << d.approximate();
    }
}

template <int N>
void checkAll() {
    checkAdditive<N>();
    checkComparison<N>();
    checkProduct<N>();
    checkScalarAndShifts<N>();
    checkConversions<N>();
    checkRounding<N>();
    checkErrorBound<N>();
    checkReciprocal<N>();
}

TEST(FixedExact, TwoWords) { checkAll<2>(); }
TEST(FixedExact, ThreeWords) { checkAll<3>(); }
TEST(FixedExact, FourWords) { checkAll<4>(); }
TEST(FixedExact, EightWords) { checkAll<8>(); }
TEST(FixedExact, NineWords) { checkAll<9>(); }

// The 64-bit halves product on every edge pair, against the 128-bit one (or GMP).
TEST(FixedExact, WideProductOfWords) {
    for (const std::uint64_t a : kEdgeWords) {
        for (const std::uint64_t b : kEdgeWords) {
            const elementary::Wide p = elementary::multiplyWide(a, b);
            const mpz_class want = mpz_class(static_cast<unsigned long>(a)) * b;
            EXPECT_EQ(exact::fromWords({p.high, p.low}, false), want) << a << " * " << b;
        }
    }
}

} // namespace
} // namespace quorvane
