#include "engine/maths/ExactSine.h"

#include "engine/maths/ExactLanes.h"
#include "engine/maths/ExactSineTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tesk::exact
{
namespace
{
using namespace fused;
using namespace sinetable;

// How the lanes find sin x = H + L (two doubles, |L| <= ulp(H)/2) within eps = 2^-60 of the true value v:
//   x = k pi/128 + r with k = round (x 128/pi), |r| <= pi/256 (1 + 2^-35). x - k piStep[0] is exact (one
//   FMA: where k is not 0, |x| > 2^-7, so both are multiples of 2^-59, and the difference is below 2^-6, so
//   it fits 53 bits), k piStep[1] is split exactly by FMA, and the rest is rounded at 2^-110 absolute at
//   most (|k| < 2^16).
//   sin x = S + C r + S (cos r - 1) + C (sin r - r) with S, C = sin, cos (k pi/128) from the table (2^-106).
//   The Taylor polynomials stop where the next term is below 2^-65 of the result; they run on the high part
//   of r alone (2^-63.7). Away from a multiple of pi (k not a multiple of 128) |sin x| >= |S|/2, so every
//   term beyond S + C r is below 2^-12.5 |sin x| and their six roundings cost 2^-62.9; at a multiple of pi
//   S = 0 and sin x = +-sin r, whose terms are relatively smaller still. Lanes whose result is below 2^-10
//   take the library, so the 2^-110 of r is 2^-100 at most. The sum is below 2^-61.5; eps = 2^-60 leaves room.
// Then |v - H| < |L| + eps |v| <= (|L| / u + eps 2^53) u with u = ulp(H); when that is below (1 - B) u and H
// is not a power of two, v lies in H's binade and every other double lies more than B u from v (fused::decided).
// The library's error, measured on this machine over 150 M inputs against a 113-bit sin, was at most
// 0.5155 ulp; trusting it to 0.6 ulp, H is the only double the library may return whenever
// |L| < (1 - 0.6 - 2^-7) u.
constexpr double libraryUlps = 0.6;
constexpr double proven = 1.0 - libraryUlps - 0x1p-7; // eps 2^53 = 2^-7
constexpr double covered = 1024.0;
constexpr double twoPi = 2.0 * std::numbers::pi;
static_assert (twoPi == 6.283185307179586476925286766559); // the oscillators' own constant
constexpr double smallest = 0x1p-10;

// Taylor coefficients: sin r - r = r^3 (s3 + r^2 (s5 + r^2 s7)), cos r - 1 = r^2 (c2 + r^2 (c4 + r^2 c6)).
constexpr double s3 = -1.0 / 6.0, s5 = 1.0 / 120.0, s7 = -1.0 / 5040.0;
constexpr double c2 = -0.5, c4 = 1.0 / 24.0, c6 = -1.0 / 720.0;

struct Reduced
{
    __m256d k, high, low; // x = k pi/128 + high + low
};

__attribute__ ((target ("avx2,fma"), always_inline)) inline Reduced reduce (__m256d x) noexcept
{
    const __m256d k = _mm256_round_pd (_mm256_mul_pd (x, constant (stepsPerRadian)),
                                       _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256d first = _mm256_fnmadd_pd (k, constant (piStep[0]), x);
    const auto [second, secondLow] = exactProduct (k, constant (piStep[1]));
    const Pair r = exactSum (first, _mm256_sub_pd (_mm256_setzero_pd(), second));
    const __m256d low = _mm256_fnmadd_pd (k, constant (piStep[2]), _mm256_sub_pd (r.lo, secondLow));
    return { k, r.hi, low };
}

/** The table's sin and cos (high and low parts) at each lane's k: one row per lane, turned into four vectors. */
struct Angles
{
    __m256d s, sLow, c, cLow;
};

__attribute__ ((target ("avx2,fma"), always_inline)) inline Angles anglesAt (__m256d k) noexcept
{
    alignas (16) int32_t at[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (at),
                     _mm_and_si128 (_mm256_cvtpd_epi32 (k), _mm_set1_epi32 (tableSize - 1)));
    const __m256d row0 = _mm256_load_pd (sineCosine[at[0]]);
    const __m256d row1 = _mm256_load_pd (sineCosine[at[1]]);
    const __m256d row2 = _mm256_load_pd (sineCosine[at[2]]);
    const __m256d row3 = _mm256_load_pd (sineCosine[at[3]]);
    const __m256d low01 = _mm256_unpacklo_pd (row0, row1); // s0 s1 c0 c1
    const __m256d high01 = _mm256_unpackhi_pd (row0, row1); // sLow0 sLow1 cLow0 cLow1
    const __m256d low23 = _mm256_unpacklo_pd (row2, row3);
    const __m256d high23 = _mm256_unpackhi_pd (row2, row3);
    return { _mm256_permute2f128_pd (low01, low23, 0x20), _mm256_permute2f128_pd (high01, high23, 0x20),
             _mm256_permute2f128_pd (low01, low23, 0x31), _mm256_permute2f128_pd (high01, high23, 0x31) };
}

/** sin x = hi + lo (|lo| <= ulp(hi)/2) from the reduced argument, with the table's values at k. */
__attribute__ ((target ("avx2,fma"), always_inline)) inline Pair expand (const Reduced& r) noexcept
{
    const auto [s, sLow, c, cLow] = anglesAt (r.k);
    const __m256d r2 = _mm256_mul_pd (r.high, r.high);
    const __m256d cosineLess1 = _mm256_mul_pd (
        r2, _mm256_fmadd_pd (r2, _mm256_fmadd_pd (r2, constant (c6), constant (c4)), constant (c2)));
    const __m256d sineLessR = _mm256_mul_pd (
        _mm256_mul_pd (r2, r.high), _mm256_fmadd_pd (r2, _mm256_fmadd_pd (r2, constant (s7), constant (s5)), constant (s3)));

    // |S| >= sin (pi/128) > |C r| unless S is 0, so the leading sum needs no ordering.
    const auto [product, productLow] = exactProduct (c, r.high);
    const Pair lead = quickSum (s, product);

    __m256d rest = _mm256_fmadd_pd (c, r.low, sLow);
    rest = _mm256_fmadd_pd (cLow, r.high, rest);
    rest = _mm256_add_pd (rest, productLow);
    rest = _mm256_add_pd (rest, lead.lo);
    rest = _mm256_fmadd_pd (c, sineLessR, rest);
    rest = _mm256_fmadd_pd (s, cosineLess1, rest);

    return quickSum (lead.hi, rest);
}

/** The lanes whose H the library must return, as movemask bits. */
__attribute__ ((target ("avx2,fma"), always_inline)) inline int provenLanes (__m256d x, Pair sine) noexcept
{
    const __m256d magnitude = _mm256_set1_pd (-0.0);
    const __m256d inRange = _mm256_cmp_pd (_mm256_andnot_pd (magnitude, x), constant (covered), _CMP_LE_OQ);
    const __m256d large = _mm256_cmp_pd (_mm256_andnot_pd (magnitude, sine.hi), constant (smallest), _CMP_GE_OQ);
    return _mm256_movemask_pd (_mm256_and_pd (decided (sine, proven), _mm256_and_pd (inRange, large)));
}

/** Four lanes of sinesOf: each H into `sine`, returning the lanes it proves as bits. Out of line, so that the
    halves take turns through one copy of the code: the engine's hot code outgrows the instruction cache. */
__attribute__ ((target ("avx2,fma"), noinline)) unsigned provedQuarter (const double* angle, double* sine) noexcept
{
    const __m256d x = _mm256_load_pd (angle);
    const Pair value = expand (reduce (x));
    _mm256_store_pd (sine, value.hi);
    return (unsigned) provenLanes (x, value);
}

/** sin of the sineLanes angles: proved lanes from the lanes, the lanes of `wanted` they cannot prove from the
    library; the other lanes hold the unproved value. */
__attribute__ ((target ("avx2,fma"), always_inline)) inline void sinesOf (const double* angle, unsigned wanted,
                                                                           double* sine) noexcept
{
    const unsigned proved = provedQuarter (angle, sine) | provedQuarter (angle + 4, sine + 4) << 4;
    librarySines (angle, wanted & ~proved, sine);
}

__attribute__ ((target ("avx2,fma"))) void wideSines (const double* x, unsigned wanted, double* out) noexcept
{
    alignas (32) double angle[sineLanes];
    alignas (32) double sine[sineLanes];
    std::copy (x, x + sineLanes, angle);
    sinesOf (angle, wanted, sine);
    for (int h = 0; h < sineLanes; h += 4)
        _mm256_maskstore_pd (out + h, laneMask (wanted >> h), _mm256_load_pd (sine + h));
}

/** Four doubles or floats from separate loads: the stages before write these arrays a value or two at a
    time, and one wide load over several narrower stores would wait for them to reach the cache. */
__attribute__ ((target ("avx2,fma"), always_inline)) inline __m256d loadApart (const double* v) noexcept
{
    return _mm256_set_pd (v[3], v[2], v[1], v[0]);
}

__attribute__ ((target ("avx2,fma"), always_inline)) inline __m256d loadApart (const float* v) noexcept
{
    return _mm256_set_pd ((double) v[3], (double) v[2], (double) v[1], (double) v[0]);
}

__attribute__ ((target ("avx2,fma"))) void wideDistort (double* point, const float* amount, int used) noexcept
{
    const unsigned wanted = amountLanes (amount, used);
    alignas (32) double angle[sineLanes];
    alignas (32) double sine[sineLanes];
    for (int h = 0; h < sineLanes; h += 4)
        _mm256_store_pd (angle + h, _mm256_mul_pd (constant (twoPi), loadApart (point + h)));
    sinesOf (angle, wanted, sine);
    for (int h = 0; h < sineLanes; h += 4)
    {
        const __m256d at = loadApart (point + h);
        const __m256d scale = _mm256_mul_pd (constant (0.45), loadApart (amount + h));
        const __m256d distorted = _mm256_add_pd (at, _mm256_mul_pd (scale, _mm256_load_pd (sine + h)));
        _mm256_storeu_pd (point + h, _mm256_blendv_pd (at, distorted, _mm256_castsi256_pd (laneMask (wanted >> h))));
    }
}

} // namespace

void librarySines (const double* x, unsigned wanted, double* out) noexcept
{
    for (unsigned lanes = wanted; lanes != 0; lanes &= lanes - 1)
    {
        const int i = __builtin_ctz (lanes);
        out[i] = std::sin (x[i]);
    }
}

void libraryDistort (double* point, const float* amount, int used) noexcept
{
    for (int i = 0; i < used; ++i)
        if (amount[i] != 0.0f)
            point[i] = point[i] + 0.45 * (double) amount[i] * std::sin (twoPi * point[i]);
}

void distort (double* point, const float* amount, int used) noexcept
{
    if (available)
        wideDistort (point, amount, used);
    else
        libraryDistort (point, amount, used);
}

void sines (const double* x, unsigned wanted, double* out) noexcept
{
    if (available)
        wideSines (x, wanted, out);
    else
        librarySines (x, wanted, out);
}
} // namespace tesk::exact
