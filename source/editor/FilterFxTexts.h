#pragma once

// The texts of the filter and effect parameters (288-342): the items of their choice boxes and the captions
// of their controls, for the editor's binding and the filter and effects panel.
//
// Threads: pure functions over constant data; message thread in practice (they build strings).

#include <juce_core/juce_core.h>

namespace tesk
{
/** The item texts of a filter or effect choice box, for values 0, 1, 2, ... in order. */
juce::StringArray filterFxChoices (int parameter);

/** The caption of a filter or effect control: the filter's knob names, else the parameter's display name
    without its section and unit, in upper case. */
juce::String filterFxLabel (int parameter);

/** The text of filter-FX destination 1-20: the display name of the parameter it modulates. */
juce::String filterFxTargetText (int destination);
} // namespace tesk
