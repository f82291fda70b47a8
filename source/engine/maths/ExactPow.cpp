#include "engine/maths/ExactPow.h"

#include "engine/maths/ExactLanes.h"
#include "engine/maths/ExactPowTables.h"

#include <cmath>

// How a lane's value is found (x = base, y = exponent; x positive and normal, |y| <= 16, |y ln x| <= 660):
//   x = 2^e m; m times the table's inverse of its interval's centre is 1 + r, held exactly as r + rLow (a
//   product's rounding, which leaves |r| <= 2^-8 so that r = p - 1 is exact, and its fused remainder).
//   ln x = e ln2 - ln (inverse) + ln (1 + r): ln (1 + r) is its Taylor series to r^8 with r and r^2/2 carried
//   exactly, and rLow enters as rLow (1 - r). hi gathers the large terms by exact two-sums; lo the rest.
//   y ln x = product + productLow, product = y hi, its fused remainder in productLow. The step n is product
//   rounded to a multiple of ln2/128; product - n lnStepHigh is exact (both are multiples of 2^-61 there and
//   it is under 2^-8), and its rounded sum with productLow - n lnStepLow is s, |s| <= 2^-8.5, so that the
//   sum's rounding is at most half an ulp of 2^-9, 2^-62. x^y = 2^(n/128) e^s: 2^(n/128) is the table's pair
//   scaled by the octave, e^s - 1 - s its Taylor series to s^6, the leading 1 + s carried exactly.
// Absolute error of hi + lo as ln x: truncation at r^8 under 2^-75; rLow's dropped terms,
//   |rLow| (r^2 + |rLow|) <= 2^-53 2^-16 = 2^-69; the nine roundings of lo, each under 2^-53 of at most
//   2^-24, 2^-74; e ln2Low and the tables' pairs, 2^-86 + 2^-106. Together under 2^-68.5.
// Error of s as y ln x - n ln2/128: 16 2^-68.5 = 2^-64.5 from ln x, productLow's roundings 2^-73, n's
//   ln2/128 beyond its pair 2^17 2^-113, product's own pair exact, and the sum's rounding 2^-62: under
//   2^-61.7, which e^s turns into a relative error under 2^-61.7 (1 + 2^-8).
// Relative error of 2^(n/128) e^s given s: truncation at s^6 2^-71.8; the series' roundings on
//   |e^s - 1 - s| <= 2^-18 and the low sums, under 6 2^-53 2^-16 = 2^-66.4; the table 2^-105. So
//   |hi + lo - x^y| <= eps x^y for eps = 2^-61.6 (held as 2^-61 below, with room).
// The decision (fused::decided): with 2^53 eps = 2^-8, |lo| < (1 - B - 2^-8) ulp (hi) leaves the library no
//   double but hi. (Carrying the sum's rounding too would hold eps to 2^-64 and the margin to 2^-9 for seven
//   more operations a lane; the margin costs about one in 230 of the lanes they would decide.)
// B: glibc 2.36's pow, measured on 2.4 10^8 inputs (bases in [0, 1) with some crowded towards 0, exponents
//   2^(2c) for float c in [-1, 1], and in [-16, 16]) against this double-double (itself checked against
//   libquadmath's powq on 3.6 10^6 of them: worst relative error 2^-65.2), erred by at most 0.5084 ulp.
//   B = 0.55 leaves room six times that excess; about one lane in ten is then handed to the library.

