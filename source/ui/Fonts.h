#pragma once

// The one place the kit makes a font: the framework's default sans-serif typeface at a height and style.
//
// Threads: message thread (fonts are made while painting or laying out).

#include <juce_graphics/juce_graphics.h>

namespace ui
{
/** Default sans-serif at this height; style is juce::Font::plain, bold or italic (or a combination). */
juce::Font font (float height, int style = juce::Font::plain);
} // namespace ui
