#pragma once

// The strict reader of the plug-in state and the preset information. It checks a whole block on local
// copies and either hands back everything a load installs (the tree for the parameters, settings, MIDI map,
// contours, built banks, shapes) or refuses it; it never changes anything itself.
//
// Threads: message thread only (state restore, presets). Allocates and builds banks; never on the audio
// thread.

#include <optional>

#include <juce_data_structures/juce_data_structures.h>

#include "processor/StateContent.h"

namespace tesk
{
/** Everything a successful load installs, already validated. */
struct LoadedState
{
    /** For the parameter tree's replaceState: every parameter has one "PARAM" with the validated number as
        its "value"; settings, "MidiMapping", "Breakpoints" and "Bank" are taken out; all else stays. */
    juce::ValueTree tree;
    InstanceSettings settings;
    MidiMapTable midiMap = emptyMidiMap();
    std::array<Breakpoints, numStateContours> contours {};
    std::array<std::shared_ptr<Bank>, numStateBanks> banks {};
    std::array<MotionShape, numStateShapes> shapes {};
};

struct StateReading
{
    std::optional<LoadedState> state;
    /** Why the block was refused (for tests and diagnostics; never shown); null when it was accepted. */
    const char* refusal = nullptr;
};

/** Reads a state or preset information block. */
StateReading readState (const void* data, int sizeInBytes);

/** Checks a block exactly as readState does, but makes no sound: no bank is made or built, so a check
    costs a parse and a pass over the samples. Null when a load would take the block, else why not; the
    tree readState would hand over goes to checkedTree when one is given and the block is taken. */
const char* checkState (const void* data, int sizeInBytes, juce::ValueTree* checkedTree = nullptr);

/** The same for a sound already parsed from a block (as readBinaryXml gives it, so already screened) or
    about to be written as one: everything but the block's size and container. */
const char* checkState (const juce::XmlElement& sound);
} // namespace tesk
