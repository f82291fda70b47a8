#pragma once

// The breakpoint contour an LFO can follow instead of its 32-point drawing.
//
// Threads: plain value type; copied by value across threads under the processor's sequence counter.
// valid() is pure and safe on any thread.

#include <array>

namespace tesk
{
struct Breakpoints
{
    static constexpr int maxPoints = 65;
    /** A point whose curve is exactly this holds its value until the next point. */
    static constexpr float holdCurve = 2.0f;

    struct Point
    {
        float x = 0.0f;     // time within the LFO cycle, 0-1
        float y = 0.0f;     // value, -1 to 1
        float curve = 0.0f; // shape of the segment starting here
    };

    bool enabled = false;
    int count = 2;
    std::array<Point, maxPoints> points { { { 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } } };

    /** True when the first `count` points form a contour: 2-65 points from x 0 to x 1, x never
        decreasing, every value finite, |y| <= 1, |curve| <= 1 or curve exactly 2. */
    bool valid() const noexcept;

    /** Adds a point (value clamped to -1..1, curve 0) after every point at or before `time`, never after
        the last; the new index, or -1 with nothing changed when time is not strictly inside 0-1 or the
        contour is full. */
    int insert (float time, float value) noexcept;

    /** Removes an interior point; the end points and bad indices change nothing. */
    void erase (int index) noexcept;
};
} // namespace tesk
