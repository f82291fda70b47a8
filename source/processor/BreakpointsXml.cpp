/*
 * Converts an LFO contour to and from a "Breakpoints" value tree. Encoding stores each point's
 * fields as doubles. Decoding checks every property with numeric, narrows each value to float, and
 * replaces out only after the whole contour passes valid().
 */
#include "processor/BreakpointsXml.h"

#include "processor/StateNumbers.h"

#include <cmath>
#include <limits>

namespace tesk
{
namespace
{
const juce::Identifier breakpointsType ("Breakpoints");
const juce::Identifier pointType ("Point");

// A double beyond the float range has no float value; make it infinite so the validity check refuses it.
float toFloat (double v) noexcept
{
    // For example, 1e39 becomes positive infinity. A NaN fails the comparison and stays NaN after
    // the cast.
    if (std::abs (v) > (double) std::numeric_limits<float>::max())
        return std::copysign (std::numeric_limits<float>::infinity(), (float) (v > 0.0 ? 1.0 : -1.0));
    return (float) v;
}
} // namespace

juce::ValueTree encodeBreakpoints (const Breakpoints& contour)
{
    juce::ValueTree element (breakpointsType);
    element.setProperty ("enabled", contour.enabled ? 1 : 0, nullptr);
    // A count above maxPoints is cut to maxPoints, and a count of zero or less writes no Point
    // children.
    for (int i = 0; i < contour.count && i < Breakpoints::maxPoints; ++i)
    {
        const auto& point = contour.points[(size_t) i];
        juce::ValueTree child (pointType);
        child.setProperty ("x", (double) point.x, nullptr);
        child.setProperty ("y", (double) point.y, nullptr);
        child.setProperty ("curve", (double) point.curve, nullptr);
        element.appendChild (child, nullptr);
    }
    return element;
}

bool decodeBreakpoints (const juce::ValueTree& element, Breakpoints& out)
{
    if (! element.hasType (breakpointsType))
        return false;

    double enabled = 0.0;
    // "enabled" must be present and numeric; a value such as 0.5 is refused.
    if (! numeric (element, "enabled", enabled) || (enabled != 0.0 && enabled != 1.0))
        return false;

    const int count = element.getNumChildren();
    // Every child is counted, so a non-Point child passes this check but fails the type test
    // below.
    if (count < 2 || count > Breakpoints::maxPoints)
        return false;

    Breakpoints contour;
    contour.enabled = enabled == 1.0;
    contour.count = count;
    // Clearing the points leaves every slot past count at zero.
    contour.points = {};
    for (int i = 0; i < count; ++i)
    {
        const auto child = element.getChild (i);
        double x = 0.0, y = 0.0, curve = 0.0;
        if (! child.hasType (pointType) || ! numeric (child, "x", x) || ! numeric (child, "y", y)
            || ! numeric (child, "curve", curve))
            return false;
        contour.points[(size_t) i] = { toFloat (x), toFloat (y), toFloat (curve) };
    }

    if (! contour.valid())
        return false;
    // out is written only here, so on any failure the caller's contour is left unchanged.
    out = contour;
    return true;
}
} // namespace tesk
