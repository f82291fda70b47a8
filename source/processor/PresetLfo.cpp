/*
 * Fills a motion shape by sampling one numbered drawing at phase i / 32 for each point i. Point 0
 * is phase 0, and the last point stops one step short of a full cycle, so the drawing can repeat
 * without a doubled point.
 */
#include "PresetLfo.h"

#include <cmath>
#include <cstddef>

namespace tesk
{
namespace
{
constexpr double pi = 3.14159265358979323846264338327950288;

/** Drawing 3 holds each of these for four points. */
constexpr double stepLevels[8] { -1.0, 0.2, 0.8, -0.3, 0.5, -0.8, 1.0, 0.0 };

double drawingValue (int number, int i) noexcept
{
    const double p = i / 32.0;
    switch (number)
    {
        case 1: return 1.0 - 4.0 * std::abs (p - 0.5);
        case 2: return 1.0 - 2.0 * p;
        // stepLevels has eight entries, so i / 4 stays in range only for points 0 to 31.
        case 3: return stepLevels[i / 4];
        case 4:
        {
            const double u = (1.0 - std::cos (2.0 * pi * p)) / 2.0;
            return 2.0 * u * u - 1.0;
        }
        case 5: return i < 16 ? 1.0 : -1.0;
        case 6: return 2.0 * std::exp (-6.0 * p) - 1.0;
        default: return std::sin (2.0 * pi * p);
    }
}
} // namespace

MotionShape presetLfo (int number) noexcept
{
    MotionShape shape {};
    for (std::size_t i = 0; i < shape.size(); ++i)
        shape[i] = (float) drawingValue (number, (int) i);
    return shape;
}
} // namespace tesk
