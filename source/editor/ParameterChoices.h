#pragma once

// What the editor shows for each sound parameter: the items of a discrete parameter's choice box, and the
// caption, accent role and orientation of a continuous parameter's control; and the two name lists the
// route rows and the wire filter share.
//
// Threads: pure functions over constant data; message thread in practice (they build strings).

#include <juce_core/juce_core.h>

namespace tesk
{
/** The fifteen route source names in value order, "Off" first. */
juce::StringArray modulationSourceNames();

/** The twenty-four A/B destination names in value order. */
juce::StringArray destinationNames();

/** The item texts of discrete parameter p's box for its values in order; the voice mode's first item names
    the polyphony. Empty for a continuous parameter. */
juce::StringArray parameterChoices (int p, int maxPolyphony);

/** "Poly / 4 voices", "Poly / 1 voice": the voice mode's first item. */
juce::String polyphonyText (int maxPolyphony);

/** How a continuous parameter's control looks: caption, palette role of its accent (6-9 for accent 1-4,
    see ui::Palette::role) and whether it is a horizontal slider. */
struct ControlStyle
{
    juce::String label;
    int accentRole = 6;
    bool horizontal = false;
};

ControlStyle controlStyle (int p);
} // namespace tesk
