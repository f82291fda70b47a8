#include "engine/LaneMath.h"

#include "engine/DoubleLanes.h"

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
constexpr int perVector = detail::doubleLanes;
static_assert (width == 2 * perVector);
using detail::BitLanes;
using detail::broadcast;
using detail::DoubleLanes;
using detail::loadLanes;
using detail::MaskLanes;
using detail::storeLanes;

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
constexpr auto atanhTerms = table<7> ([] (int n) { return 1.0 / (double) (2 * n + 3); });     // 1/3, 1/5, ...
constexpr auto expTerms = table<12> ([] (int n) { return inverseFactorial (n); });             // 1, 1, 1/2, ...
constexpr auto sineTerms = table<8> ([] (int n) { return n % 2 == 0 ? -inverseFactorial (2 * n + 3)
                                                                     : inverseFactorial (2 * n + 3); }); // -1/3!, ...

/** The polynomial with coefficients c (lowest power first) at x by Estrin's scheme: pairs of terms, then
    pairs of pairs with x^2, x^4 ..., a chain four deep instead of the twelve or more of Horner's rule. The
    rounding differs from Horner's only in the last bits. */
template <size_t n>
[[gnu::always_inline]] inline DoubleLanes polynomial (const std::array<double, n>& c, DoubleLanes x) noexcept
{
    DoubleLanes terms[n];
#pragma GCC unroll 16
    for (size_t i = 0; i < n; ++i)
        terms[i] = DoubleLanes {} + c[i]; // no coefficient is a zero, so the sum keeps each one
    DoubleLanes power = x;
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
    |s| <= 0.1716, so eight odd terms (to s^15) leave the truncation below 4e-14 relative. m - 1 is exact, which keeps the
    relative accuracy near m = 1. */
[[gnu::always_inline]] inline DoubleLanes logOfMantissa (DoubleLanes m) noexcept
{
    const DoubleLanes s = (m - 1.0) / (m + 1.0);
    const DoubleLanes s2 = s * s;
    return 2.0 * (s + s * (s2 * polynomial (atanhTerms, s2)));
}

/** log2 x for positive normal x: the binary exponent plus the logarithm of the mantissa, the mantissa
    taken into [sqrt(1/2), sqrt(2)] so the series stays short. */
[[gnu::always_inline]] inline DoubleLanes log2Of (DoubleLanes x) noexcept
{
    constexpr double inverseLn2 = 1.4426950408889634074;
    constexpr double sqrt2 = 1.4142135623730950488;
    const BitLanes bits = reinterpret<BitLanes> (x);
    const BitLanes exponentField = (bits >> 52) & 0x7ffu;
    DoubleLanes m = reinterpret<DoubleLanes> ((bits & 0x000fffffffffffffu) | 0x3ff0000000000000u);
    // The biased exponent becomes a double without an integer conversion: placed in the mantissa of 2^52.
    DoubleLanes k = reinterpret<DoubleLanes> (exponentField | 0x4330000000000000u) - (0x1p52 + 1023.0);
    const MaskLanes high = m > sqrt2;
    m = high ? m * 0.5 : m;
    k = high ? k + 1.0 : k;
    return k + logOfMantissa (m) * inverseLn2;
}

/** 2^y for |y| < 1020 with a normal result: 2^round(y) built in the exponent field, times e^t with
    t = (y - round(y)) ln 2, |t| <= 0.347, twelve Taylor terms (truncation below 1e-14). */
[[gnu::always_inline]] inline DoubleLanes exp2Of (DoubleLanes y) noexcept
{
    constexpr double ln2 = 0.69314718055994530942;
    const DoubleLanes shifted = y + roundingShift;
    const DoubleLanes whole = shifted - roundingShift;
    const BitLanes k = reinterpret<BitLanes> (shifted) - reinterpret<BitLanes> (broadcast (roundingShift));
    const DoubleLanes t = (y - whole) * ln2;
    return polynomial (expTerms, t) * reinterpret<DoubleLanes> ((k + 1023) << 52);
}

/** sin x for |x| < 2^20: x less the nearest multiple k of pi, pi taken in three parts (two of at most 32 bits,
    so k < 2^19 times them is exact, 117 bits in all) which keeps the reduced value accurate to its last bits
    even next to a zero of sin far out; then the odd Taylor series to r^17 on [-pi/2, pi/2] (truncation below
    3e-14 relative) and the sign of (-1)^k. */
[[gnu::always_inline]] inline DoubleLanes sineOf (DoubleLanes x) noexcept
{
    constexpr double inversePi = 0.31830988618379067154;
    constexpr double pi1 = 0x1.921fb544p+1;
    constexpr double pi2 = 0x1.0b4611a6p-33;
    constexpr double pi3 = 0x1.3198a2e037073p-68;
    const DoubleLanes shifted = x * inversePi + roundingShift;
    const DoubleLanes k = shifted - roundingShift;
    const BitLanes odd = (reinterpret<BitLanes> (shifted) - reinterpret<BitLanes> (broadcast (roundingShift))) << 63;
    const DoubleLanes r = ((x - k * pi1) - k * pi2) - k * pi3;
    const DoubleLanes r2 = r * r;
    const DoubleLanes s = r + r * (r2 * polynomial (sineTerms, r2));
    return reinterpret<DoubleLanes> (reinterpret<BitLanes> (s) ^ odd);
}

/** True when every lane of both vectors is covered, as nearly every call's are: one test then stands for
    eight lane by lane. */
[[gnu::always_inline]] inline bool allCovered (MaskLanes first, MaskLanes second) noexcept
{
    const MaskLanes both = first & second;
    return ((both[0] & both[1]) & (both[2] & both[3])) != 0;
}

/** Lanes the polynomials do not cover take the library's answer. */
template <typename Fallback>
[[gnu::always_inline]] inline void takeUncovered (MaskLanes covered, int offset, double* out, Fallback fallback) noexcept
{
    for (int i = 0; i < perVector; ++i)
        if (covered[i] == 0)
            out[offset + i] = fallback (offset + i);
}

/** takeUncovered over both vectors of a call. */
template <typename Fallback>
[[gnu::always_inline]] inline void takeUncovered (const MaskLanes (&covered)[2], double* out, Fallback fallback) noexcept
{
    if (allCovered (covered[0], covered[1]))
        return;
    for (int h = 0; h < 2; ++h)
        takeUncovered (covered[h], h * perVector, out, fallback);
}

/** The lanes power() covers with its polynomials, from its base and its exponent times log2 of the base. */
[[gnu::always_inline]] inline MaskLanes powerCovers (DoubleLanes x, DoubleLanes y) noexcept
{
    return (x >= 0x1p-1022) & (x <= 0x1.fffffffffffffp1023) & (y > -1020.0) & (y < 1020.0);
}

/** The lanes binaryLog() covers with its series: positive, normal and finite. */
[[gnu::always_inline]] inline MaskLanes binaryLogCovers (DoubleLanes x) noexcept
{
    return (x >= 0x1p-1022) & (x <= 0x1.fffffffffffffp1023);
}

/** The lanes sine() covers with its polynomial. */
[[gnu::always_inline]] inline MaskLanes sineCovers (DoubleLanes x) noexcept
{
    const DoubleLanes magnitude = reinterpret<DoubleLanes> (reinterpret<BitLanes> (x) & 0x7fffffffffffffffu);
    return (magnitude > 0.0) & (magnitude < 0x1p20);
}

using FloatQuad = float __attribute__ ((vector_size (perVector * sizeof (float))));

/** Four single-precision amounts as doubles: exact, so a comparison with zero gives what the float one gives,
    NaN included. */
[[gnu::always_inline]] inline DoubleLanes amountsAt (const float* amounts) noexcept
{
    FloatQuad f;
    std::memcpy (&f, amounts, sizeof f);
    return __builtin_convertvector (f, DoubleLanes);
}
} // namespace

