#include "ui/Fonts.h"

namespace ui
{
juce::Font font (float height, int style)
{
    return juce::Font (height, style);
}
} // namespace ui
