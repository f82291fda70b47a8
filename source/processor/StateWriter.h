#pragma once

// Writes the plug-in state: the parameter tree enlarged by the per-instance settings, the MIDI map, the LFO
// contours, the wavetable banks and the shapes, in the framework's binary XML container. Also reduces a
// state to the preset information (the same without per-instance settings and MIDI map).
//
// What is written always passes StateReader: values the reader would refuse (a non-finite or out-of-range
// parameter, shape value or sample, an invalid contour, setting or MIDI key) are limited or left out here.
//
// Threads: message thread only (state save, presets). Allocates; never on the audio thread.

#include <juce_data_structures/juce_data_structures.h>

#include "processor/StateContent.h"

namespace tesk
{
/** Everything of a sound and an instance that lives outside the parameter tree. */
struct SoundDescription
{
    InstanceSettings settings;
    MidiMapTable midiMap = emptyMidiMap();
    std::array<Breakpoints, numStateContours> contours {};
    std::array<std::shared_ptr<const Bank>, numStateBanks> banks {};
    std::array<MotionShape, numStateShapes> shapes {};
};

/** The state tree: `parameterState` (a copy of the parameter tree's state, changed in place and returned)
    with the settings, MIDI map, contours, banks and shapes added and "version" set to the current format. */
juce::ValueTree makeStateTree (juce::ValueTree parameterState, const SoundDescription& sound);

/** Replaces destData with the full state in the binary container. */
void writeState (juce::ValueTree parameterState, const SoundDescription& sound, juce::MemoryBlock& destData);

/** Turns a full state block into the preset information in place; a block that cannot be read is left as
    it is. */
void reduceToPresetInformation (juce::MemoryBlock& block);

/** The same on a sound already parsed from a block. */
void reduceToPresetInformation (juce::XmlElement& sound);

/** An upper bound of the bytes the writer adds or rewrites itself (declaration, root tag, every "PARAM" id and
    value, settings, MIDI map, contours, banks, shapes), whatever the sound. A loaded state must leave this
    much room beside its other content, so that writing it again stays within maxStateBytes. */
size_t regeneratedBytesBound();

/** Removes the children of one type, from the last to the first. */
void removeChildren (juce::ValueTree& tree, const juce::Identifier& type);
} // namespace tesk
