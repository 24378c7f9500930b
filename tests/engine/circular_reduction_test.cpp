// How near a double can lie to a multiple of pi/2, proved by exact integer arithmetic (GMP) over
// the bits of 2/pi the engine compiles (tables::kTwoOverPi, L = 2304 bits: an integer T with
// T 2^-L <= 2/pi < (T + 1) 2^-L, checked against MPFR below). The sine's reduction takes N + 2
// words of 2/pi once for every argument (circular.cpp): that is enough, and f's first word is
// not zero, only while the fraction f of x 2/pi, folded to |f| <= 1/2, has fewer than 64 leading
// zero bits. Here: |f| >= 2^-62 for every double x >= 0.785, where the reduction starts.
//
// ||y|| is the distance of y from the nearest integer; x = m 2^e with 1 <= m < 2^53.
//
// e = 0 ... 971: 2^e 2/pi = an integer + a_e + eta, a_e = (T 2^e mod 2^L) 2^-L, 0 <= eta <
//   2^(e-L), so ||x 2/pi|| >= ||m a_e|| - 2^(53+e-L). The least ||m a_e|| over 1 <= m < 2^53 is
//   met at a denominator of a convergent of a_e's continued fraction (a best approximation of
//   the second kind is a convergent: Lagrange). Every m 2^e is a double >= 1, so this is the
//   exact least |f| of the doubles from 2^52 up, to within 2^(53+e-L).
// e = -53 ... -1, the binade [2^(52+e), 2^(53+e)): the least ||m 2^e 2/pi|| over all m is met
//   at small m, below pi/4, which the reduction leaves alone. Count from k, the integer nearest
//   x 2/pi instead: |x 2/pi - k| = 2/pi 2^e |m - k b_e| >= 2/pi 2^e ||k b_e||, b_e = 2^-e pi/2,
//   with 1 <= k <= K_e = floor(2^(53+e) (T + 1) 2^-L + 1/2) (k = 0 only below pi/4, where
//   f = x 2/pi > 0.49). b'_e = 2^(L-e) / T is within 2^(L-e) / T^2 of b_e (pi/2 = 1/(2/pi)),
//   so |f| >= 2^(e-L) T ||k b'_e|| - K_e / T, the least ||k b'_e|| again at a convergent.

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "elementary/tables.hpp"
#include "exact.hpp"

