#pragma once

// The six breakpoint contours that the motion voices give to LFO 1 (and the interactions sounds to LFO 2).
//
// Threads: constant data plus a factory that allocates; called while the library is built, never on the
// audio thread.

#include <memory>

#include "engine/blocks/Breakpoints.h"

namespace tesk
{
inline constexpr int numMotionContours = 6;

/** A new, enabled, immutable contour: number 0-4 as drawn, 5 (and any other number) a four-level staircase. */
std::shared_ptr<const Breakpoints> motionContour (int number);
} // namespace tesk
