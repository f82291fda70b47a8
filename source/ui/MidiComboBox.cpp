/*
 * Turns secondary clicks into an onPopupClick call instead of opening the list, and paints a small
 * dot while mapped or learning.
 */
#include "ui/MidiComboBox.h"

#include "ui/Appearance.h"
#include "ui/SecondaryClick.h"

namespace ui
{
MidiComboBox::MidiComboBox() : juce::ComboBox (juce::String()) {}

MidiComboBox::~MidiComboBox() = default;

void MidiComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (isSecondaryClick (e))
    {
        if (onPopupClick)
            onPopupClick();
        return;
    }
    juce::ComboBox::mouseDown (e);
}

void MidiComboBox::mouseUp (const juce::MouseEvent& e)
{
    // The secondary release is withheld as well, so the base class never sees half a click.
    if (! isSecondaryClick (e))
        juce::ComboBox::mouseUp (e);
}

void MidiComboBox::paint (juce::Graphics& g)
{
    juce::ComboBox::paint (g);

    if (mapped || learning)
    {
        g.setColour (learning ? activePalette.accent1 : activePalette.accent4);
        g.fillEllipse ((float) getWidth() - 25.0f, 3.0f, 4.0f, 4.0f);
    }
}
} // namespace ui
