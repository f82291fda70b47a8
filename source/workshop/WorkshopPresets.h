#pragma once

// What the workshop remembers when it opens the Save or Load dialog, and what happens with the chosen file:
// a plain function of the two, so the result is the same whether a dialog or a test supplies the file.
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class ModulationWorkshop;

namespace tesk
{
struct PresetDialogMemory
{
    juce::Component::SafePointer<ModulationWorkshop> workshop;
    uint32_t generation = 0;    // the processor's state generation at opening
    int source = 0;
    bool save = false;
    juce::String extension;
    juce::ValueTree captured;   // the source at opening, encoded: what a save writes
};

/** Saves or loads the chosen file; empty when nothing is to be said (done, cancelled, workshop gone),
    else the message for the box. */
juce::String presetDialogResult (const PresetDialogMemory& memory, const juce::File& chosen);
} // namespace tesk
