#include "ui/Dial.h"

#include "ui/Appearance.h"
#include "ui/SecondaryClick.h"

namespace ui
{
Dial::Dial()
{
    setWantsKeyboardFocus (true);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 18);
    setMouseDragSensitivity (180);
}

Dial::~Dial() = default;

void Dial::mouseDown (const juce::MouseEvent& e)
{
    tip.reset();

    // A secondary click never reaches the slider: its mouse-down would start a change gesture (and move a
    // linear slider) whose end would never come, since the matching mouse-up is not passed on either.
    if (isSecondaryClick (e))
    {
        if (onPopupClick)
            onPopupClick();
        return;
    }
    ThemeSlider::mouseDown (e);
}

void Dial::mouseDrag (const juce::MouseEvent& e)
{
    if (! isSecondaryClick (e))
        ThemeSlider::mouseDrag (e);
}

void Dial::mouseUp (const juce::MouseEvent& e)
{
    if (! isSecondaryClick (e))
        ThemeSlider::mouseUp (e);
}

void Dial::paint (juce::Graphics& g)
{
    ThemeSlider::paint (g);

    if (mapped || learning)
    {
        g.setColour (learning ? activePalette.accent1 : activePalette.accent4);
        g.fillEllipse ((float) getWidth() - 8.0f, 2.0f, 5.0f, 5.0f);
    }
}

void Dial::focusGained (FocusChangeType cause)
{
    ThemeSlider::focusGained (cause);

    const auto text = getTooltip();
    if (cause != focusChangedByTabKey || text.isEmpty())
        return;

    tip.reset();
    tip = std::make_unique<juce::TooltipWindow> (getTopLevelComponent(), 700);
    tip->displayTip (localPointToGlobal (juce::Point<int> (getWidth(), getHeight())), text);
}

void Dial::focusLost (FocusChangeType cause)
{
    tip.reset();
    ThemeSlider::focusLost (cause);
}
} // namespace ui
