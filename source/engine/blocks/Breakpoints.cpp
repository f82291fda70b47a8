/*
 * Checks and edits a breakpoint contour in place: insert() shifts later points up to open a slot,
 * erase() shifts them down to close one, and neither ever moves the two end points.
 */
#include "Breakpoints.h"

#include <algorithm>
#include <cmath>

namespace tesk
{
bool Breakpoints::valid() const noexcept
{
    if (count < 2 || count > maxPoints)
        return false;
    if (points[0].x != 0.0f || points[(size_t) count - 1].x != 1.0f)
        return false;

    for (int i = 0; i < count; ++i)
    {
        const auto& p = points[(size_t) i];
        if (! std::isfinite (p.x) || ! std::isfinite (p.y) || ! std::isfinite (p.curve))
            return false;
        if (p.x < 0.0f || p.x > 1.0f || std::abs (p.y) > 1.0f)
            return false;
        // The hold value 2 is the only curve allowed outside -1 to 1.
        if (std::abs (p.curve) > 1.0f && p.curve != holdCurve)
            return false;
        if (i > 0 && p.x < points[(size_t) i - 1].x)
            return false;
    }
    return true;
}

int Breakpoints::insert (float time, float value) noexcept
{
    if (! (time > 0.0f && time < 1.0f) || count >= maxPoints || count < 2)
        return -1;
    int k = 1;
    // k stops at the first point strictly after time, at most count - 1, so ties go after existing
    // points: x {0, 0.5, 1} with time 0.5 gives k = 2.
    while (k < count - 1 && ! (points[(size_t) k].x > time))
        ++k;
    for (int i = count; i > k; --i)
        points[(size_t) i] = points[(size_t) i - 1];
    points[(size_t) k] = { time, std::clamp (value, -1.0f, 1.0f), 0.0f };
    ++count;
    return k;
}

void Breakpoints::erase (int index) noexcept
{
    if (index <= 0 || index >= count - 1 || count > maxPoints)
        return;
    for (int i = index; i < count - 1; ++i)
        points[(size_t) i] = points[(size_t) i + 1];
    // The freed slot is reset to a default point.
    points[(size_t) count - 1] = {};
    --count;
}
} // namespace tesk
