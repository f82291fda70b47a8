#pragma once

// A slider that takes the look-and-feel of the window it is placed in (its text box included).
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
class ThemeSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;
    ~ThemeSlider() override;

    void parentHierarchyChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemeSlider)
};
} // namespace ui
