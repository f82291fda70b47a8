#pragma once

// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

// The memory of one oscillator between calls: the band-limited level last chosen and what it was chosen for.
//
// Threads: a plain value owned by one voice and touched only by the thread that renders that voice (the
// audio thread for real voices). Nothing here allocates, locks or waits.

namespace tesk::reference
{
/** Band-limited level remembered for one frequency and hard-sync ratio, so that a steady pitch skips the
    logarithm. The default state (frequency -1, ratio -1) is the voice-reset state and matches no real call. */
struct OscillatorCache
{
    double frequency = -1.0; // Hz the level was chosen for
    float syncRatio = -1.0f; // hard-sync ratio the level was chosen for
    float mipLevel = 0.0f;   // level handed to the bank read
};
} // namespace tesk::reference
