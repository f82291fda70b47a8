#pragma once

// The library's sin to the bit, eight lanes at a time: the value is worked out in lanes to far more precision
// than a double holds, and returned only where that proves which double the library gives; the other lanes
// call the library. For the modulating oscillators, whose distorted phase reaches other phases, so that not
// one bit may differ from std::sin.
//
// Threads: pure functions on caller-owned arrays; safe on any thread, never allocate, lock or wait.

namespace tesk::exact
{
inline constexpr int sineLanes = 8;

/** out[i] = std::sin (x[i]), bit for bit, for each lane i whose bit (1 << i) is set in `wanted`; the other
    lanes of out are left as they are. Arrays of sineLanes values; out may not alias x. */
void sines (const double* x, unsigned wanted, double* out) noexcept;

/** The same by the library lane by lane, as sines() runs on a CPU without AVX2 and FMA. */
void librarySines (const double* x, unsigned wanted, double* out) noexcept;

/** The phase distortion with these sines: for each lane i < used whose amount is not 0 (a NaN counts),
    point[i] = point[i] + 0.45 amount[i] sin (2 pi point[i]), the same operations as one oscillator's
    distortionStage, the sine std::sin's to the bit; the other lanes stay. Arrays of sineLanes values. */
void distort (double* point, const float* amount, int used) noexcept;

/** The same by the library lane by lane, as distort() runs on a CPU without AVX2 and FMA. */
void libraryDistort (double* point, const float* amount, int used) noexcept;
} // namespace tesk::exact
