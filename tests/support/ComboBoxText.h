#pragma once

// The text a closed combo box shows: its own text, or the text for no choice while nothing is chosen.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tesk::test
{
inline juce::String shownText (const juce::ComboBox& box)
{
    return box.getSelectedId() == 0 && box.getText().isEmpty() ? box.getTextWhenNothingSelected() : box.getText();
}
} // namespace tesk::test
