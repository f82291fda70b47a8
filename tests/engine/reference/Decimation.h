#pragma once

// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

// The 263-tap linear-phase low-pass that brings the engine's 4x oversampled output back to the host rate:
// a Blackman-windowed sinc with its cut-off at 0.105 of the oversampled rate (0.42 of the host rate),
// normalised to unit DC gain. Its centre tap sits 131 oversampled steps (32.75 output samples) back.
//
// Threads: designDecimationTaps() and decimate() are pure and never allocate; safe on any thread.

namespace tesk::reference
{
inline constexpr int decimationTapCount = 263;

/** Fills the taps. */
void designDecimationTaps (float (&taps)[decimationTapCount]) noexcept;

/** Sum over k of taps[k] x history[(write - 1 - k) mod 263]: the newest value meets tap 0. `write` is the
    ring index the next value will go to. */
float decimate (const float (&taps)[decimationTapCount], const float (&history)[decimationTapCount],
                int write) noexcept;
} // namespace tesk::reference
