#include "engine/LaneMath.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The vectors below never cross a call boundary (every helper is inlined), so the ABI note GCC gives for
// wide vectors in the plain x86-64 clone does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::lanes
{
namespace
{
// Four lanes per vector, two vectors per call worked out side by side so their chains overlap. Without AVX2
// the compiler splits each operation into two SSE2 halves; the arithmetic per lane is the same either way.
constexpr int perVector = 4;
using Doubles = double __attribute__ ((vector_size (8 * perVector)));
using Bits = int64_t __attribute__ ((vector_size (8 * perVector)));     // lane masks: all ones where a comparison holds
using Pattern = uint64_t __attribute__ ((vector_size (8 * perVector))); // bit patterns, shifted without sign
static_assert (width == 2 * perVector);

[[gnu::always_inline]] inline Doubles load (const double* p) noexcept
{
    Doubles v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store (double* p, Doubles v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

[[gnu::always_inline]] inline Doubles splat (double x) noexcept
{
    return Doubles {} + x;
}

template <typename To, typename From>
[[gnu::always_inline]] inline To reinterpret (From v) noexcept
{
    static_assert (sizeof (To) == sizeof (From));
    To t;
    std::memcpy (&t, &v, sizeof t);
    return t;
}

/** Taylor coefficient 1/n!, rounded once from a double factorial (exact up to 22!, a few ulps beyond,
    where the terms are far below the last bit anyway). */
constexpr double inverseFactorial (int n) noexcept
{
    double f = 1.0;
    for (int i = 2; i <= n; ++i)
        f *= (double) i;
    return 1.0 / f;
}

template <size_t count, typename Term>
constexpr std::array<double, count> table (Term term) noexcept
{
    std::array<double, count> t {};
    for (size_t n = 0; n < count; ++n)
        t[n] = term ((int) n);
    return t;
}

// Series coefficients, lowest power first, worked out by the compiler.
constexpr auto atanhTerms = table<11> ([] (int n) { return 1.0 / (double) (2 * n + 3); });     // 1/3, 1/5, ...
constexpr auto expTerms = table<14> ([] (int n) { return inverseFactorial (n); });             // 1, 1, 1/2, ...
constexpr auto sineTerms = table<11> ([] (int n) { return n % 2 == 0 ? -inverseFactorial (2 * n + 3)
                                                                     : inverseFactorial (2 * n + 3); }); // -1/3!, ...

/** The polynomial with coefficients c (lowest power first) at x by Estrin's scheme: pairs of terms, then
    pairs of pairs with x^2, x^4 ..., a chain four deep instead of the twelve or more of Horner's rule. The
    rounding differs from Horner's only in the last bits. */
template <size_t n>
[[gnu::always_inline]] inline Doubles polynomial (const std::array<double, n>& c, Doubles x) noexcept
{
    Doubles terms[n];
#pragma GCC unroll 16
    for (size_t i = 0; i < n; ++i)
        terms[i] = splat (c[i]);
    Doubles power = x;
#pragma GCC unroll 8
    for (size_t count = n; count > 1; count = (count + 1) / 2)
    {
#pragma GCC unroll 8
        for (size_t i = 0; i < count / 2; ++i)
            terms[i] = terms[2 * i] + terms[2 * i + 1] * power;
        if (count % 2 == 1)
            terms[count / 2] = terms[count - 1];
        power = power * power;
    }
    return terms[0];
}

// Adding 1.5 x 2^52 rounds a double below 2^51 in magnitude to a whole number held in the low mantissa bits.
constexpr double roundingShift = 0x1.8p52;

/** Natural logarithm of m in [sqrt(1/2), sqrt(2)] through ln m = 2 atanh (s), s = (m - 1) / (m + 1):
    |s| <= 0.1716, so twelve odd terms leave the truncation below 1e-18. m - 1 is exact, which keeps the
    relative accuracy near m = 1. */
[[gnu::always_inline]] inline Doubles logOfMantissa (Doubles m) noexcept
{
    const Doubles s = (m - 1.0) / (m + 1.0);
    const Doubles s2 = s * s;
    return 2.0 * (s + s * (s2 * polynomial (atanhTerms, s2)));
}

/** log2 x for positive normal x: the binary exponent plus the logarithm of the mantissa, the mantissa
    taken into [sqrt(1/2), sqrt(2)] so the series stays short. */
[[gnu::always_inline]] inline Doubles log2Of (Doubles x) noexcept
{
    constexpr double inverseLn2 = 1.4426950408889634074;
    constexpr double sqrt2 = 1.4142135623730950488;
    const Pattern bits = reinterpret<Pattern> (x);
    const Pattern exponentField = (bits >> 52) & 0x7ffu;
    Doubles m = reinterpret<Doubles> ((bits & 0x000fffffffffffffu) | 0x3ff0000000000000u);
    // The biased exponent becomes a double without an integer conversion: placed in the mantissa of 2^52.
    Doubles k = reinterpret<Doubles> (exponentField | 0x4330000000000000u) - (0x1p52 + 1023.0);
    const Bits high = m > sqrt2;
    m = high ? m * 0.5 : m;
    k = high ? k + 1.0 : k;
    return k + logOfMantissa (m) * inverseLn2;
}

/** 2^y for |y| < 1020 with a normal result: 2^round(y) built in the exponent field, times e^t with
    t = (y - round(y)) ln 2, |t| <= 0.347, fourteen Taylor terms (truncation below 1e-16). */
[[gnu::always_inline]] inline Doubles exp2Of (Doubles y) noexcept
{
    constexpr double ln2 = 0.69314718055994530942;
    const Doubles shifted = y + roundingShift;
    const Doubles whole = shifted - roundingShift;
    const Pattern k = reinterpret<Pattern> (shifted) - reinterpret<Pattern> (splat (roundingShift));
    const Doubles t = (y - whole) * ln2;
    return polynomial (expTerms, t) * reinterpret<Doubles> ((k + 1023) << 52);
}

/** sin x for |x| < 2^20: x less the nearest multiple k of pi, pi taken in three parts (two of 24 bits, so
    k times them is exact) which keeps the reduced value accurate to its last bits even next to a zero of
    sin; then the odd Taylor series to r^23 on [-pi/2, pi/2] and the sign of (-1)^k. */
[[gnu::always_inline]] inline Doubles sineOf (Doubles x) noexcept
{
    constexpr double inversePi = 0.31830988618379067154;
    constexpr double pi1 = 0x1.921fb6p+1;
    constexpr double pi2 = -0x1.777a5cp-24;
    constexpr double pi3 = -0x1.ee59d9cceba4p-49;
    const Doubles shifted = x * inversePi + roundingShift;
    const Doubles k = shifted - roundingShift;
    const Pattern odd = (reinterpret<Pattern> (shifted) - reinterpret<Pattern> (splat (roundingShift))) << 63;
    const Doubles r = ((x - k * pi1) - k * pi2) - k * pi3;
    const Doubles r2 = r * r;
    const Doubles s = r + r * (r2 * polynomial (sineTerms, r2));
    return reinterpret<Doubles> (reinterpret<Pattern> (s) ^ odd);
}

/** Lanes the polynomials do not cover take the library's answer. */
template <typename Fallback>
[[gnu::always_inline]] inline void takeUncovered (Bits covered, int offset, double* out, Fallback fallback) noexcept
{
    for (int i = 0; i < perVector; ++i)
        if (covered[i] == 0)
            out[offset + i] = fallback (offset + i);
}
} // namespace

__attribute__ ((target_clones ("avx2", "default"))) void power (const double* base, const double* exponent,
                                                                  double* out) noexcept
{
    const Doubles x[2] { load (base), load (base + perVector) };
    const Doubles y[2] { load (exponent) * log2Of (x[0]), load (exponent + perVector) * log2Of (x[1]) };
    store (out, exp2Of (y[0]));
    store (out + perVector, exp2Of (y[1]));
    for (int h = 0; h < 2; ++h)
    {
        const Bits covered = (x[h] >= 0x1p-1022) & (x[h] <= 0x1.fffffffffffffp1023) & (y[h] > -1020.0) & (y[h] < 1020.0);
        takeUncovered (covered, h * perVector, out, [&] (int i) { return std::pow (base[i], exponent[i]); });
    }
}

__attribute__ ((target_clones ("avx2", "default"))) void sine (const double* x, double* out) noexcept
{
    const Doubles in[2] { load (x), load (x + perVector) };
    store (out, sineOf (in[0]));
    store (out + perVector, sineOf (in[1]));
    for (int h = 0; h < 2; ++h)
    {
        const Doubles magnitude = reinterpret<Doubles> (reinterpret<Pattern> (in[h]) & 0x7fffffffffffffffu);
        const Bits covered = (magnitude > 0.0) & (magnitude < 0x1p20);
        takeUncovered (covered, h * perVector, out, [&] (int i) { return std::sin (x[i]); });
    }
}
} // namespace tesk::lanes
