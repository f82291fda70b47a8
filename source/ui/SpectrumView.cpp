/*
 * Shows the processor's output spectrum, either as a small card or as an overlay across the whole
 * canvas. While the view exists it keeps the processor's spectrum tap active. A 30 Hz timer
 * refreshes the model from the tap and repaints. Clicks and keys switch between the compact and
 * expanded states, and each switch calls onExpandedChanged so the owner can lay the view out
 * again. Both states paint through paintCurve, which rebuilds the path from the model on every
 * paint.
 */
#include "ui/SpectrumView.h"

#include "processor/Processor.h"
#include "ui/Appearance.h"
#include "ui/Fonts.h"
#include "ui/SpectrumPlot.h"

namespace
{
constexpr float cardCorner = 10.0f;
constexpr float compactCorner = 4.0f;
constexpr float gridAlpha = 0.65f;
constexpr float curveFillAlpha = 0.14f;
constexpr float backdropAlpha = 0.72f;
} // namespace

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
    // The callback ignores every pair, so this only empties the queue before the tap is turned on.
    tap.drain ([] (float, float) {});
    // exchange returns the previous flag, so a second view alive at the same time would read true
    // and trip the assertion in debug builds.
    [[maybe_unused]] const bool wasActive = tap.active.exchange (true);
    jassert (! wasActive); // the tap has one reader: one view at a time

    // Each tick refreshes the model and repaints; nothing else advances the analysis.
    startTimerHz (30);
}

SpectrumView::~SpectrumView()
{
    // The timer stops before the tap is switched off, so no refresh can read the tap after it is
    // inactive.
    stopTimer();
    processor.spectrumTap.active.exchange (false);
}

void SpectrumView::timerCallback()
{
    // The sample rate is loaded on every tick, so a rate change reaches the model on the next
    // refresh.
    model.refresh (processor.spectrumTap, processor.sampleRate.load());
    repaint();
}

//==================================================================================================
void SpectrumView::expand()
{
    expanded = true;
    closeButton.setVisible (true);
    // The owner's callback runs before toFront and focus, so the new full-canvas bounds are
    // already set when the view comes forward.
    if (onExpandedChanged)
        onExpandedChanged();
    toFront (false);
    // Focus is taken only while showing; once focused, Escape reaches keyPressed.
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
    // While compact, any click expands. While expanded, a click on the card does nothing and a
    // click on the backdrop collapses.
    if (! expanded)
        expand();
    else if (! expandedCard.contains (e.getPosition()))
        collapse();
}

bool SpectrumView::keyPressed (const juce::KeyPress& key)
{
    // Escape is consumed only while expanded; in any other case it falls through to the return
    // value of false.
    if (key.isKeyCode (juce::KeyPress::escapeKey) && expanded)
    {
        collapse();
        return true;
    }
    // Return and Space toggle the state both ways.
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
    // These coordinates are in the full-canvas frame used while expanded. They place the button 88
    // by 30 near the card's top-right corner, since the card spans 250 to 1330 across and 140 to
    // 820 down. The button stays hidden while compact.
    closeButton.setBounds (1220, 158, 88, 30);
}

//==================================================================================================
void SpectrumView::paint (juce::Graphics& g)
{
    if (expanded)
        paintExpanded (g);
    else
        paintCompact (g);
}

void SpectrumView::paintCompact (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    const auto bounds = getLocalBounds();

    g.setColour (palette.surface);
    g.fillRoundedRectangle (bounds.toFloat(), compactCorner);
    g.setColour (palette.outline);
    g.drawRoundedRectangle (bounds.toFloat().reduced (0.5f), compactCorner, 1.0f);

    g.setColour (palette.dimText);
    g.setFont (ui::font (9.0f, juce::Font::bold));
    g.drawText ("SPECTRUM  +", juce::Rectangle<int> (5, 1, getWidth() - 10, 13), juce::Justification::centredLeft, false);

    // The plot is inset 3 px on each side and starts 18 px down. For a 100 by 60 card it is 94 by
    // 40 and runs from y 18 to y 58. The jmax calls keep a tiny card from producing negative
    // sizes.
    const juce::Rectangle<int> plot (bounds.getX() + 3, bounds.getY() + 18, juce::jmax (bounds.getWidth() - 6, 0),
                                     juce::jmax (juce::jmax (bounds.getHeight() - 16, 0) - 4, 0));
    g.setColour (palette.background);
    g.fillRect (plot);
    paintCurve (g, plot.toFloat(), 1.2f);
}

