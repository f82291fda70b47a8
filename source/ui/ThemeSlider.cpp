/*
 * Resends the look-and-feel change whenever the slider's parent hierarchy changes.
 */
#include "ui/ThemeSlider.h"

namespace ui
{
ThemeSlider::~ThemeSlider() = default;

void ThemeSlider::parentHierarchyChanged()
{
    juce::Slider::parentHierarchyChanged();
    sendLookAndFeelChange();
}
} // namespace ui
