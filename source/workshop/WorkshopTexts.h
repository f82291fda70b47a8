#pragma once

// The workshop's own texts: source names, the option texts of its choice rows, the snap and curve-mode
// choices and the starter names. Option k of a list stands for the parameter value k + the parameter's
// minimum.
//
// Threads: constant data built once at static initialisation; read on the message thread.

#include <juce_core/juce_core.h>

#include <array>

namespace tesk
{
/** Names of sources 0-6, the source box's items in order. */
extern const juce::StringArray workshopSourceNames;

extern const juce::StringArray lfoClocks;       // "TEMPO"
extern const juce::StringArray clocks;          // "STEP LENGTH"
extern const juce::StringArray lfoPlaybacks;    // "PLAYBACK"
extern const juce::StringArray lfoLegatos;      // "LEGATO / ALL LFOs"
extern const juce::StringArray stepCounts;      // "STEPS": 1 to 32
extern const juce::StringArray seqDirections;   // "DIRECTION"
extern const juce::StringArray seqStarts;       // "START"
extern const juce::StringArray seqPitches;      // "PITCH"
extern const juce::StringArray stepTies;        // "TIE TO NEXT"
extern const juce::StringArray envelopeLegatos; // "LEGATO / ALL ENVs"
extern const juce::StringArray envelopeLoops;   // "LOOP / ATTACK + DECAY"

extern const juce::StringArray snapChoices;
extern const juce::StringArray curveModes;

/** Twelve starter names: 0-2 before the first source is shown, 3-5 the LFOs', 6-8 the sequencer's, 9-11
    every envelope's. */
extern const std::array<const char*, 12> starterNames;

/** The three starter names of a source's kind (sources 0-6). */
juce::StringArray starterNamesOf (int source);
} // namespace tesk