namespace
{
// The library's answers for lanes the polynomials do not cover, as named functors: a lambda here would be
// one out-of-line symbol shared by both versions of a function in an unoptimised build.
struct LibraryPower
{
    const double* base;
    const double* exponent;
    double operator() (int i) const noexcept { return std::pow (base[i], exponent[i]); }
};

struct LibrarySine
{
    const double* x;
    double operator() (int i) const noexcept { return std::sin (x[i]); }
};

struct LibraryBinaryLog
{
    const double* x;
    double operator() (int i) const noexcept { return std::log2 (x[i]); }
};

// The bodies of the public functions, inlined into both versions of each and into the plain ones.

[[gnu::always_inline]] inline void powerLanes (const double* base, const double* exponent, double* out) noexcept
{
    const DoubleLanes x[2] { loadLanes (base), loadLanes (base + perVector) };
    const DoubleLanes y[2] { loadLanes (exponent) * log2Of (x[0]), loadLanes (exponent + perVector) * log2Of (x[1]) };
    storeLanes (out, exp2Of (y[0]));
    storeLanes (out + perVector, exp2Of (y[1]));
    takeUncovered ({ powerCovers (x[0], y[0]), powerCovers (x[1], y[1]) }, out, LibraryPower { base, exponent });
}

[[gnu::always_inline]] inline void sineLanes (const double* x, double* out) noexcept
{
    const DoubleLanes in[2] { loadLanes (x), loadLanes (x + perVector) };
    storeLanes (out, sineOf (in[0]));
    storeLanes (out + perVector, sineOf (in[1]));
    takeUncovered ({ sineCovers (in[0]), sineCovers (in[1]) }, out, LibrarySine { x });
}

[[gnu::always_inline]] inline void binaryLogLanes (const double* x, double* out) noexcept
{
    const DoubleLanes in[2] { loadLanes (x), loadLanes (x + perVector) };
    // An uncovered lane's bits may give the series anything, which its library answer then replaces.
    storeLanes (out, log2Of (in[0]));
    storeLanes (out + perVector, log2Of (in[1]));
    takeUncovered ({ binaryLogCovers (in[0]), binaryLogCovers (in[1]) }, out, LibraryBinaryLog { x });
}

[[gnu::always_inline]] inline void bendLanes (double* point, const float* amount, const double* exponent) noexcept
{
    // A lane that does not bend raises 0.5 to the first power, which the polynomials cover, and keeps its point.
    const MaskLanes bent[2] { amountsAt (amount) != 0.0, amountsAt (amount + perVector) != 0.0 }; // a NaN bends
    alignas (32) double q[width];
    storeLanes (q, loadLanes (point));
    storeLanes (q + perVector, loadLanes (point + perVector));
    const DoubleLanes x[2] { bent[0] ? loadLanes (q) : broadcast (0.5), bent[1] ? loadLanes (q + perVector) : broadcast (0.5) };
    const DoubleLanes y[2] { (bent[0] ? loadLanes (exponent) : broadcast (1.0)) * log2Of (x[0]),
                             (bent[1] ? loadLanes (exponent + perVector) : broadcast (1.0)) * log2Of (x[1]) };
    storeLanes (point, bent[0] ? exp2Of (y[0]) : loadLanes (q));
    storeLanes (point + perVector, bent[1] ? exp2Of (y[1]) : loadLanes (q + perVector));
    takeUncovered ({ powerCovers (x[0], y[0]), powerCovers (x[1], y[1]) }, point, LibraryPower { q, exponent });
}

[[gnu::always_inline]] inline void distortLanes (double* point, const float* amount) noexcept
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    const DoubleLanes d[2] { amountsAt (amount), amountsAt (amount + perVector) };
    const MaskLanes distorted[2] { d[0] != 0.0, d[1] != 0.0 }; // a NaN distorts
    const DoubleLanes q[2] { loadLanes (point), loadLanes (point + perVector) };
    const DoubleLanes x[2] { distorted[0] ? twoPi * q[0] : broadcast (1.0), distorted[1] ? twoPi * q[1] : broadcast (1.0) };
    DoubleLanes s[2] { sineOf (x[0]), sineOf (x[1]) };
    const MaskLanes covered[2] { sineCovers (x[0]), sineCovers (x[1]) };
    if (! allCovered (covered[0], covered[1]))
        for (int h = 0; h < 2; ++h)
            for (int i = 0; i < perVector; ++i)
                if (covered[h][i] == 0)
                    s[h][i] = std::sin (x[h][i]);
    storeLanes (point, distorted[0] ? q[0] + 0.45 * d[0] * s[0] : q[0]);
    storeLanes (point + perVector, distorted[1] ? q[1] + 0.45 * d[1] * s[1] : q[1]);
}
} // namespace