void SpectrumView::paintExpanded (juce::Graphics& g)
{
    using namespace ui::spectrum;
    const auto& palette = ui::activePalette;
    const auto plot = expandedPlot.toFloat();
    const double topHz = topFrequency (processor.sampleRate.load());

    // While expanded the view covers the canvas, so this dims everything behind the card.
    g.fillAll (juce::Colours::black.withAlpha (backdropAlpha));

    g.setColour (palette.surface);
    g.fillRoundedRectangle (expandedCard.toFloat(), cardCorner);
    g.setColour (palette.outline);
    g.drawRoundedRectangle (expandedCard.toFloat(), cardCorner, 1.0f);

    g.setColour (palette.text);
    g.setFont (ui::font (20.0f, juce::Font::bold));
    g.drawText ("OUTPUT SPECTRUM", juce::Rectangle<int> (275, 160, 600, 28), juce::Justification::centredLeft, false);

    g.setColour (palette.background);
    g.fillRect (plot);

    g.setFont (ui::font (11.0f));
    for (const int level : gridLevels)
    {
        // Each level label sits in the margin just left of the plot, vertically centred on its
        // grid line.
        const int y = (int) levelY (plot, (float) level);
        g.setColour (palette.outline.withAlpha (gridAlpha));
        g.drawHorizontalLine (y, plot.getX(), plot.getRight());
        g.setColour (palette.dimText);
        g.drawText (juce::String (level), juce::Rectangle<int> (265, y - 8, 38, 16), juce::Justification::centredRight, false);
    }
    for (const int hz : gridFrequencies)
    {
        // Only grid frequencies at or below the current top frequency get a line and a label.
        if (hz > topHz)
            continue;
        const int x = (int) frequencyX (plot, topHz, hz);
        g.setColour (palette.outline.withAlpha (gridAlpha));
        g.drawVerticalLine (x, plot.getY(), plot.getBottom());
        g.setColour (palette.dimText);
        // The label is 40 px wide, centred on the line, and placed 9 px below the plot.
        g.drawText (frequencyLabel (hz), juce::Rectangle<int> (x - 20, (int) plot.getBottom() + 9, 40, 18),
                    juce::Justification::centred, false);
    }

    g.setColour (palette.dimText);
    g.setFont (ui::font (12.0f));
    g.drawText (peakReadout (model), juce::Rectangle<int> (275, 199, 990, 22), juce::Justification::centredLeft, false);
    g.drawText ("Frequency (Hz)   /   Level (dBFS)   /   Stereo output", juce::Rectangle<int> (310, 773, 980, 20),
                juce::Justification::centredLeft, false);

    paintCurve (g, plot, 1.8f);
}

void SpectrumView::paintCurve (juce::Graphics& g, juce::Rectangle<float> plot, float lineWidth)
{
    const auto line = ui::spectrum::curve (model, processor.sampleRate.load(), plot);
    // An empty curve draws neither fill nor stroke.
    if (line.isEmpty())
        return;

    // The fill is the curve closed down the plot's right edge, along its bottom and back, so it
    // shades the region under the curve.
    auto area = line;
    area.lineTo (plot.getBottomRight());
    area.lineTo (plot.getBottomLeft());
    area.closeSubPath();

    const auto accent = ui::activePalette.accent2;
    g.setColour (accent.withAlpha (curveFillAlpha));
    g.fillPath (area);
    g.setColour (accent);
    g.strokePath (line, juce::PathStrokeType (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
