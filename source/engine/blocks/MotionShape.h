#pragma once

// A drawn LFO shape or the step sequence: 32 values, read cyclically.
//
// Threads: plain value type; built on the message thread, copied by value onto the audio thread. Nothing
// here allocates.

#include <array>
#include <cmath>

namespace tesk
{
using MotionShape = std::array<float, 32>;

/** The sine drawing every LFO starts with: sin(2 pi i / 32), computed in double and stored as float. */
inline MotionShape sineMotionShape() noexcept
{
    MotionShape shape {};
    for (size_t i = 0; i < shape.size(); ++i)
        shape[i] = (float) std::sin (2.0 * 3.14159265358979323846 * (double) i / 32.0);
    return shape;
}
} // namespace tesk