namespace tesk::exact
{
namespace
{
using namespace fused;
using namespace powtables;
using powprobe::width;

constexpr double libraryUlps = 0.55;                    // B, see above
constexpr double trustedLow = 1.0 - libraryUlps - 0x1p-8; // |lo| below this many ulps of hi decides hi
constexpr double largestExponent = 16.0;
constexpr double largestLog = 660.0; // |y ln x|: the result and its ulp stay far from subnormal and overflow

/** Four lanes' table indices, each in 0 ... 127, as scalars: lanes 0 and 1, then 2 and 3. */
struct Indices
{
    long long at[4];
};

__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline Indices indicesOf (__m256i index) noexcept
{
    const __m128i first = _mm256_castsi256_si128 (index);
    const __m128i second = _mm256_extracti128_si256 (index, 1);
    return { { _mm_cvtsi128_si64 (first), _mm_extract_epi64 (first, 1), _mm_cvtsi128_si64 (second),
               _mm_extract_epi64 (second, 1) } };
}

/** The log table's columns for four lanes: one load per lane and a transpose (gathers are slower). */
struct LogColumns
{
    __m256d inverse, high, low;
};

__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline LogColumns logColumns (__m256i index) noexcept
{
    const Indices at = indicesOf (index);
    const __m256d r0 = _mm256_load_pd (logRows[at.at[0]]);
    const __m256d r1 = _mm256_load_pd (logRows[at.at[1]]);
    const __m256d r2 = _mm256_load_pd (logRows[at.at[2]]);
    const __m256d r3 = _mm256_load_pd (logRows[at.at[3]]);
    const __m256d evens01 = _mm256_unpacklo_pd (r0, r1), odds01 = _mm256_unpackhi_pd (r0, r1);
    const __m256d evens23 = _mm256_unpacklo_pd (r2, r3), odds23 = _mm256_unpackhi_pd (r2, r3);
    return { _mm256_permute2f128_pd (evens01, evens23, 0x20), _mm256_permute2f128_pd (odds01, odds23, 0x20),
             _mm256_permute2f128_pd (evens01, evens23, 0x31) };
}

/** 2^(j/128) as a pair for four lanes' steps j. */
__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline Pair stepColumns (__m256i index) noexcept
{
    const Indices at = indicesOf (index);
    const __m256d rows02 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (stepRows[at.at[0]])),
                                                 _mm_load_pd (stepRows[at.at[2]]), 1);
    const __m256d rows13 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (stepRows[at.at[1]])),
                                                 _mm_load_pd (stepRows[at.at[3]]), 1);
    return { _mm256_unpacklo_pd (rows02, rows13), _mm256_unpackhi_pd (rows02, rows13) };
}

/** ln x for positive normal x as hi + lo, lo not normalised but under 2^-24 beside |hi| >= 2^-10 (or both
    tiny where x is within 2^-9 of 1, where the interval's inverse is 1 and no table term enters). */
__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline Pair naturalLog (__m256d x) noexcept
{
    // w's top bits are e + 1023, the rest the reduced mantissa's pattern above logOffset.
    const __m256i w = _mm256_add_epi64 (_mm256_castpd_si256 (x), bitsOf ((1023ull << 52) - logOffset));
    const __m256i fraction = _mm256_and_si256 (w, bitsOf ((1ull << 52) - 1));
    const __m256i index = _mm256_srli_epi64 (fraction, intervalShift);
    const __m256d m = _mm256_castsi256_pd (_mm256_add_epi64 (fraction, bitsOf (logOffset)));
    const __m256d biased = _mm256_castsi256_pd (_mm256_or_si256 (_mm256_srli_epi64 (w, 52), bitsOf (0x4330000000000000)));
    const __m256d e = _mm256_sub_pd (biased, constant (0x1p52 + 1023.0));

    const LogColumns table = logColumns (index);
    const __m256d p = _mm256_mul_pd (m, table.inverse);
    const __m256d rLow = _mm256_fmsub_pd (m, table.inverse, p);
    const __m256d r = _mm256_sub_pd (p, constant (1.0)); // exact: p lies within 2^-8 of 1

    // Fast two-sums all: |e ln2High| >= ln 2 exceeds the table's |ln (inverse)| <= 0.35 unless e is 0; then
    // |a.hi| >= 0.34 dwarfs r and r^2/2, and with e = 0 the table's script checks |a.hi| - |r| >= 2^-16 unless
    // a.hi is 0, where b.hi = r.
    const Pair a = quickSum (_mm256_mul_pd (e, constant (ln2High)), table.high);
    const Pair b = quickSum (a.hi, r);
    const auto [square, squareLow] = exactProduct (r, r);
    const Pair c = quickSum (b.hi, _mm256_mul_pd (square, constant (-0.5)));

    __m256d series = constant (-1.0 / 8.0);
    series = _mm256_fmadd_pd (series, r, constant (1.0 / 7.0));
    series = _mm256_fmadd_pd (series, r, constant (-1.0 / 6.0));
    series = _mm256_fmadd_pd (series, r, constant (1.0 / 5.0));
    series = _mm256_fmadd_pd (series, r, constant (-1.0 / 4.0));
    series = _mm256_fmadd_pd (series, r, constant (1.0 / 3.0));
    __m256d lo = _mm256_mul_pd (_mm256_mul_pd (square, r), series);
    lo = _mm256_add_pd (lo, _mm256_fnmadd_pd (rLow, r, rLow));
    lo = _mm256_fmadd_pd (squareLow, constant (-0.5), lo);
    lo = _mm256_add_pd (lo, table.low);
    lo = _mm256_fmadd_pd (e, constant (ln2Low), lo);
    lo = _mm256_add_pd (lo, _mm256_add_pd (a.lo, _mm256_add_pd (b.lo, c.lo)));
    return { c.hi, lo };
}

