#include "engine/LaneMath.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The vectors below never cross a call boundary (every helper is inlined), so the ABI note GCC gives for
// 32-byte vectors in the plain x86-64 clone does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::lanes
{
namespace
{
// Four lanes per vector. Without AVX2 the compiler splits each operation into two SSE2 halves; the
// arithmetic per lane is the same either way.
using Doubles = double __attribute__ ((vector_size (32)));
using Bits = int64_t __attribute__ ((vector_size (32)));     // lane masks: all ones where a comparison holds
using Pattern = uint64_t __attribute__ ((vector_size (32))); // bit patterns, shifted without sign
constexpr int perVector = 4;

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
    return Doubles { x, x, x, x };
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

// Series coefficients, worked out by the compiler: 1/(2n + 1) for atanh, 1/n! for exp, (-1)^n/(2n + 1)! for sin.
constexpr auto atanhTerms = table<12> ([] (int n) { return 1.0 / (double) (2 * n + 1); });
constexpr auto expTerms = table<15> ([] (int n) { return inverseFactorial (n); });
constexpr auto sineTerms = table<12> ([] (int n) { return n % 2 == 0 ? inverseFactorial (2 * n + 1) : -inverseFactorial (2 * n + 1); });

// Adding 1.5 x 2^52 rounds a double below 2^51 in magnitude to a whole number held in the low mantissa bits.
constexpr double roundingShift = 0x1.8p52;

/** Natural logarithm of m in [sqrt(1/2), sqrt(2)] through ln m = 2 atanh (s), s = (m - 1) / (m + 1):
    |s| <= 0.1716, so twelve odd terms leave the truncation below 1e-18. m - 1 is exact, which keeps the
    relative accuracy near m = 1. */
[[gnu::always_inline]] inline Doubles logOfMantissa (Doubles m) noexcept
{
    const Doubles s = (m - 1.0) / (m + 1.0);
    const Doubles s2 = s * s;
    Doubles sum = splat (atanhTerms[11]);
#pragma GCC unroll 16
    for (int n = 10; n >= 1; --n)
        sum = sum * s2 + atanhTerms[(size_t) n];
    return 2.0 * (s + s * (s2 * sum));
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
    t = (y - round(y)) ln 2, |t| <= 0.347, fifteen Taylor terms. */
[[gnu::always_inline]] inline Doubles exp2Of (Doubles y) noexcept
{
    constexpr double ln2 = 0.69314718055994530942;
    const Doubles shifted = y + roundingShift;
    const Doubles whole = shifted - roundingShift;
    const Pattern k = reinterpret<Pattern> (shifted) - reinterpret<Pattern> (splat (roundingShift));
    const Doubles t = (y - whole) * ln2;
    Doubles sum = splat (expTerms[14]);
#pragma GCC unroll 16
    for (int n = 13; n >= 0; --n)
        sum = sum * t + expTerms[(size_t) n];
    return sum * reinterpret<Doubles> ((k + 1023) << 52);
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
    Doubles sum = splat (sineTerms[11]);
#pragma GCC unroll 16
    for (int n = 10; n >= 1; --n)
        sum = sum * r2 + sineTerms[(size_t) n];
    const Doubles s = r + r * (r2 * sum);
    return reinterpret<Doubles> (reinterpret<Pattern> (s) ^ odd);
}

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
    for (int v = 0; v < width; v += perVector)
    {
        const Doubles x = load (base + v);
        const Doubles y = load (exponent + v) * log2Of (x);
        store (out + v, exp2Of (y));
        const Bits covered = (x >= 0x1p-1022) & (x <= 0x1.fffffffffffffp1023) & (y > -1020.0) & (y < 1020.0);
        takeUncovered (covered, v, out, [&] (int i) { return std::pow (base[i], exponent[i]); });
    }
}

__attribute__ ((target_clones ("avx2", "default"))) void sine (const double* x, double* out) noexcept
{
    for (int v = 0; v < width; v += perVector)
    {
        const Doubles in = load (x + v);
        store (out + v, sineOf (in));
        const Doubles magnitude = reinterpret<Doubles> (reinterpret<Pattern> (in) & 0x7fffffffffffffffu);
        const Bits covered = (magnitude > 0.0) & (magnitude < 0x1p20);
        takeUncovered (covered, v, out, [&] (int i) { return std::sin (x[i]); });
    }
}
} // namespace tesk::lanes
