/*
 * Forwards painting to onPaint when one is set, and otherwise draws nothing.
 */
#include "ui/Canvas.h"

namespace ui
{
Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::paint (juce::Graphics& g)
{
    if (onPaint)
        onPaint (g);
}
} // namespace ui