/** x^y for four lanes: the value before scaling, the power of two that scales it, and which lanes the
    analysis covers. */
struct Estimate
{
    Pair value;
    __m256d scale;
    __m256d covered;
};

__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline Estimate estimateLanes (__m256d x, __m256d y) noexcept
{
    const Pair ln = naturalLog (x);
    // z = product + productLow; the step n comes from the product alone, so the table read need not wait
    // for the low parts.
    const Pair yHi = exactProduct (y, ln.hi);
    const __m256d product = yHi.hi;
    const __m256d productLow = _mm256_fmadd_pd (y, ln.lo, yHi.lo);
    const __m256d shifter = constant (0x1.8p52);
    const __m256d shifted = _mm256_fmadd_pd (product, constant (stepsPerLn2), shifter);
    const __m256d n = _mm256_sub_pd (shifted, shifter);
    const __m256d s = _mm256_add_pd (_mm256_fnmadd_pd (n, constant (lnStepHigh), product), // exact (see above)
                                     _mm256_fnmadd_pd (n, constant (lnStepLow), productLow));
    const __m256i steps = _mm256_sub_epi64 (_mm256_castpd_si256 (shifted), _mm256_castpd_si256 (shifter));
    const __m256i index = _mm256_and_si256 (steps, bitsOf (127));
    const __m256i octaves = _mm256_srli_epi64 (_mm256_add_epi64 (steps, bitsOf (1023 << 7)), 7);

    __m256d series = constant (1.0 / 720.0);
    series = _mm256_fmadd_pd (series, s, constant (1.0 / 120.0));
    series = _mm256_fmadd_pd (series, s, constant (1.0 / 24.0));
    series = _mm256_fmadd_pd (series, s, constant (1.0 / 6.0));
    series = _mm256_fmadd_pd (series, s, constant (0.5));
    const __m256d beyondLinear = _mm256_mul_pd (_mm256_mul_pd (s, s), series); // e^s - 1 - s
    const __m256d beyondOne = _mm256_add_pd (s, beyondLinear);

    const Pair step = stepColumns (index);
    const __m256d stepHi = step.hi;
    const __m256d stepLo = step.lo;
    const auto [linear, linearLow] = exactProduct (stepHi, s);
    const __m256d rest = _mm256_add_pd (_mm256_fmadd_pd (stepHi, beyondLinear, _mm256_fmadd_pd (stepLo, beyondOne, stepLo)),
                                        linearLow);
    const Pair lead = quickSum (stepHi, linear);
    const Pair value = quickSum (lead.hi, _mm256_add_pd (lead.lo, rest));

    const __m256i xBits = _mm256_castpd_si256 (x);
    const __m256i normal = _mm256_and_si256 (_mm256_cmpgt_epi64 (xBits, bitsOf ((1ull << 52) - 1)),
                                             _mm256_cmpgt_epi64 (bitsOf (0x7ff0000000000000), xBits));
    const __m256d absMask = _mm256_castsi256_pd (bitsOf (0x7fffffffffffffff));
    const __m256d inRange = _mm256_and_pd (_mm256_cmp_pd (_mm256_and_pd (y, absMask), constant (largestExponent), _CMP_LE_OQ),
                                           _mm256_cmp_pd (_mm256_and_pd (product, absMask), constant (largestLog), _CMP_LE_OQ));
    return { value, _mm256_castsi256_pd (_mm256_slli_epi64 (octaves, 52)),
             _mm256_and_pd (inRange, _mm256_castsi256_pd (normal)) };
}

