/*
 * Builds the two header texts from a plain state record. The left text names the shown frame or
 * which drawing; the right text says how it is shown, and a drawing in progress overrides
 * everything else.
 */
#include "ui/WaveViewHeaders.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::String twoDigits (int n)
{
    return juce::String (n).paddedLeft ('0', 2);
}

juce::String leftHeader (const WaveViewHeaderState& s)
{
    if (s.kind >= 0)
    {
        const int frames = std::max (s.frames, 1);
        // The scan picks the nearest frame, numbered from 1: with 12 frames and scan 0.5, 5.5
        // rounds to 6, giving "FRAME 07 / 12".
        const double position = std::round ((frames - 1) * (double) std::clamp (s.scan, 0.0f, 1.0f));
        return "FRAME " + twoDigits (1 + (int) position) + " / " + twoDigits (frames);
    }
    if (s.kind == -4)
        return "DRAW YOUR STEPS";
    return s.breakpointMode ? "BREAKPOINTS / EXPAND TO EDIT" : "DRAW YOUR LFO";
}

juce::String rightHeader (const WaveViewHeaderState& s)
{
    if (s.drawing)
        return "DRAWING RAW SHAPE";
    if (s.kind == -4)
        return "BIPOLAR STEPS";
    if (s.kind < 0)
    {
        static const char* const modes[] { "NOTE", "FREE", "TRANSPORT", "ONE SHOT" };
        // A non-finite mode falls back to the first name; other values clamp to 0-3 and truncate,
        // so 2.7 reads as the third.
        const int mode = std::isfinite (s.lfoMode) ? (int) std::clamp (s.lfoMode, 0.0f, 3.0f) : 0;
        return modes[mode];
    }
    return s.warped ? "WARPED / DRAG TO DRAW" : "RAW / DRAG TO DRAW";
}
} // namespace

WaveViewHeaders waveViewHeaders (const WaveViewHeaderState& state)
{
    return { leftHeader (state), rightHeader (state) };
}
