#pragma once

// The sentence the wave import refuses a file that is not whole frames with, as the user reads it; defined
// once for the import tests, which the test program compiles into one translation unit.

#include <juce_core/juce_core.h>

namespace importsentences
{
inline const juce::String wrongFrames ("Use 1-16 complete frames of the selected size (no partial frames).");
} // namespace importsentences
