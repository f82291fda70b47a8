#include "engine/maths/LaneMath.h"

#include "engine/lanes/DoubleLanes.h"
#include "engine/maths/ExactPowTables.h"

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

// Minimax coefficients, lowest power first, from a Remez exchange run in mpmath at 50 digits or more (those
// marked by tools/lane_math_fit.py, which prints them) against the relative error of the whole function on its
// reduced range, then rounded to doubles; the bounds quoted are the worst relative error of the rounded
// polynomials (evaluation rounding adds a few ulps).

// log2 m = s P(s^2), s = (m - 1) / (m + 1) for m in [sqrt(1/2), sqrt(2)], |s| <= 0.1716: within 3.0e-14.
// The first coefficient is 2 / ln 2.
constexpr std::array<double, 6> binaryLogTerms { 0x1.71547652b82fep+1, 0x1.ec709dc4c1038p-1, 0x1.2776c2f1c4141p-1,
                                                 0x1.a619f475bf0b0p-2, 0x1.479d29eec1b48p-2, 0x1.214f7357b6594p-2 };

// 2^f = P(f) for f in [-1/256, 1/256]: within 7.7e-17 (tools/lane_math_fit.py).
constexpr std::array<double, 5> exp2Terms { 0x1.0000000000000p+0, 0x1.62e42fefa3685p-1, 0x1.ebfbdff82d099p-3,
                                            0x1.c6b09b179993ep-5, 0x1.3b2ab0aca129bp-7 };

// sin (2 pi t) = t P(t^2) for t in [-1/4, 1/4]: within 2.1e-16 (tools/lane_math_fit.py). The first coefficient
// is 2 pi less an ulp.
constexpr std::array<double, 8> turnSineTerms { 0x1.921fb54442d17p+2, -0x1.4abbce625bd5ep+5, 0x1.466bc67751058p+6,
                                                -0x1.32d2cce17d321p+6, 0x1.50783249cf28ap+5, -0x1.e30623c333c39p+3,
                                                0x1.e89cea02474b7p+1, -0x1.6262645a49482p-1 };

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

/** log2 x for positive normal x: the binary exponent k plus log2 of the mantissa m, taken into
    [sqrt(1/2), sqrt(2)] so the polynomial stays short. Adding the constant below to the bits carries into the
    exponent field exactly where the mantissa field exceeds that of sqrt(2), which halves m and counts one
    more in k; masking and re-biasing the low bits then gives m. m - 1 is exact, which keeps the relative
    accuracy near m = 1. */
[[gnu::always_inline]] inline DoubleLanes log2Of (DoubleLanes x) noexcept
{
    constexpr std::uint64_t foldAboveSqrt2 = 0x0010000000000000u - 0x6a09e667f3bcdu - 1u;
    const BitLanes folded = reinterpret<BitLanes> (x) + foldAboveSqrt2;
    const DoubleLanes m = reinterpret<DoubleLanes> ((folded & 0x000fffffffffffffu) + (0x3ff0000000000000u - foldAboveSqrt2));
    // The biased exponent becomes a double without an integer conversion: placed in the mantissa of 2^52.
    const DoubleLanes k = reinterpret<DoubleLanes> ((folded >> 52) | 0x4330000000000000u) - (0x1p52 + 1023.0);
    const DoubleLanes s = (m - 1.0) / (m + 1.0);
    return k + s * polynomial (binaryLogTerms, s * s);
}

/** 2^(j/128) for four lanes' steps j in 0 ... 127, read lane by lane from the exact pow's table (the
    same cache lines serve both; per-lane loads have beaten gathers on the machines measured). The rows are
    pairs of doubles, 16 bytes apart. */
[[gnu::always_inline]] inline DoubleLanes stepsOf (BitLanes j) noexcept
{
    const char* rows = reinterpret_cast<const char*> (exact::powtables::stepRows);
    const BitLanes at = j << 4;
    DoubleLanes steps;
#pragma GCC unroll 4
    for (int i = 0; i < perVector; ++i)
        std::memcpy (&steps[i], rows + at[i], sizeof (double));
    return steps;
}

/** 2^y for |y| < 1020 with a normal result: 2^(n/128) from the table times 2^f, f = y - n/128 in
    [-1/256, 1/256] for n the nearest whole number to 128 y. The addition that rounds y to a 128th leaves n in
    the low bits: its low seven bits pick the step, the rest is the octave, added to the step's exponent. */
