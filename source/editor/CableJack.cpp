/*
 * Draws a round jack and forwards its mouse events to the owner's onMouse callback as codes.
 * Nothing is forwarded while onMouse is empty.
 */
#include "editor/CableJack.h"

#include "ui/Appearance.h"
#include "ui/SecondaryClick.h"

CableJack::~CableJack() = default;

void CableJack::mouseDown (const juce::MouseEvent& e)
{
    if (! onMouse)
        return;
    // A secondary click is tested first, so it reports code 3 even when the left button is also
    // down. Other presses (middle button) report nothing.
    if (ui::isSecondaryClick (e))
        onMouse (e, 3);
    else if (e.mods.isLeftButtonDown())
        onMouse (e, 0);
}

void CableJack::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() && onMouse)
        onMouse (e, 1);
}

void CableJack::mouseUp (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, 2);
}

void CableJack::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // The reduced lambda shrinks the bounds on every side and never goes below zero size. A 30 x
    // 30 jack gives a 20 x 20 ring and a 12 x 12 filled dot.
    const auto reduced = [&bounds] (float by)
    {
        return bounds.withSizeKeepingCentre (juce::jmax (0.0f, bounds.getWidth() - 2 * by),
                                             juce::jmax (0.0f, bounds.getHeight() - 2 * by));
    };
    g.setColour (ui::activePalette.accent4);
    g.drawEllipse (reduced (5.0f), 2.0f);
    g.fillEllipse (reduced (9.0f));
}
