#pragma once

// The one place the kit makes a font: the framework's default sans-serif typeface at a height and style.
//
// Threads: message thread (fonts are made while painting or laying out).

#include <juce_graphics/juce_graphics.h>

namespace ui
{
/** The lowest text height, in pixels on screen, that small print may shrink to when the whole interface is
    drawn smaller (70 % of the design size puts 11-unit text at under 8 pixels). */
inline constexpr float smallestReadableHeight = 8.0f;

/** Default sans-serif at this height; style is juce::Font::plain, bold or italic (or a combination). */
juce::Font font (float height, int style = juce::Font::plain);

/** font (height, style) for text drawn at `scale` screen pixels per unit, made taller where it would fall
    below smallestReadableHeight on screen. A scale of 0 or less leaves the height as it is. */
juce::Font readableFont (float height, float scale, int style = juce::Font::plain);
} // namespace ui
