#pragma once

// The value of an LFO contour at a time, as the workshop draws it, converts it to a drawing and renders
// a starter's drawing: hold segments keep their start value, a curve c bends a segment by the power
// 2^(2c), and two points at the same time make a vertical jump.
//
// Threads: pure functions; any thread. They neither allocate nor lock.

#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"

namespace tesk
{
/** The contour's value at time t (clamped into 0-1). */
float contourValueAt (const Breakpoints& contour, float t) noexcept;

/** The contour sampled at the 32 times i/32. */
MotionShape contourSamples (const Breakpoints& contour) noexcept;

/** The shape of a curve: u raised to 2^(2c), u itself when c is 0. */
float curveShape (float u, float curve) noexcept;
} // namespace tesk
