#pragma once

// The arithmetic of up to sixteen voice filters side by side: drive, the main trapezoidal stage, the two
// second stages and the weighted mix, read from and written to the filters themselves. Each lane runs
// exactly the operations, in the same order, that one filter would run alone, so a lane's result does not
// depend on its neighbours or the vector width.
//
// Threads: a plain record and a pure function over it, used on the audio thread by VoiceFilterBatch;
// nothing here allocates, locks or waits.

#include "engine/DriveTanh.h"
#include "engine/VoiceFilter.h"

namespace tesk::detail
{
/** Where each lane's filter keeps its settings and states, and the lanes' inputs in, outputs out. Lanes
    past the last used one in its group are made inert; their results are ignored. */
struct FilterLanes
{
    static constexpr int group = 2 * driveLanes; // worked out together: two registers whose chains overlap
    static constexpr int width = 2 * group;      // both filter 2s of eight voices

    const VoiceFilter::LaneSettings* settings[width];
    double* states[width]; // the filter's six integrator states, read and written in place
    double input[width];
    double output[width];  // input + wet x (clamped filtered - input)
    double spareStates[group - 1][6]; // the states an inert lane works on

    /** Fills one lane with an inert filter: no input, no drive, no states of its own. */
    void makeInert (int lane) noexcept;
};

/** Filters the first `used` lanes once (and the rest of their group) at the given rate; compiled for AVX2
    where the processor has it. */
void runFilterLanes (FilterLanes& lanes, int used, double sampleRate) noexcept;
} // namespace tesk::detail
