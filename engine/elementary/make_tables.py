#!/usr/bin/env python3
"""Writes tables.hpp: the constants of the elementary functions, as 64-bit words.

Everything is computed here with exact integer arithmetic (no floating point): each constant is
floor(value * 2**(64 * FRACTION_WORDS)), so a table entry is never too large and is short of the
exact value by less than one unit of its last word. Run it from this folder:

    python3 make_tables.py > tables.hpp
"""

FRACTION_WORDS = 8  # the widest fixed-point numbers the functions use have 7 fraction words
BITS = 64 * FRACTION_WORDS
GUARD = 64
TWO_OVER_PI_WORDS = 36  # enough for the largest double's exponent plus the widest window


def arctan_inverse(n, bits):
    """floor(atan(1/n) * 2**bits) within a few units, by the Taylor series (n >= 2)."""
    total, power, k, n2 = 0, (1 << bits) // n, 0, n * n
    while power:
        term = power // (2 * k + 1)
        total += -term if k % 2 else term
        power //= n2
        k += 1
    return total


def pi_scaled(bits):
    """pi * 2**bits, truncated, from Machin's formula with guard bits."""
    g = bits + GUARD
    pi = 4 * (4 * arctan_inverse(5, g) - arctan_inverse(239, g))
    return pi >> GUARD


def arctan_rational(p, q, bits):
    """atan(p/q) * 2**bits for 0 <= p/q <= 1 by Euler's series, whose terms shrink at least
    by half: sum of 2^(2n) (n!)^2/(2n+1)! * y^n * x/(1 + x^2), y = x^2/(1 + x^2)."""
    g = bits + GUARD
    if p == 0:
        return 0
    d = p * p + q * q
    term = (p * q << g) // d
    total, n = 0, 0
    while term:
        total += term
        n += 1
        term = term * (2 * n) * p * p // ((2 * n + 1) * d)
    return total >> GUARD


def ln2_scaled(bits):
    """ln 2 * 2**bits: 2 atanh(1/3) = sum of 2/((2k+1) 3^(2k+1))."""
    g = bits + GUARD
    total, power, k = 0, (2 << g) // 3, 0
    while power:
        total += power // (2 * k + 1)
        power //= 9
        k += 1
    return total >> GUARD


def sine_cosine_32nds(k, bits):
    """(sin(k/32), cos(k/32)) * 2**bits by their Taylor series, with guard bits."""
    g = bits + GUARD
    x = (k << g) // 32  # exact
    x2 = x * x >> g
    sums = []
    for first in (x, 1 << g):  # sin: x - x^3/3! ...; cos: 1 - x^2/2! ...
        total, term, n = 0, first, 1 if first == x else 0
        while term:
            total += term
            term = -(term * x2 >> g) // ((n + 1) * (n + 2))
            n += 2
        sums.append(total >> GUARD)
    return sums


def atanh_rational(p, q, bits):
    """atanh(p/q) * 2**bits for |p/q| < 1/2: the sum of (p/q)^(2n+1) / (2n+1)."""
    g = bits + GUARD
    sign, p = (-1 if p < 0 else 1), abs(p)
    total, power, n = 0, (p << g) // q, 0
    while power:
        total += power // (2 * n + 1)
        power = power * p * p // (q * q)
        n += 1
    return sign * (total >> GUARD)


def two_to_64ths(j, bits):
    """2^(j/64) * 2**bits = exp(j log 2 / 64) by its Taylor series, with guard bits."""
    g = bits + 2 * GUARD
    x = j * ln2_scaled(g) // 64
    total, term, n = 0, 1 << g, 0
    while term:
        total += term
        n += 1
        term = term * x // (n << g)
    return total >> (2 * GUARD)


def words(value, count):
    """The `count` words of an integer (two's complement when negative), most significant
    first."""
    mask = (1 << 64) - 1
    value %= 1 << (64 * count)
    return [(value >> (64 * (count - 1 - i))) & mask for i in range(count)]


def fixed(value_scaled):
    """A fixed-point number: one integer word, then FRACTION_WORDS fraction words."""
    return words(value_scaled, FRACTION_WORDS + 1)


def emit_array(name, rows, comment):
    print(f"// {comment}")
    if isinstance(rows[0], list):
        width = len(rows[0])
        print(f"inline constexpr std::uint64_t {name}[{len(rows)}][{width}] = {{")
        for row in rows:
            print("    {" + ", ".join(f"0x{w:016x}" for w in row) + "},")
    else:
        print(f"inline constexpr std::uint64_t {name}[{len(rows)}] = {{")
        for i in range(0, len(rows), 3):
            print("    " + ", ".join(f"0x{w:016x}" for w in rows[i:i + 3]) + ",")
    print("};\n")


def main():
    one = 1 << BITS
    pi = pi_scaled(BITS)
    two_over_pi_bits = 64 * TWO_OVER_PI_WORDS
    pi_wide = pi_scaled(two_over_pi_bits + 2 * GUARD)
    two_over_pi = (2 << (2 * two_over_pi_bits + 2 * GUARD)) // pi_wide  # 2/pi * 2**bits

    print("#pragma once")
    print("// Written by make_tables.py (exact integer arithmetic); do not edit by hand.")
    print("// Each fixed-point row is one integer word and then fraction words, most significant")
    print("// first, truncated toward zero.\n")
    print("#include <cstdint>\n")
    print("namespace quorvane::elementary::tables {\n")
    print("// One table row to a line, as written here.")
    print("// clang-format off\n")
    print(f"inline constexpr int kFractionWords = {FRACTION_WORDS};\n")
    emit_array("kTwoOverPi", words(two_over_pi, TWO_OVER_PI_WORDS),
               "The bits of 2/pi after the binary point (2/pi < 1), most significant first.")
    emit_array("kHalfPi", fixed(pi >> 1), "pi/2.")
    emit_array("kLn2", fixed(ln2_scaled(BITS)), "The natural logarithm of 2.")
    emit_array("kArcTangentOf64ths", [fixed(arctan_rational(k, 64, BITS)) for k in range(65)],
               "atan(k/64) for k = 0 ... 64.")
    sines_cosines = [sine_cosine_32nds(k, BITS) for k in range(26)]
    emit_array("kSineOf32nds", [fixed(sc[0]) for sc in sines_cosines], "sin(k/32) for k = 0 ... 25.")
    emit_array("kCosineOf32nds", [fixed(sc[1]) for sc in sines_cosines],
               "cos(k/32) for k = 0 ... 25.")
    emit_array("kLogOf64ths", [fixed(2 * atanh_rational(j, 128 + j, BITS)) for j in range(-19, 28)],
               "log(1 + j/64) for j = -19 ... 27 (row j + 19), two's complement when negative.")
    emit_array("kTwoTo64ths", [fixed(two_to_64ths(j, BITS)) for j in range(64)],
               "2^(j/64) for j = 0 ... 63.")
    factorial, inverse_factorials = 1, []
    for n in range(140):
        if n:
            factorial *= n
        inverse_factorials.append(fixed(one // factorial))
    emit_array("kInverseFactorial", inverse_factorials, "1/n! for n = 0 ... 139.")
    emit_array("kInverseOdd", [fixed(one // (2 * n + 1)) for n in range(140)],
               "1/(2n + 1) for n = 0 ... 139.")
    print("// clang-format on\n")
    print("} // namespace quorvane::elementary::tables")


if __name__ == "__main__":
    main()
