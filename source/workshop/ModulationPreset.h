#pragma once

// One modulation source's settings as a preset: its preset parameters' values in the order of
// tesk::modulationParameters, its 32-point drawing or step values, and an LFO's contour. encode gives the
// value tree of a preset file; decode checks a whole tree (from a file or a starter) before anything uses it.
//
// Threads: message thread (the callers); pure apart from the trees it builds and reads. Allocates; never on
// the audio thread.

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"

namespace tesk
{
struct ModulationPreset
{
    std::vector<float> values;   // one per entry of modulationParameters (source), in that order
    MotionShape drawing {};      // sources 0-3: the LFO drawing or the 32 step values
    Breakpoints breakpoints;     // sources 0-2: the LFO contour

    /** A "TeskModulation" tree for source 0-6; writes exactly the values it holds. */
    juce::ValueTree encode (int source) const;

    /** Checks the whole tree against source 0-6; out is written only when every rule holds. */
    static bool decode (const juce::ValueTree& tree, int source, ModulationPreset& out);
};

/** "LFO", "Sequence", "Envelope" or "Amplitude": the file's type for source 0-6. */
const char* modulationTypeName (int source) noexcept;

/** ".tesklfo", ".teskseq", ".teskenv" or ".teskamp" for source 0-6. */
const char* modulationExtension (int source) noexcept;

/** A source of the kind a type name stands for (0, 3, 4 or 6); -1 for any other text. */
int modulationSourceOfType (const juce::String& type) noexcept;
} // namespace tesk