/** The lanes the analysis covers whose double-double value leaves the library no other double. */
__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline __m256d decidedLanes (const Estimate& e) noexcept
{
    return _mm256_and_pd (decided (e.value, trustedLow), e.covered);
}

__attribute__ ((target ("avx2,fma"))) uint32_t estimateFast (const double* base, const double* exponent, double* hi,
                                                              double* lo) noexcept
{
    const Estimate e = estimateLanes (_mm256_loadu_pd (base), _mm256_loadu_pd (exponent));
    _mm256_storeu_pd (hi, _mm256_mul_pd (e.value.hi, e.scale));
    _mm256_storeu_pd (lo, _mm256_mul_pd (e.value.lo, e.scale));
    return (uint32_t) _mm256_movemask_pd (e.covered);
}

__attribute__ ((target ("avx2,fma"))) uint32_t trustedFast (const double* base, const double* exponent, double* out) noexcept
{
    const Estimate e = estimateLanes (_mm256_loadu_pd (base), _mm256_loadu_pd (exponent));
    _mm256_storeu_pd (out, _mm256_mul_pd (e.value.hi, e.scale));
    return (uint32_t) _mm256_movemask_pd (decidedLanes (e));
}

/** std::pow in each lane of q set in `lanes`. */
void libraryPow (double* q, const double* exponent, uint32_t lanes) noexcept
{
    for (; lanes != 0; lanes &= lanes - 1)
    {
        const int i = __builtin_ctz (lanes);
        q[i] = std::pow (q[i], exponent[i]);
    }
}

/** Four lanes' decisions, for the lanes set in `wanted`: the decided ones take the estimate at q; returns
    the lanes left to the library. */
__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline uint32_t storeDecided (double* q, const Estimate& e,
                                                                                          uint32_t wanted) noexcept
{
    const __m256d store = _mm256_and_pd (decidedLanes (e), _mm256_castsi256_pd (laneMask (wanted)));
    _mm256_maskstore_pd (q, _mm256_castpd_si256 (store), _mm256_mul_pd (e.value.hi, e.scale));
    return wanted & ~(uint32_t) _mm256_movemask_pd (store);
}

__attribute__ ((target ("avx2,fma"))) void exactPowFast (double* q, const double* exponent, uint32_t wanted) noexcept
{
    static_assert (powLanes == 2 * width);
    // Both halves before either's library calls: their long chains of dependent operations overlap.
    const Estimate low = estimateLanes (_mm256_loadu_pd (q), _mm256_loadu_pd (exponent));
    const Estimate high = estimateLanes (_mm256_loadu_pd (q + width), _mm256_loadu_pd (exponent + width));
    libraryPow (q, exponent, storeDecided (q, low, wanted & 0xf) | storeDecided (q + width, high, wanted >> width) << width);
}
} // namespace

void bend (double* q, const double* exponent, const float* amount, int used) noexcept
{
    static_assert (powLanes == 8);
    const uint32_t wanted = amountLanes (amount, used);
    if (available)
        exactPowFast (q, exponent, wanted);
    else
        libraryPow (q, exponent, wanted);
}

namespace powprobe
{
uint32_t estimate (const double* base, const double* exponent, double* hi, double* lo) noexcept
{
    return available ? estimateFast (base, exponent, hi, lo) : 0;
}

uint32_t trusted (const double* base, const double* exponent, double* out) noexcept
{
    return available ? trustedFast (base, exponent, out) : 0;
}
} // namespace powprobe
} // namespace tesk::exact
