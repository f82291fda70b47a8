/*
 * Evaluates a breakpoint contour by scanning for the segment that holds t. The value is then
 * interpolated through curveShape, unless the segment's start point holds. contourSamples
 * evaluates the contour at 32 evenly spaced times.
 */
#include "workshop/ContourSampling.h"

#include <algorithm>
#include <cmath>

namespace tesk
{
float curveShape (float u, float curve) noexcept
{
    // Example: curve 0.5 gives the exponent 2^1 = 2, so u = 0.5 maps to 0.25. Curve -0.5 gives the
    // exponent 0.5, so u = 0.5 maps to about 0.707.
    return curve != 0.0f ? std::pow (u, std::pow (2.0f, 2.0f * curve)) : u;
}

float contourValueAt (const Breakpoints& contour, float t) noexcept
{
    const int count = std::clamp (contour.count, 1, Breakpoints::maxPoints);
    t = std::clamp (t, 0.0f, 1.0f);
    int j = 1;
    // j stops at the first point strictly after t. When two points share an x and t equals it, j
    // passes both, so the segment starts at the second point and the value jumps.
    while (j < count && ! (t < contour.points[(size_t) j].x))
        ++j;
    if (j >= count)
        return contour.points[(size_t) count - 1].y;
    const auto& a = contour.points[(size_t) j - 1];
    const auto& b = contour.points[(size_t) j];
    if (a.curve == Breakpoints::holdCurve)
        return a.y;
    const float u = std::clamp ((t - a.x) / std::max (b.x - a.x, 1e-9f), 0.0f, 1.0f);
    return a.y + (b.y - a.y) * curveShape (u, a.curve);
}

MotionShape contourSamples (const Breakpoints& contour) noexcept
{
    MotionShape samples {};
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = contourValueAt (contour, (float) i / 32.0f);
    return samples;
}
} // namespace tesk
