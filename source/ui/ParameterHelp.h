#pragma once

// The help sentence of each sound parameter: tooltip and accessibility description of its control in the
// editor, and the explanation in the modulation workshop's parameter rows.
//
// Threads: pure functions over constant tables; message thread in practice. Never used by the audio thread
// (they build strings).

#include <juce_core/juce_core.h>

namespace tesk
{
/** The help sentence of parameter 0-342, or empty text (switches, modes, route sources, out of range...). */
juce::String parameterHelp (int param);

/** True for the twelve route depth parameters (each route slot's source parameter + 2). */
bool depthParam (int param) noexcept;
} // namespace tesk
