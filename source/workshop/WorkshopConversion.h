#pragma once

// The answer to "Convert to 32-point drawing?", handled as a plain function of the answer and of what was
// remembered when the box opened, so a late answer (another source, a changed sound, a closed workshop)
// does nothing.
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class ModulationWorkshop;

namespace tesk
{
struct ConversionQuestion
{
    juce::Component::SafePointer<ModulationWorkshop> workshop;
    int source = 0;
    uint32_t generation = 0;
};

/** Result 1 ("Convert") turns the asked-about contour into a 32-point drawing as one undo step. */
void conversionAnswered (const ConversionQuestion& question, int result);
} // namespace tesk
