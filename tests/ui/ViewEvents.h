#pragma once

// Synthesised input for the views: a plain left-button press at a point of the component, handed straight
// to its handler as the framework would after hit-testing.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tesk::test
{
inline juce::MouseEvent pressAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers, 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &component, &component, now, position, now, 1, false);
}
} // namespace tesk::test
