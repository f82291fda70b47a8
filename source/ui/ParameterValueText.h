#pragma once

// How a parameter control shows a value with its unit, and reads a typed value back.
//
// Threads: pure functions; message thread in practice (they build strings, never on the audio thread).

#include <juce_core/juce_core.h>

namespace ui
{
/** The value text of parameter 0-342 at v (parameter units), such as "50.0%", "5 ms" or "1000 Hz". */
juce::String valueText (int param, double v);

/** The number at the start of the typed text in parameter units: percentages divided by 100, times typed
    with "ms" (any case) divided by 1000; no number gives 0. The slider limits it to the range. */
double valueFromText (int param, const juce::String& text);
} // namespace ui
