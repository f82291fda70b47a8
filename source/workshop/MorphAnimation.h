#pragma once

// Where the morph panel's Animate may put its LFO route without disturbing the sound's own modulation: the
// first Off route slot none of whose parameters is MIDI-assigned, and the first LFO that nothing uses yet.
// Pure choice over a copy of the parameter values; the panel does the writing.
//
// Threads: pure functions over their arguments; the panel calls them on the message thread.

#include <array>

#include "processor/ParameterTable.h"

namespace morph
{
/** The route source value (ModulationSource) of LFO 1-3, and its parameters. */
inline constexpr std::array<int, 3> lfoSources { 1, 5, 6 };
inline constexpr int lfoClockParam (int lfo) noexcept { return 46 + lfo; }
inline constexpr int lfoPlaybackParam (int lfo) noexcept { return 79 + lfo; }
inline constexpr int lfoPhaseParam (int lfo) noexcept { return 82 + lfo; }

/** The seven parameters of route slot 0-11: source, A/B destination, depth, C-F destination, interaction
    destination, mute, filter-FX destination. */
std::array<int, 7> slotParameters (int slot) noexcept;

struct AnimationChoice
{
    enum class Outcome { ready, positionModulated, nothingFree };
    Outcome outcome = Outcome::nothingFree;
    int slot = -1; // 0-11
    int lfo = -1;  // 0-2
};

/** Picks a slot and an LFO for a route to `scanParam`. `mapped` tells whether a parameter has a MIDI
    assignment; `contourEnabled` whether LFO 1-3 plays its breakpoint contour (such an LFO counts as used:
    it would not play the sine the route is set up with, and its contour must stay as it is). */
AnimationChoice chooseAnimation (const std::array<float, tesk::numParams>& values, int scanParam,
                                 const std::array<bool, tesk::numParams>& mapped,
                                 const std::array<bool, 3>& contourEnabled) noexcept;
} // namespace morph
