#pragma once

// Exact arithmetic for checking the elementary functions' fixed-point numbers: a Fixed<N> as the
// GMP integer of its words (value = integer * 2^-F), and MPFR's own rounding to a double (with
// the double's subnormals) of an exact value. Linux only: the tests that use it need GMP and MPFR.

#include <gmpxx.h>
#include <mpfr.h>

#include <cstdint>
#include <vector>

#include "elementary/fixed.hpp"

namespace quorvane::exact {

// The words, most significant first, as a two's complement integer (or unsigned).
inline mpz_class fromWords(const std::vector<std::uint64_t>& words, bool isSigned = true) {
    mpz_class z;
    mpz_import(z.get_mpz_t(), words.size(), 1, sizeof(std::uint64_t), 0, 0, words.data());
    if (isSigned && !words.empty() && (words[0] >> 63) != 0) {
        z -= mpz_class(1) << static_cast<mp_bitcnt_t>(64 * words.size());
    }
    return z;
}

template <int N>
mpz_class toInteger(const elementary::Fixed<N>& f) {
    return fromWords(std::vector<std::uint64_t>(f.w.begin(), f.w.end()));
}

// z modulo 2^(64 N) as N words: what the fixed-point operations keep of an exact result.
template <int N>
elementary::Fixed<N> toFixed(const mpz_class& z) {
    mpz_class r;
    mpz_fdiv_r_2exp(r.get_mpz_t(), z.get_mpz_t(), mp_bitcnt_t{64} * N);
    std::uint64_t words[N] = {};
    std::size_t count = 0;
    mpz_export(words, &count, -1, sizeof(std::uint64_t), 0, 0, r.get_mpz_t());
    elementary::Fixed<N> f;
    for (std::size_t i = 0; i < count; ++i) {
        f.w[N - 1 - i] = words[i];
    }
    return f;
}

// MPFR with an exponent range wide enough for any exact value the tests meet, restored after.
class Real {
public:
    explicit Real(mpfr_prec_t precision = 2400) { mpfr_init2(v_, precision); }
    ~Real() { mpfr_clear(v_); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;
    mpfr_ptr get() { return v_; }

private:
    mpfr_t v_;
};

// The double nearest v (ties to even), through the subnormals and to infinity, as MPFR rounds.
inline double nearestDouble(mpfr_srcptr v) {
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_t d;
    mpfr_init2(d, 53);
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    const int t = mpfr_set(d, v, MPFR_RNDN);
    mpfr_subnormalize(d, mpfr_check_range(d, t, MPFR_RNDN), MPFR_RNDN);
    const double result = mpfr_get_d(d, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    mpfr_clear(d);
    return result;
}

} // namespace quorvane::exact
