#include "Breakpoints.h"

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
        if (std::abs (p.curve) > 1.0f && p.curve != holdCurve)
            return false;
        if (i > 0 && p.x < points[(size_t) i - 1].x)
            return false;
    }
    return true;
}
} // namespace tesk
