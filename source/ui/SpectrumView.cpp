#include "ui/SpectrumView.h"

#include "processor/Processor.h"

SpectrumView::SpectrumView (TeskProcessor& p)
    : processor (p)
{
    setComponentID ("spectrumView");
    setWantsKeyboardFocus (true);
    setTooltip ("Live output spectrum. Click to expand; Escape or Close returns to the keyboard.");

    closeButton.setComponentID ("closeSpectrum");
    closeButton.onClick = [this] { collapse(); };
    addChildComponent (closeButton);

    // Pairs left in the queue by an earlier view are old sound.
    auto& tap = processor.spectrumTap;
    tap.drain ([] (float, float) {});
    [[maybe_unused]] const bool wasActive = tap.active.exchange (true);
    jassert (! wasActive); // the tap has one reader: one view at a time

    startTimerHz (30);
}

SpectrumView::~SpectrumView()
{
    stopTimer();
    processor.spectrumTap.active.exchange (false);
}

void SpectrumView::timerCallback()
{
    model.refresh (processor.spectrumTap, processor.sampleRate.load());
    repaint();
}

//==================================================================================================
void SpectrumView::expand()
{
    expanded = true;
    closeButton.setVisible (true);
    if (onExpandedChanged)
        onExpandedChanged();
    toFront (false);
    if (isShowing())
        grabKeyboardFocus();
    repaint();
}

void SpectrumView::collapse()
{
    expanded = false;
    closeButton.setVisible (false);
    if (onExpandedChanged)
        onExpandedChanged();
    repaint();
}

void SpectrumView::mouseDown (const juce::MouseEvent& e)
{
    if (! expanded)
        expand();
    else if (! expandedCard.contains (e.getPosition()))
        collapse();
}

bool SpectrumView::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey) && expanded)
    {
        collapse();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::spaceKey))
    {
        if (expanded)
            collapse();
        else
            expand();
        return true;
    }
    return false; // Escape while compact belongs to the window around
}

void SpectrumView::resized()
{
    closeButton.setBounds (1220, 158, 88, 30);
}
