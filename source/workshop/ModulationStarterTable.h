#pragma once

// The starters' data: LFO contours, sequencer step values and envelope settings.
//
// Threads: constant data; any thread.

#include <array>
#include <initializer_list>

#include "engine/blocks/Breakpoints.h"

namespace tesk::starters
{

inline const std::array<std::initializer_list<Breakpoints::Point>, 3> lfoContours { {
    { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } },
    { { 0.0f, 1.0f, 2.0f }, { 0.25f, -1.0f, 2.0f }, { 0.5f, 0.6f, 2.0f }, { 0.75f, -0.6f, 2.0f }, { 1.0f, 1.0f, 0.0f } },
    { { 0.0f, -1.0f, 0.7f }, { 0.5f, 1.0f, -0.7f }, { 1.0f, -1.0f, 0.0f } },
} };
inline constexpr float lfoTempo = 4.0f;    // "1/4"
inline constexpr float seqSteps = 8.0f;
inline constexpr float seqLength = 5.0f;   // "1/8 / step"

// Eight steps repeated four times. The wave's zero crossings are the float roundings of the double sine
// of a multiple of pi, so the first is exactly 0 and the others are tiny, not zero.
inline constexpr std::array<float, 8> risingStaircase { -1.0f, -0.71428573f, -0.4285714f, -0.14285713f,
                                                        0.1428572f, 0.42857146f, 0.71428573f, 1.0f };
inline constexpr std::array<float, 32> eightStepWave {
    0.0f, 0.70710677f, 1.0f, 0.70710677f, 1.2246469e-16f, -0.70710677f, -1.0f, -0.70710677f,
    -2.4492937e-16f, 0.70710677f, 1.0f, 0.70710677f, 3.6739403e-16f, -0.70710677f, -1.0f, -0.70710677f,
    -4.8985874e-16f, 0.70710677f, 1.0f, 0.70710677f, 6.123234e-16f, -0.70710677f, -1.0f, -0.70710677f,
    -7.3478806e-16f, 0.70710677f, 1.0f, 0.70710677f, 8.5725277e-16f, -0.70710677f, -1.0f, -0.70710677f };
inline constexpr float pulseHigh = 0.8f, pulseLow = -0.5f;

/** Attack, decay, sustain, release of the three envelope starters. */
inline constexpr std::array<std::array<float, 4>, 3> envelopeTimes { { { 0.25f, 0.5f, 0.6f, 0.3f },
                                                                      { 0.002f, 0.15f, 0.1f, 0.3f },
                                                                      { 0.25f, 0.5f, 0.6f, 0.3f } } };
/** Loop switch, start and end of "Looping swell" on the modulation envelopes. */
inline constexpr std::array<float, 3> swellLoop { 1.0f, 0.1f, 0.9f };
} // namespace tesk::starters
