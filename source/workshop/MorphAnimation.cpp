/*
 * Picks where the morph panel's Animate may add its route by scanning the twelve route slots over
 * a copy of the parameter values. The first Off slot with no MIDI-mapped parameter becomes the
 * candidate slot. Live slots mark the LFOs they read from or whose rate they target as used. A
 * live route already driving the scan parameter with real depth ends the search at once. Otherwise
 * the first unused LFO with no mapped timing parameter is taken, and the outcome is ready only
 * when both a slot and an LFO were found.
 */
#include "workshop/MorphAnimation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace morph
{
namespace
{
// A depth whose magnitude is at or below this counts as no modulation, so a zero-depth route to
// the scan parameter does not block Animate.
constexpr float activeDepth = 0.000001f;

int wholeSource (float value) noexcept
{
    // Non-finite values count as 0 (Off). Others are clamped and truncated toward zero, so 1.9
    // reads as source 1 and -0.5 as 0.
    return std::isfinite (value) ? (int) std::clamp (value, -1.0f, 1000.0f) : 0;
}

bool anyMapped (const std::array<bool, tesk::numParams>& mapped, std::initializer_list<int> params) noexcept
{
    for (int p : params)
        if (mapped[(size_t) p])
            return true;
    return false;
}
} // namespace

std::array<int, 7> slotParameters (int slot) noexcept
{
    // The slot's source, destination and depth are consecutive from its first parameter. The
    // remaining helpers are called with the slot number plus one.
    const int p = tesk::slotParams[(size_t) slot];
    return { p, p + 1, p + 2, tesk::slotExtDestination (slot + 1), tesk::slotDepthDestination (slot + 1),
             tesk::slotMute (slot + 1), tesk::slotFxDestination (slot + 1) };
}

AnimationChoice chooseAnimation (const std::array<float, tesk::numParams>& values, int scanParam,
                                 const std::array<bool, tesk::numParams>& mapped,
                                 const std::array<bool, 3>& contourEnabled) noexcept
{
    AnimationChoice choice;
    // An LFO playing its breakpoint contour starts out used, whatever the routes do.
    std::array<bool, 3> used = contourEnabled;
    for (int j = 0; j < 12; ++j)
    {
        const auto params = slotParameters (j);
        const int source = wholeSource (values[(size_t) params[0]]);
        const int target = tesk::routeTarget (values, j + 1);
        if (source == 0)
        {
            // Only the first qualifying Off slot is kept. An Off slot is never checked for
            // scan-parameter modulation or LFO use.
            bool free = choice.slot < 0;
            for (int p : params)
                free = free && ! mapped[(size_t) p];
            if (free)
                choice.slot = j;
            continue;
        }
        if (target == scanParam && std::abs (values[(size_t) params[2]]) > activeDepth)
        {
            // Returned before any LFO is chosen, so lfo stays -1 here even when a free slot was
            // already found.
            choice.outcome = AnimationChoice::Outcome::positionModulated;
            return choice;
        }
        for (int l = 0; l < 3; ++l)
            if (source == lfoSources[(size_t) l] || target == tesk::rateParams[(size_t) l])
                used[(size_t) l] = true;
    }

    // The loop stops at the first LFO that is neither used nor has a MIDI-mapped rate, clock,
    // playback or phase parameter.
    for (int l = 0; l < 3 && choice.lfo < 0; ++l)
        if (! used[(size_t) l]
            && ! anyMapped (mapped, { tesk::rateParams[(size_t) l], lfoClockParam (l), lfoPlaybackParam (l), lfoPhaseParam (l) }))
            choice.lfo = l;

    choice.outcome = choice.lfo >= 0 && choice.slot >= 0 ? AnimationChoice::Outcome::ready
                                                         : AnimationChoice::Outcome::nothingFree;
    return choice;
}
} // namespace morph
