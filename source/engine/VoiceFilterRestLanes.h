#pragma once

// The step of resting filters side by side: while a filter rests (VoiceFilterRests.h), its step moves only the
// smoothed cutoff toward its target and hands the bank its input. The filter pass gathers that for one filter
// of every voice into arrays indexed by voice and steps them all at once here. Each lane runs exactly the
// operations VoiceFilter::cutoffTargetHz and VoiceFilter::glideRestingCutoff run for one filter, in the same
// order, so every cutoff is the one-by-one cutoff to the bit.
//
// Threads: a pure function over its arguments, called by the engine's filter pass on the audio thread; it
// never allocates, locks or waits.

#include <cstdint>

#include "engine/VoiceFilterLanes.h"

namespace tesk::detail
{
inline constexpr int restingLanes = 2 * driveLanes; // one filter of each of eight voices

/** For the lanes whose bit (1 << lane) is set in `lanes`: moves the smoothed cutoff in `cutoff` one resting
    step toward its target `cutoffHz` held to 20 Hz ... cutoffCeilingHz, and writes the new cutoff and the
    `input`, as doubles, into the bank's slot `first` + lane. Other lanes' cutoffs and slots keep what they
    hold. Compiled for AVX2 where the processor has it. */
void stepRestingLanes (FilterBank& bank, int first, uint32_t lanes, const float* cutoffHz, const float* input,
                       float* cutoff, double cutoffCeilingHz, float smoothing) noexcept;
} // namespace tesk::detail
