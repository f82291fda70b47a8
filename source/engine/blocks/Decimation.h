#pragma once

// The 263-tap linear-phase low-pass that brings the engine's 4x oversampled output back to the host rate:
// a Blackman-windowed sinc with its cut-off at 0.105 of the oversampled rate (0.42 of the host rate),
// normalised to unit DC gain. Its centre tap sits 131 oversampled steps (32.75 output samples) back.
//
// Threads: designDecimationTaps() and decimate() are pure and never allocate; safe on any thread.

namespace tesk
{
inline constexpr int decimationTapCount = 263;

/** Fills the taps. */
void designDecimationTaps (float (&taps)[decimationTapCount]) noexcept;

/** Sum over k of taps[k] x history[(write - 1 - k) mod 263]: the newest value meets tap 0. `write` is the
    ring index the next value will go to. */
float decimate (const float (&taps)[decimationTapCount], const float (&history)[decimationTapCount],
                int write) noexcept;

/** The same sum from the taps in reverse order (reversedTaps[m] = taps[262 - m]), computed as two straight
    dot products over the ring with several partial sums, so it vectorises. The rounding differs from the
    one-by-one sum by a few units in the last place of the result. */
float decimateReversed (const float (&reversedTaps)[decimationTapCount], const float (&history)[decimationTapCount],
                        int write) noexcept;

/** A ring written twice over: each value at its index i and at i + 263, so the 263 newest values always lie
    in one straight run and a decimation needs no second run nor a short tail at the ring's end. Indices 0 to
    262 hold what the plain ring would. */
inline constexpr int mirroredRingLength = 2 * decimationTapCount;

/** decimateReversed()'s sum over a mirrored ring, as one straight dot product: reversedTaps[m] x
    ring[write + m] summed into partial sum m mod 8, the eight then added pairwise. `write` is the index the
    next value will go to, 0 to 262. */
float decimateMirrored (const float (&reversedTaps)[decimationTapCount], const float (&ring)[mirroredRingLength],
                        int write) noexcept;
} // namespace tesk