[[gnu::always_inline]] inline DoubleLanes exp2Of (DoubleLanes y) noexcept
{
    constexpr double stepShift = roundingShift / 128.0;
    const DoubleLanes shifted = y + stepShift;
    const DoubleLanes f = y - (shifted - stepShift);
    const BitLanes n = reinterpret<BitLanes> (shifted);
    const BitLanes scale = reinterpret<BitLanes> (stepsOf (n & 127u)) + ((n >> 7) << 52);
    return polynomial (exp2Terms, f) * reinterpret<DoubleLanes> (scale);
}

/** sin (2 pi q) for |q| < 2^17, reduced in turns: q less the nearest multiple k of a half, which is exact
    (both are whole multiples of q's last place), then the odd polynomial in t = q - k on [-1/4, 1/4] and the
    sign of (-1)^(2k). Adding 1.5 x 2^51 rounds q to a half and leaves 2k's low bit as its own. No product by a
    rounded 2 pi comes first, so next to a zero of sin (2 pi q) the result keeps its relative accuracy. */
[[gnu::always_inline]] inline DoubleLanes sineOfTurnsOf (DoubleLanes q) noexcept
{
    constexpr double halfShift = roundingShift / 2.0;
    const DoubleLanes shifted = q + halfShift;
    const BitLanes odd = reinterpret<BitLanes> (shifted) << 63;
    const DoubleLanes t = q - (shifted - halfShift);
    const DoubleLanes s = t * polynomial (turnSineTerms, t * t);
    return reinterpret<DoubleLanes> (reinterpret<BitLanes> (s) ^ odd);
}

/** True when every lane of both vectors is covered, as nearly every call's are: one test then stands for
    eight lane by lane. */
[[gnu::always_inline]] inline bool allCovered (MaskLanes first, MaskLanes second) noexcept
{
    const MaskLanes both = first & second;
    return ((both[0] & both[1]) & (both[2] & both[3])) != 0;
}

/** The results with the library's answer in the lanes the polynomials do not cover, written to out. Out of
    line and cold: nearly no call has such a lane, and keeping this off the common path spares it a copy of
    the inputs and the stack spills. out may be one of the inputs the fallback reads, which it reads first. */
template <typename Fallback>
[[gnu::noinline, gnu::cold]] void finishUncovered (const MaskLanes (&covered)[2], const DoubleLanes (&result)[2],
                                                   double* out, Fallback fallback) noexcept
{
    double lanes[width];
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < perVector; ++i)
            lanes[h * perVector + i] = covered[h][i] != 0 ? result[h][i] : fallback (h * perVector + i);
    std::memcpy (out, lanes, sizeof lanes);
}

/** Stores both vectors of results to out, handing a call with any uncovered lane to finishUncovered. */
template <typename Fallback>
[[gnu::always_inline]] inline void storeCovered (const MaskLanes (&covered)[2], const DoubleLanes (&result)[2],
                                                 double* out, Fallback fallback) noexcept
{
    if (! allCovered (covered[0], covered[1]))
    {
        // Copies made here keep the stores to the stack on this path alone.
        const MaskLanes coveredHere[2] { covered[0], covered[1] };
        const DoubleLanes resultHere[2] { result[0], result[1] };
        return finishUncovered (coveredHere, resultHere, out, fallback);
    }
    storeLanes (out, result[0]);
    storeLanes (out + perVector, result[1]);
}

