#pragma once

// The bend of a modulating oscillator's point, q^exponent, with exactly the library's bits (its output moves
// other oscillators' phases, so not one bit may differ from std::pow), a vector of lanes at a time.
// On a machine with AVX2 and FMA each lane's power is first worked out in double-double to well within one
// part in 2^62; where that value leaves only one double inside the library's proven error the lane takes it,
// and every other lane (and every lane on other machines) calls std::pow. ExactPow.cpp holds the analysis.
//
// Threads: pure functions on caller-owned arrays; safe on any thread, never allocate, lock or wait.

#include <cstdint>

namespace tesk::exact
{
inline constexpr int powLanes = 8;

/** point[i] = std::pow (point[i], exponent[i]) to the bit for every i < used whose amount[i] (the bend) is
    not 0 (a NaN counts); the other lanes stay. Arrays of powLanes values, all of them readable. */
void bend (double* point, const double* exponent, const float* amount, int used) noexcept;

namespace powprobe
{
inline constexpr int width = 4;

/** Where the double-double stage covers base[i]^exponent[i] (bit i of the result), its value hi[i] + lo[i]
    before the decision which double the library returns; 0 on a machine without AVX2 and FMA. Four lanes;
    for measuring the library's error and for tests. */
uint32_t estimate (const double* base, const double* exponent, double* hi, double* lo) noexcept;

/** Which of four lanes take the double-double value instead of calling the library (bit i for lane i), and
    that value in out; 0 on a machine without AVX2 and FMA. */
uint32_t trusted (const double* base, const double* exponent, double* out) noexcept;
} // namespace powprobe
} // namespace tesk::exact
