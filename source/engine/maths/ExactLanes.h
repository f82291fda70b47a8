#pragma once

// What the exact pow and sine share, for their .cpp files alone: whether this machine has AVX2 and FMA
// (decided once, before any audio), double-double sums and products on four lanes, and the rounding
// decision: whether a value hi + lo, within a known error of the true one, leaves the library no double but hi.
//
// Threads: pure functions; the CPU check runs during static initialisation.

#include <cstdint>
#include <immintrin.h>

// The vectors never cross a call boundary by value (every function taking them is inlined): no call depends
// on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::exact::fused
{
inline bool present() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

inline const bool available = present();

struct Pair
{
    __m256d hi, lo;
};

__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline __m256d constant (double c) noexcept
{
    return _mm256_set1_pd (c);
}

__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline __m256i bitsOf (uint64_t c) noexcept
{
    return _mm256_set1_epi64x ((long long) c);
}

/** hi + lo = a + b exactly when |a| >= |b| or a is 0 (Dekker's fast two-sum). */
__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline Pair quickSum (__m256d a, __m256d b) noexcept
{
    const __m256d hi = _mm256_add_pd (a, b);
    return { hi, _mm256_sub_pd (b, _mm256_sub_pd (hi, a)) };
}

/** hi + lo = a + b exactly, whatever their sizes (Knuth's two-sum). */
__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline Pair exactSum (__m256d a, __m256d b) noexcept
{
    const __m256d hi = _mm256_add_pd (a, b);
    const __m256d bPart = _mm256_sub_pd (hi, a);
    const __m256d aPart = _mm256_sub_pd (hi, bPart);
    return { hi, _mm256_add_pd (_mm256_sub_pd (a, aPart), _mm256_sub_pd (b, bPart)) };
}

/** hi + lo = a b exactly (the fused remainder), barring underflow. */
__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline Pair exactProduct (__m256d a, __m256d b) noexcept
{
    const __m256d hi = _mm256_mul_pd (a, b);
    return { hi, _mm256_fmsub_pd (a, b, hi) };
}

/** All bits set in lane i where bit i of `lanes` is set, for the low four bits. */
__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline __m256i laneMask (uint32_t lanes) noexcept
{
    const __m256i bit = _mm256_set_epi64x (8, 4, 2, 1);
    return _mm256_cmpeq_epi64 (_mm256_and_si256 (_mm256_set1_epi64x (lanes), bit), bit);
}

/** A bit for each of the first `used` of eight amounts that is not 0 (a NaN counts). */
[[gnu::always_inline]] inline uint32_t amountLanes (const float* amount, int used) noexcept
{
    const __m128 zero = _mm_setzero_ps();
    const int moved = _mm_movemask_ps (_mm_cmpneq_ps (_mm_loadu_ps (amount), zero)) // unordered: NaNs
                      | _mm_movemask_ps (_mm_cmpneq_ps (_mm_loadu_ps (amount + 4), zero)) << 4;
    return (uint32_t) moved & ((1u << used) - 1);
}

/** The lanes where the library must return hi: hi + lo is within eps |v| of the true value v, the library
    within B ulps of it, and `trustedLow` = 1 - B - 2^53 eps. Should the library give R other than hi,
    |R - hi| >= u = ulp (hi) while v lies within |lo| + 2^53 eps u of hi, so R would lie more than
    u - |lo| - 2^53 eps u from v: over B u when |lo| < trustedLow u. Where hi is a power of two the double
    below lies half u away, and the lane is left undecided. hi must be normal, at least 2^-1000. */
__attribute__ ((target ("avx2,fma"))) [[gnu::always_inline]] inline __m256d decided (Pair value, double trustedLow) noexcept
{
    const __m256i bits = _mm256_castpd_si256 (value.hi);
    const __m256i fraction = _mm256_and_si256 (bits, bitsOf ((1ull << 52) - 1));
    const __m256d powerOfTwo = _mm256_castsi256_pd (_mm256_cmpeq_epi64 (fraction, _mm256_setzero_si256()));
    const __m256d ulp = _mm256_castsi256_pd (
        _mm256_sub_epi64 (_mm256_and_si256 (bits, bitsOf (0x7ff0000000000000)), bitsOf (52ull << 52)));
    const __m256d absLow = _mm256_and_pd (value.lo, _mm256_castsi256_pd (bitsOf (0x7fffffffffffffff)));
    const __m256d close = _mm256_cmp_pd (absLow, _mm256_mul_pd (ulp, constant (trustedLow)), _CMP_LT_OQ);
    return _mm256_andnot_pd (powerOfTwo, close);
}
} // namespace tesk::exact::fused