/** The lanes sineOfTurns() covers with its polynomial: normal and under 2^17 in magnitude. */
[[gnu::always_inline]] inline MaskLanes turnsCovers (DoubleLanes q) noexcept
{
    const DoubleLanes magnitude = reinterpret<DoubleLanes> (reinterpret<BitLanes> (q) & 0x7fffffffffffffffu);
    return (magnitude >= 0x1p-1022) & (magnitude < 0x1p17);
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
constexpr double twoPi = 6.283185307179586476925286766559;

// The library's answers for lanes the polynomials do not cover, as named functors: a lambda here would be
// one out-of-line symbol shared by both versions of a function in an unoptimised build.
struct LibraryPower
{
    const double* base;
    const double* exponent;
    double operator() (int i) const noexcept { return std::pow (base[i], exponent[i]); }
};

struct LibrarySineOfTurns
{
    const double* q;
    double operator() (int i) const noexcept { return std::sin (twoPi * q[i]); }
};

struct LibraryBinaryLog
{
    const double* x;
    double operator() (int i) const noexcept { return std::log2 (x[i]); }
};

/** The distorted point from its sine, for a vector of lanes or for one: the same operations either way. */
template <typename Value>
[[gnu::always_inline]] inline Value distortedPoint (Value point, Value amount, Value sine) noexcept
{
    return point + 0.45 * amount * sine;
}

struct LibraryDistortion
{
    const double* point;
    const float* amount;
    double operator() (int i) const noexcept
    {
        return distortedPoint (point[i], (double) amount[i], LibrarySineOfTurns { point }(i));
    }
};

// The bodies of the public functions, inlined into both versions of each and into the plain ones.

[[gnu::always_inline]] inline void powerLanes (const double* base, const double* exponent, double* out) noexcept
{
    const DoubleLanes x[2] { loadLanes (base), loadLanes (base + perVector) };
    const DoubleLanes y[2] { loadLanes (exponent) * log2Of (x[0]), loadLanes (exponent + perVector) * log2Of (x[1]) };
    storeCovered ({ powerCovers (x[0], y[0]), powerCovers (x[1], y[1]) }, { exp2Of (y[0]), exp2Of (y[1]) }, out,
                  LibraryPower { base, exponent });
}

[[gnu::always_inline]] inline void sineOfTurnsLanes (const double* q, double* out) noexcept
{
    const DoubleLanes in[2] { loadLanes (q), loadLanes (q + perVector) };
    storeCovered ({ turnsCovers (in[0]), turnsCovers (in[1]) }, { sineOfTurnsOf (in[0]), sineOfTurnsOf (in[1]) }, out,
                  LibrarySineOfTurns { q });
}

[[gnu::always_inline]] inline void binaryLogLanes (const double* x, double* out) noexcept
{
    const DoubleLanes in[2] { loadLanes (x), loadLanes (x + perVector) };
    // An uncovered lane's bits may give the polynomial anything, which its library answer then replaces.
    storeCovered ({ binaryLogCovers (in[0]), binaryLogCovers (in[1]) }, { log2Of (in[0]), log2Of (in[1]) }, out,
                  LibraryBinaryLog { x });
}

[[gnu::always_inline]] inline void bendLanes (double* point, const float* amount, const double* exponent) noexcept
{
    // A lane that does not bend raises 0.5 to the first power, which the polynomials cover, and keeps its point.
    const MaskLanes bent[2] { amountsAt (amount) != 0.0, amountsAt (amount + perVector) != 0.0 }; // a NaN bends
    const DoubleLanes q[2] { loadLanes (point), loadLanes (point + perVector) };
    const DoubleLanes x[2] { bent[0] ? q[0] : broadcast (0.5), bent[1] ? q[1] : broadcast (0.5) };
    const DoubleLanes y[2] { (bent[0] ? loadLanes (exponent) : broadcast (1.0)) * log2Of (x[0]),
                             (bent[1] ? loadLanes (exponent + perVector) : broadcast (1.0)) * log2Of (x[1]) };
    storeCovered ({ powerCovers (x[0], y[0]), powerCovers (x[1], y[1]) },
                  { bent[0] ? exp2Of (y[0]) : q[0], bent[1] ? exp2Of (y[1]) : q[1] }, point,
                  LibraryPower { point, exponent });
}

[[gnu::always_inline]] inline void distortLanes (double* point, const float* amount) noexcept
{
    // A lane that does not distort takes the sine of a quarter turn, which the polynomial covers, and keeps
    // its point.
    const DoubleLanes d[2] { amountsAt (amount), amountsAt (amount + perVector) };
    const MaskLanes distorted[2] { d[0] != 0.0, d[1] != 0.0 }; // a NaN distorts
    const DoubleLanes q[2] { loadLanes (point), loadLanes (point + perVector) };
    const DoubleLanes turns[2] { distorted[0] ? q[0] : broadcast (0.25), distorted[1] ? q[1] : broadcast (0.25) };
    storeCovered ({ turnsCovers (turns[0]), turnsCovers (turns[1]) },
                  { distorted[0] ? distortedPoint (q[0], d[0], sineOfTurnsOf (turns[0])) : q[0],
                    distorted[1] ? distortedPoint (q[1], d[1], sineOfTurnsOf (turns[1])) : q[1] },
                  point, LibraryDistortion { point, amount });
}
} // namespace

__attribute__ ((target_clones ("avx2", "default"))) void power (const double* base, const double* exponent,
                                                                  double* out) noexcept
{
    powerLanes (base, exponent, out);
}

__attribute__ ((target_clones ("avx2", "default"))) void sineOfTurns (const double* q, double* out) noexcept
{
    sineOfTurnsLanes (q, out);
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
void sineOfTurns (const double* q, double* out) noexcept { sineOfTurnsLanes (q, out); }
void binaryLog (const double* x, double* out) noexcept { binaryLogLanes (x, out); }
void bend (double* point, const float* amount, const double* exponent) noexcept { bendLanes (point, amount, exponent); }
void distort (double* point, const float* amount) noexcept { distortLanes (point, amount); }
} // namespace plain
} // namespace tesk::lanes
