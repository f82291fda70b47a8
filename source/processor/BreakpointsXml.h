#pragma once

// The "Breakpoints" element: one LFO contour as saved in the plug-in state and in modulation presets.
//
// Threads: message thread (state save and restore, preset files). Allocates; never on the audio thread.

#include <juce_data_structures/juce_data_structures.h>

#include "engine/blocks/Breakpoints.h"

namespace tesk
{
/** A "Breakpoints" element with "enabled" and one "Point" per point; it carries no "index". */
juce::ValueTree encodeBreakpoints (const Breakpoints& contour);

/** Reads a "Breakpoints" element into out; false, with out untouched, unless the element is well formed
    (enabled exactly 0 or 1, 2-65 "Point" children with numeric x, y and curve) and the contour is valid. */
bool decodeBreakpoints (const juce::ValueTree& element, Breakpoints& out);
} // namespace tesk