__attribute__ ((target_clones ("avx2", "default"))) void power (const double* base, const double* exponent,
                                                                  double* out) noexcept
{
    powerLanes (base, exponent, out);
}

__attribute__ ((target_clones ("avx2", "default"))) void sine (const double* x, double* out) noexcept
{
    sineLanes (x, out);
}

__attribute__ ((target_clones ("avx2", "default"))) void binaryLog (const double* x, double* out) noexcept
{
    binaryLogLanes (x, out);
}

__attribute__ ((target_clones ("avx2", "default"))) void bend (double* point, const float* amount,
                                                                 const double* exponent) noexcept
{
    bendLanes (point, amount, exponent);
}

__attribute__ ((target_clones ("avx2", "default"))) void distort (double* point, const float* amount) noexcept
{
    distortLanes (point, amount);
}

namespace plain
{
void power (const double* base, const double* exponent, double* out) noexcept { powerLanes (base, exponent, out); }
void sine (const double* x, double* out) noexcept { sineLanes (x, out); }
void binaryLog (const double* x, double* out) noexcept { binaryLogLanes (x, out); }
void bend (double* point, const float* amount, const double* exponent) noexcept { bendLanes (point, amount, exponent); }
void distort (double* point, const float* amount) noexcept { distortLanes (point, amount); }
} // namespace plain
} // namespace tesk::lanes
