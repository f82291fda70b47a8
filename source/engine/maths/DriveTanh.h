#pragma once

// The hyperbolic tangent of the filter drive, four values at a time.
//
// Threads: pure functions of their arguments; callable anywhere. They never allocate, lock or wait.
//
// tanh |x| = e / (e + 2) with e = exp (2 |x|) - 1, and e is built from 2^k (1 + p (r)) for 2 |x| = k ln 2 + r,
// |r| <= ln 2 / 2, p the degree-11 Taylor polynomial of exp (r) - 1 (truncation below 1e-13 relative). While
// k = 0 the small-argument case keeps its relative accuracy (e = p exactly); above it 2^k (1 + p) is at
// least 1.4, so subtracting 1 loses under two bits. Every step is plain IEEE arithmetic, so the result does
// not depend on the lanes' width or the instruction set. Beyond |x| = 20 tanh rounds to +-1, and the
// argument is held there so infinities give +-1; NaN stays NaN; the sign (also of zero) is copied back.

#include <bit>
#include <cstdint>

#include "engine/lanes/DoubleLanes.h"

namespace tesk::detail
{
inline constexpr int driveLanes = doubleLanes;

// Lanes pass by value only between always-inlined functions, so no call ever depends on their ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

[[gnu::always_inline]] inline DoubleLanes absoluteLanes (DoubleLanes x) noexcept
{
    return (DoubleLanes) ((BitLanes) x & 0x7fffffffffffffffull);
}

[[gnu::always_inline]] inline DoubleLanes tanhLanes (DoubleLanes x) noexcept
{
    constexpr std::uint64_t signBit = 0x8000000000000000ull;
    constexpr double saturation = 20.0;
    constexpr double roundingBias = 0x1.8p52; // adding it rounds a small non-negative value to an integer
    constexpr double inverseLn2 = 0x1.71547652b82fep0;
    constexpr double ln2High = 0x1.62e42fee00000p-1; // few enough bits that k x ln2High is exact
    constexpr double ln2Low = 0x1.a39ef35793c76p-33;

    const BitLanes sign = (BitLanes) x & signBit;
    DoubleLanes ax = absoluteLanes (x);
    ax = ax > saturation ? broadcast (saturation) : ax; // NaN compares false and passes through

    const DoubleLanes t = ax + ax;
    const DoubleLanes shifted = t * inverseLn2 + roundingBias;
    const DoubleLanes k = shifted - roundingBias;
    const DoubleLanes r = (t - k * ln2High) - k * ln2Low;

    // exp (r) - 1 = r (1 + r / 2! + ... + r^10 / 11!), the bracket by Estrin's scheme: pairs, then pairs of
    // pairs, so the chain from r to the result is four multiply-adds deep instead of eleven.
    const DoubleLanes r2 = r * r;
    const DoubleLanes r4 = r2 * r2;
    const DoubleLanes r8 = r4 * r4;
    const DoubleLanes a0 = 1.0 + r * (1.0 / 2.0);
    const DoubleLanes a1 = 1.0 / 6.0 + r * (1.0 / 24.0);
    const DoubleLanes a2 = 1.0 / 120.0 + r * (1.0 / 720.0);
    const DoubleLanes a3 = 1.0 / 5040.0 + r * (1.0 / 40320.0);
    const DoubleLanes a4 = 1.0 / 362880.0 + r * (1.0 / 3628800.0);
    const DoubleLanes b0 = a0 + r2 * a1;
    const DoubleLanes b1 = a2 + r2 * a3;
    const DoubleLanes b2 = a4 + r2 * (1.0 / 39916800.0);
    const DoubleLanes p = r * ((b0 + r4 * b1) + r8 * b2);

    // The integer k sits in the low bits of `shifted`; 2^k is assembled from it directly.
    const BitLanes exponent = (BitLanes) shifted - std::bit_cast<std::uint64_t> (roundingBias) + 1023u;
    const DoubleLanes scale = (DoubleLanes) (exponent << 52);
    const DoubleLanes e = scale * p + (scale - 1.0);
    const DoubleLanes y = e / (e + 2.0);
    return (DoubleLanes) ((BitLanes) y | sign);
}
#pragma GCC diagnostic pop
/** tanh of driveLanes values from `in` into `out` (which may be the same array), as the filter computes it. */
void driveTanh (const double* in, double* out) noexcept;
} // namespace tesk::detail
