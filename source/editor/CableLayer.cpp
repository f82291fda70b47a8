/*
 * Hands painting, hit testing and mouse events to the owner's callbacks, which the owner sets
 * after construction.
 */
#include "editor/CableLayer.h"

#include "ui/SecondaryClick.h"

CableLayer::~CableLayer() = default;

void CableLayer::mouseDown (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, 0);
}

void CableLayer::mouseDrag (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, 1);
}

void CableLayer::mouseUp (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, 2);
}

void CableLayer::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (onMouse && ! ui::isSecondaryClick (e))
        onMouse (e, 3);
}

bool CableLayer::hitTest (int x, int y)
{
    // With no onHitTest the layer is fully click-through. Otherwise only points where the owner
    // finds a route slot (not -1) take the mouse.
    return onHitTest && onHitTest ({ (float) x, (float) y }) >= 0;
}

void CableLayer::paint (juce::Graphics& g)
{
    if (onPaint)
        onPaint (g);
}
