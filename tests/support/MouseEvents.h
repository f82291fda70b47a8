#pragma once

// Synthesised mouse events for display tests: built on the desktop's main mouse source and handed straight
// to a component's handlers, so no window or real pointer is needed. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace tesk::test
{
/** An event on a component at a local position; downPosition defaults to the position itself. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys modifiers, int clicks = 1, bool dragged = false,
                                    std::optional<juce::Point<float>> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             &component, now, downPosition.value_or (position), now, clicks, dragged);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys ctrlLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };
inline const juce::ModifierKeys altLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };
} // namespace tesk::test