namespace quorvane {
namespace {

constexpr int kTableBits = 64 * static_cast<int>(std::size(elementary::tables::kTwoOverPi));
constexpr int kLargestExponent = 971;  // of the largest double, (2^53 - 1) 2^971
constexpr int kSmallestExponent = -53; // 0.785 = m 2^-53 with m < 2^53
constexpr int kProvedBits = 62;        // |f| >= 2^-62

mpz_class power2(int bits) { return mpz_class(1) << bits; }

// T: the table's words as one integer.
mpz_class twoOverPiBits() {
    const auto& words = elementary::tables::kTwoOverPi;
    return exact::fromWords(std::vector<std::uint64_t>(std::begin(words), std::end(words)), false);
}

// ||q a/d||, in units of 1/d.
mpz_class distance(const mpz_class& q, const mpz_class& a, const mpz_class& d) {
    mpz_class r;
    mpz_fdiv_r(r.get_mpz_t(), mpz_class(q * a).get_mpz_t(), d.get_mpz_t());
    return std::min(r, mpz_class(d - r));
}

struct Nearest {
    mpz_class q;
    mpz_class distance; // ||q a/d|| in units of 1/d
};

// The least ||q a/d|| over 1 <= q <= limit (0 < a < d), from the convergents of a/d.
Nearest nearestMultiple(const mpz_class& a, const mpz_class& d, const mpz_class& limit) {
    mpz_class before = 0, q = 1; // q_(n-1), q_n: q_(-1) = 0, q_0 = 1 (a/d = [0; a_1, a_2, ...])
    mpz_class numerator = d, denominator = a;
    Nearest best{q, distance(q, a, d)};
    while (denominator != 0) {
        mpz_class term, rest;
        mpz_fdiv_qr(term.get_mpz_t(), rest.get_mpz_t(), numerator.get_mpz_t(),
                    denominator.get_mpz_t());
        numerator = denominator;
        denominator = rest;
        mpz_class next = term * q + before;
        if (next > limit) {
            break;
        }
        before = q;
        q = next;
        mpz_class here = distance(q, a, d);
        if (here < best.distance) {
            best = {q, here};
        }
    }
    return best;
}

// The convergents find what trying every q finds, on fractions of the proof's own kind.
TEST(CircularReduction, ConvergentsFindTheNearestMultipleThatEveryMultipleFinds) {
    const mpz_class t = twoOverPiBits(), d = power2(kTableBits);
    std::mt19937_64 random(5);
    std::vector<mpz_class> fractions;
    for (const int e : {0, 1, 64, 797, kLargestExponent}) {
        fractions.push_back((t << e) % d);
    }
    for (int i = 0; i < 8; ++i) { // random fractions, some with a large partial quotient
        mpz_class a = mpz_class(random() >> 1) << (kTableBits - 64);
        a += i % 2 == 0 ? mpz_class(random()) : mpz_class(0);
        fractions.push_back(a == 0 ? mpz_class(1) : a);
    }
    fractions.push_back(d / 3 + 1);      // near 1/3: the minimum far from q = 1
    fractions.push_back(d - d / 100000); // just below 1: ||q a|| from above
    constexpr unsigned kLimit = 1U << 16;
    for (const mpz_class& a : fractions) {
        mpz_class r = 0, least = d;
        unsigned where = 0;
        for (unsigned q = 1; q <= kLimit; ++q) {
            r += a;
            if (r >= d) {
                r -= d;
            }
            const mpz_class here = std::min(r, mpz_class(d - r));
            if (here < least) {
                least = here;
                where = q;
            }
        }
        const Nearest n = nearestMultiple(a, d, kLimit);
        EXPECT_EQ(n.distance, least) << "a = " << a.get_str(16);
        EXPECT_EQ(n.q, where) << "a = " << a.get_str(16);
    }
}

// The table holds the leading bits of 2/pi: T = floor(2/pi 2^L).
TEST(CircularReduction, TheTableHoldsTheBitsOfTwoOverPi) {
    exact::Real pi(kTableBits + 256), scaled(kTableBits + 256), fraction(kTableBits + 256);
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    mpfr_ui_div(scaled.get(), 2, pi.get(), MPFR_RNDN);
    mpfr_mul_2si(scaled.get(), scaled.get(), kTableBits, MPFR_RNDN); // within 2^-250 of 2^L 2/pi
    mpfr_frac(fraction.get(), scaled.get(), MPFR_RNDN);
    ASSERT_GT(mpfr_cmp_d(fraction.get(), 0x1p-200), 0);
    ASSERT_LT(mpfr_cmp_d(fraction.get(), 1 - 0x1p-53), 0);
    mpz_class whole;
    mpfr_get_z(whole.get_mpz_t(), scaled.get(), MPFR_RNDZ);
    EXPECT_EQ(whole, twoOverPiBits());
}

TEST(CircularReduction, NoDoubleFromQuarterPiComesWithinTwoToTheMinus62OfAQuarterTurn) {
    const mpz_class t = twoOverPiBits(), d = power2(kTableBits);
    const mpz_class mantissas = power2(53) - 1;
    // From 2^52 up: the exact least |f| (to within 2^(53+e-L)), and where it is met.
    mpq_class least = 1;
    mpz_class worstMantissa;
    int worstExponent = 0;
    for (int e = 0; e <= kLargestExponent; ++e) {
        const Nearest n = nearestMultiple((t << e) % d, d, mantissas);
        const mpq_class bound(n.distance - power2(53 + e), d);
        if (bound < least) {
            least = bound;
            worstMantissa = n.q;
            worstExponent = e;
        }
    }
    ASSERT_GT(worstMantissa, 0);
    while (worstMantissa < power2(52)) { // as the double's own significand
        worstMantissa <<= 1;
        --worstExponent;
    }
    // The binades below 2^52: a lower bound, and the multiple k pi/2 where it is met.
    mpq_class leastBelow = 1;
    mpz_class worstMultiple;
    for (int e = kSmallestExponent; e < 0; ++e) {
        const mpz_class limit = ((t + 1) * power2(54 + e) + d) / power2(kTableBits + 1); // K_e
        const Nearest n = nearestMultiple(power2(kTableBits - e) % t, t, limit);
        const mpq_class bound = mpq_class(n.distance, power2(kTableBits - e)) - mpq_class(limit, t);
        if (bound < leastBelow) {
            leastBelow = bound;
            worstMultiple = n.q;
        }
    }
    const double halfPi = std::acos(0.0);
    std::printf("least |f| from 2^52 up: 2^%.2f, at %s * 2^%d (|x mod pi/2| = %.3g)\n",
                std::log2(least.get_d()), worstMantissa.get_str().c_str(), worstExponent,
                least.get_d() * halfPi);
    std::printf("least |f| below 2^52: at least 2^%.2f, near %s pi/2\n",
                std::log2(leastBelow.get_d()), worstMultiple.get_str().c_str());

    // The double known to lie nearest a multiple of pi/2: found, so the search reaches it.
    EXPECT_EQ(worstMantissa, 6381956970095103);
    EXPECT_EQ(worstExponent, 797);
    const mpq_class proved(1, power2(kProvedBits));
    EXPECT_GE(least, proved);
    EXPECT_GE(leastBelow, proved);
}

} // namespace
} // namespace quorvane
