#pragma once

// The six sounds the processor computes itself (factory indices 0-5): parameter defaults with a few
// oscillator and interaction settings changed. They all play the basic bank on every oscillator, the sine
// drawing on every LFO, an all-zero sequence and the default contours; only their parameter values differ.
//
// Threads: pure and allocation-free; safe on any thread.

#include <array>

#include "processor/ParameterTable.h"

namespace tesk
{
inline constexpr int numBuiltInSounds = 6;

/** All 343 parameter values of built-in sound `index` (0-5), in each parameter's own units. An index
    outside 0-5 gives the defaults. */
std::array<float, numParams> builtInSoundValues (int index) noexcept;
} // namespace tesk
