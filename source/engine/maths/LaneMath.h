#pragma once

// Batched double-precision pow, sin and log2 for the oscillators that only sound (the carrier of the A/B pair,
// the sub oscillator, oscillators C-F): eight lanes at a time, pow and log2 within a few parts in 1e13 of the
// library's results over every input they can receive, sin (2 pi q) within 1e-15 of its true value (the
// polynomials are fitted to that, far inside what a sounding oscillator needs). Lanes the polynomials do not cover
// (zero, subnormal, huge, non-finite) are handed to the library, so those give exactly what it gives.
// Nothing on a phase path may use these: their last bits differ.
//
// Threads: pure functions on caller-owned arrays; safe on any thread, never allocate, lock or wait.

namespace tesk::lanes
{
inline constexpr int width = 8;

/** out[i] = std::pow (base[i], exponent[i]) to within 1e-12 relative for 0 < base, base^exponent normal;
    otherwise exactly std::pow. Arrays of `width` values; out may alias neither input. */
void power (const double* base, const double* exponent, double* out) noexcept;

/** out[i] = sin (2 pi q[i]) to within 1e-15 relative of the true value for 2^-1022 <= |q| < 2^17 (reduced in
    turns, so more accurate than std::sin of a rounded 2 pi q next to its zeros); otherwise exactly
    std::sin (2 pi q[i]) with 2 pi rounded to a double. Arrays of `width` values; out may not alias q. */
void sineOfTurns (const double* q, double* out) noexcept;

/** out[i] = std::log2 (x[i]) to within 1e-12 relative for positive normal finite x; otherwise exactly
    std::log2. Arrays of `width` values; out may not alias x. */
void binaryLog (const double* x, double* out) noexcept;

/** The bend of the sounding oscillator's points: where amount[i] is not 0 (a NaN counts as a bend),
    point[i] = power (point[i], exponent[i]) as power() gives it; elsewhere point[i] stays and exponent[i] is
    not read. Arrays of `width` values. */
void bend (double* point, const float* amount, const double* exponent) noexcept;

/** The phase distortion of the sounding oscillator's points: where amount[i] is not 0 (NaN included),
    point[i] += 0.45 amount[i] sin (2 pi point[i]) as sineOfTurns() gives it; elsewhere point[i] stays. */
void distort (double* point, const float* amount) noexcept;

/** The same functions built for any x86-64 alone, never the AVX2 version: the tests hold the two to the
    same bits. */
namespace plain
{
void power (const double* base, const double* exponent, double* out) noexcept;
void sineOfTurns (const double* q, double* out) noexcept;
void binaryLog (const double* x, double* out) noexcept;
void bend (double* point, const float* amount, const double* exponent) noexcept;
void distort (double* point, const float* amount) noexcept;
} // namespace plain
} // namespace tesk::lanes
