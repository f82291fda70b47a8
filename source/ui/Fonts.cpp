/*
 * Makes every font in the default typeface, raising readableFont's heights to stay legible on
 * screen.
 */
#include "ui/Fonts.h"

namespace ui
{
juce::Font font (float height, int style)
{
    return juce::Font (height, style);
}

juce::Font readableFont (float height, float scale, int style)
{
    return font (scale > 0.0f ? juce::jmax (height, smallestReadableHeight / scale) : height, style);
}
} // namespace ui
