/*
 * Keeps the contours as a constant table of breakpoint rows. motionContour copies the chosen row's
 * first count points into a fresh, enabled Breakpoints, leaves the remaining points zero, and
 * returns it as a new shared immutable object on each call.
 */
#include "MotionContours.h"

#include <array>

namespace tesk
{
namespace
{
struct ContourRow
{
    int count;
    // Seven slots fit the longest row, and count says how many of them are used.
    std::array<Breakpoints::Point, 7> points; // x, y, curve; curve 2 holds until the next point
};

// clang-format off
constexpr std::array<ContourRow, numMotionContours> contourRows {{
    { 4, {{ { 0.0f, -0.8f, 0.65f }, { 0.32f, 1.0f, -0.55f }, { 0.7f, -0.3f, 0.4f }, { 1.0f, -0.8f, 0.0f } }} },
    { 7, {{ { 0.0f, 1.0f, 2.0f }, { 0.12f, -0.8f, 2.0f }, { 0.38f, 0.45f, 2.0f }, { 0.5f, -0.5f, 2.0f }, { 0.75f, 0.8f, 2.0f }, { 0.88f, -0.8f, 2.0f }, { 1.0f, 1.0f, 0.0f } }} },
    { 5, {{ { 0.0f, -1.0f, -0.6f }, { 0.15f, 0.85f, 0.6f }, { 0.42f, -0.6f, -0.4f }, { 0.62f, 0.35f, 0.7f }, { 1.0f, -1.0f, 0.0f } }} },
    { 3, {{ { 0.0f, -0.7f, 0.8f }, { 0.72f, 1.0f, -0.8f }, { 1.0f, -0.7f, 0.0f } }} },
    { 5, {{ { 0.0f, 0.0f, -0.3f }, { 0.2f, 0.7f, 0.4f }, { 0.53f, -0.8f, -0.7f }, { 0.8f, 0.4f, 0.5f }, { 1.0f, 0.0f, 0.0f } }} },
    { 5, {{ { 0.0f, -1.0f, 2.0f }, { 0.25f, -0.35f, 2.0f }, { 0.5f, 0.35f, 2.0f }, { 0.75f, 1.0f, 2.0f }, { 1.0f, -1.0f, 0.0f } }} },
}};
// clang-format on
} // namespace

std::shared_ptr<const Breakpoints> motionContour (int number)
{
    // Any number out of range, negative or too large, falls back to the last row, so both -3 and 9
    // give row 5.
    const auto& row = contourRows[(size_t) (number >= 0 && number < numMotionContours ? number : numMotionContours - 1)];
    Breakpoints contour;
    contour.enabled = true;
    contour.count = row.count;
    // This clears the whole array first, so the loop below has to write only the used points.
    contour.points = {}; // the points beyond the count are zero
    for (int i = 0; i < row.count; ++i)
        contour.points[(size_t) i] = row.points[(size_t) i];
    return std::make_shared<const Breakpoints> (contour);
}
} // namespace tesk
