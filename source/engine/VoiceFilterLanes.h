#pragma once

// The arithmetic of up to sixteen voice filters side by side: drive, the main trapezoidal stage, the two
// second stages and the weighted mix. Each lane runs exactly the operations, in the same order, that one
// filter would run alone, so a lane's result does not depend on its neighbours or the vector width.
//
// Threads: a plain record and a pure function over it, used on the audio thread by VoiceFilter::tickAll;
// nothing here allocates, locks or waits.

#include "engine/DriveTanh.h"

namespace tesk::detail
{
/** The settings, states and inputs of the lanes in, the states and outputs out. The unused lanes of a
    register are made inert; their results are ignored. */
struct FilterLanes
{
    static constexpr int width = 4 * driveLanes; // both filter 2s of eight voices

    double input[width];
    double driven[width];   // 1 where the drive is on, else 0
    double driveGain[width];
    double driveRootGain[width];
    double cutoffHz[width];  // smoothed
    double k[width];         // 1 / q
    double compensation[width];
    double weights[6][width];
    double wet[width];
    double state[6][width];
    double output[width];   // input + wet x (clamped filtered - input)

    /** Fills one lane with an inert filter: no input, no drive. */
    void makeInert (int lane) noexcept;
};

/** Filters the first `used` lanes once (and the rest of their register) at the given rate; compiled for
    AVX2 where the processor has it. */
void runFilterLanes (FilterLanes& lanes, int used, double sampleRate) noexcept;
} // namespace tesk::detail
