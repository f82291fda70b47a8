#pragma once

// Names of the elements and properties of the plug-in state. They are the keys of every saved project:
// never change them.
//
// Threads: constants; any thread.

#include <juce_core/juce_core.h>

namespace tesk::stateIds
{
inline const juce::Identifier root { "Vintrel" };
inline const juce::Identifier param { "PARAM" };
inline const juce::Identifier id { "id" };
inline const juce::Identifier value { "value" };
inline const juce::Identifier version { "version" };
inline const juce::Identifier uiScale { "uiScale" };
inline const juce::Identifier maxPolyphony { "maxPolyphony" };
inline const juce::Identifier pitchBendRange { "pitchBendRange" };
inline const juce::Identifier midiMapping { "MidiMapping" };
inline const juce::Identifier parameter { "parameter" };
inline const juce::Identifier cc { "cc" };
inline const juce::Identifier channel { "channel" };
inline const juce::Identifier breakpoints { "Breakpoints" };
inline const juce::Identifier bank { "Bank" };
inline const juce::Identifier index { "index" };
inline const juce::Identifier frames { "frames" };
inline const juce::Identifier samples { "samples" };

/** The parameter whose id is exactly this text (case-sensitive), or -1. */
int parameterIndex (const juce::String& text);

/** "lfo", "lfo2", "lfo3", "lfo4": shape slots 0 to 3. */
inline const juce::Identifier& shape (int slot)
{
    static const juce::Identifier names[] { "lfo", "lfo2", "lfo3", "lfo4" };
    return names[slot];
}
} // namespace tesk::stateIds
