/*
 * Paints a SpectrumView into an image and checks chosen pixels: grid lines, the 20 kHz label, the
 * curve and its fill, in the expanded plot at several rates and in the compact view.
 * SpectrumPaintRig gives each case its own processor, expands the view over the whole canvas and
 * sets every display bin to -30 dBFS, so the curve is a flat line whose row levelY predicts.
 */
#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/SpectrumPlot.h"
#include "ui/SpectrumView.h"

#include <algorithm>
#include <memory>

namespace
{
// Positions are predicted with the same plot rectangle the expanded view draws in.
const juce::Rectangle<float> plot = SpectrumView::expandedPlot.toFloat();

struct SpectrumPaintRig
{
    // Expanded over the whole canvas, with every bin of the display at -30 dBFS.
    explicit SpectrumPaintRig (double rate)
    {
        // The processor and the model's own rate both get the case's rate.
        processor->sampleRate.store (rate);
        view = std::make_unique<SpectrumView> (*processor);
        view->setBounds (0, 0, 1380, 940);
        view->expand();
        std::fill (view->model.display.begin(), view->model.display.end(), -30.0f);
        view->model.sampleRate = rate;
    }

    tesk::test::PixelReader paint() { return tesk::test::PixelReader (tesk::test::paintComponent (*view)); }

    // Declared before view, so the view, which is built over this processor, is destroyed first.
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<SpectrumView> view;
};

int gridX (double topHz, double hz)
{
    // Truncated to the pixel column the grid line at hz falls in.
    return (int) ui::spectrum::frequencyX (plot, topHz, hz);
}
} // namespace

TEST (SpectrumViewPaint, FrequencyAxisEndsAtHalfTheRateUpTo20kHz)
{
    struct Case
    {
        const char* name;
        double rate;
        double topHz;
        bool twentyKiloLine;
        bool curve;
    };
    const Case cases[] = {
        { "48 kHz", 48000.0, 20000.0, true, true },
        { "32 kHz", 32000.0, 16000.0, false, true },
        { "no rate", 0.0, 20000.0, true, false },
    };

    const auto& palette = ui::activePalette;
    // Grid lines are the outline colour at 65% over the card's surface, or over the plot's
    // background inside it.
    const auto onCard = palette.surface.overlaidWith (palette.outline.withAlpha (0.65f));
    const auto onPlot = palette.background.overlaidWith (palette.outline.withAlpha (0.65f));

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        SpectrumPaintRig rig (testCase.rate);
        const auto pixels = rig.paint();
        const int midRow = 300; // between the grid lines at 0 and -24, above the curve and its fill

        // 10 kHz lies inside the plot; 20 kHz, when drawn, on the plot's right edge or beyond it on the card.
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (gridX (testCase.topHz, 10000.0), midRow), onPlot));
        const int x20k = gridX (testCase.topHz, 20000.0);
        // A 40 by 18 box centred on the 20 kHz line, 9 pixels below the plot's bottom, where its
        // label would be drawn.
        const juce::Rectangle<int> label20k (x20k - 20, (int) plot.getBottom() + 9, 40, 18);
        if (testCase.twentyKiloLine)
        {
            // At 48 kHz the top is 20 kHz, which maps to the plot's right edge.
            EXPECT_EQ (x20k, 1295);
            EXPECT_TRUE (tesk::test::closeTo (pixels.at (x20k, midRow), onCard));
            EXPECT_GT (pixels.countNear (label20k, palette.dimText), 0);
        }
        else
        {
            // At 32 kHz the top is 16 kHz, so 20 kHz maps beyond the plot onto the card, which
            // must be bare surface.
            EXPECT_TRUE (tesk::test::closeTo (pixels.at (x20k, midRow), palette.surface)) << "a 20k line above the top";
            EXPECT_EQ (pixels.countNear (label20k, palette.dimText), 0) << "a 20k label above the top";
        }

        // The curve at -30 dBFS runs across the plot only when there is a rate to place the bins.
        const int curveRow = (int) ui::spectrum::levelY (plot, -30.0f);
        // A band five rows high around the curve, 960 columns wide; more than 900 accent pixels
        // show the line crosses almost all of it.
        const int curvePixels = pixels.countNear ({ 320, curveRow - 2, 960, 5 }, palette.accent2, 16);
        if (testCase.curve)
            EXPECT_GT (curvePixels, 900);
        else
            EXPECT_EQ (pixels.countNear (plot.toNearestInt(), palette.accent2, 40), 0);
    }
}

TEST (SpectrumViewPaint, CompactPlotShowsTheCurveOverItsArea)
{
    auto processor = std::make_unique<TeskProcessor>();
    processor->sampleRate.store (48000.0);
    SpectrumView view (*processor);
    view.setBounds (0, 0, 200, 48);
    std::fill (view.model.display.begin(), view.model.display.end(), -30.0f);

    const tesk::test::PixelReader pixels (tesk::test::paintComponent (view));
    const auto& palette = ui::activePalette;
    // Plot (3, 18, 194, 26): -30 dBFS lies 66/96 of its height above its bottom, at y 26.1.
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (100, 26), palette.accent2, 40));
    // Below the curve the plot is filled with accent2 at 14% over the background.
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (100, 38), palette.background.overlaidWith (palette.accent2.withAlpha (0.14f)), 3));
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (100, 20), palette.background, 3)) << "fill above the curve";
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (100, 46), palette.surface, 3)) << "plot reaches into the margin";
    // The caption drawn above the compact plot shows as dim text.
    EXPECT_GT (pixels.countNear ({ 5, 1, 80, 13 }, palette.dimText), 0) << "no caption";
}
