#pragma once

// The LFO drawings factory sounds name by number: 1 triangle, 2 ramp down, 3 steps, 4 smooth rise and fall,
// 5 square, 6 decay; every other number is the sine.
//
// Threads: pure and allocation-free; safe on any thread.

#include "engine/blocks/MotionShape.h"

namespace tesk
{
inline constexpr int firstPresetLfo = 1;
inline constexpr int lastPresetLfo = 6;

/** The 32 points of drawing `number`, computed in double precision and stored as float. */
MotionShape presetLfo (int number) noexcept;
} // namespace tesk
