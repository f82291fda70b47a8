// The workshop graph's picture, read back from its pixels; every source kind is also saved as a PNG.

#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "workshop/ModulationParameters.h"
#include "workshop/ModulationWorkshop.h"

using namespace workshoptest;
using tesk::test::closeTo;

namespace
{
// Opens a workshop on any source, paints its graph into an image, and reads pixels back against
// the active palette.
struct GraphDisplay : testing::Test, ProcessorBench
{
    // The workshop is laid out first and its graph is then resized, so plot() follows the chosen
    // width and height.
    std::unique_ptr<ModulationWorkshop> open (int source, int width = 790, int height = 400)
    {
        auto w = std::make_unique<ModulationWorkshop> (*processor, source);
        w->setBounds (0, 0, 1380, 940);
        w->graph.setSize (width, height);
        return w;
    }

    // With a name, the image is also saved as graph-<name>.png in a workshop-renders folder beside
    // the test executable, and the save must succeed.
    static tesk::test::PixelReader paint (ModulationWorkshop& w, const juce::String& name = {}, float scale = 1.0f)
    {
        const auto image = tesk::test::paintComponent (w.graph, scale);
        if (name.isNotEmpty())
        {
            auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile ("workshop-renders");
            dir.createDirectory();
            EXPECT_TRUE (tesk::test::savePng (image, dir.getChildFile ("graph-" + name + ".png")));
        }
        return tesk::test::PixelReader (image);
    }

    const ui::Palette& palette = ui::activePalette;
};
} // namespace

TEST_F (GraphDisplay, EverySourceKindPaintsAtTwoScales)
{
    // A contour with two points at x 0.55 draws a vertical jump on source 1.
    processor->publishBreakpoints (1, contourOf ({ { 0, -0.5f, 0.6f }, { 0.3f, 0.9f, 2.0f }, { 0.55f, -0.2f, -0.5f }, { 0.55f, 0.5f, 0 }, { 1, -0.5f, 0 } }));
    automate (tesk::loopBaseOf (4), 1.0f);
    automate (tesk::loopBaseOf (4) + 1, 0.2f);
    automate (tesk::loopBaseOf (4) + 2, 0.8f);
    automate (tesk::seqStepsParam, 12.0f);
    automate (tesk::seqChanceParam (2), 0.4f);
    automate (tesk::seqTieParam (5), 1.0f);
    // One voice plays, so every kind also draws its position marker.
    processor->activeVoices = 1;
    processor->sequencerStep = 3;
    processor->motionPositions[0] = 0.4f;
    for (const int source : { 0, 1, 3, 4, 6 })
    {
        auto w = open (source);
        w->selectedPoint = 2;
        paint (*w, juce::String (source));
        // The second paint, at 1.5 scale, is saved with the suffix -150.
        paint (*w, juce::String (source) + "-150", 1.5f);
    }
    processor->activeVoices = 0;
}

TEST_F (GraphDisplay, NarrowGraphsHaveAnEmptyPlot)
{
    for (const auto& [source, width] : { std::pair { 0, 34 }, { 3, 76 }, { 4, 20 }, { 3, 0 } })
    {
        auto w = open (source, width, 30);
        EXPECT_EQ (w->plot().getWidth(), 0.0f) << source;
        EXPECT_EQ (w->plot().getHeight(), 0.0f) << source;
        paint (*w);
    }
    EXPECT_EQ (open (0, 35)->plot().getWidth(), 1.0f);
    EXPECT_EQ (open (3, 77)->plot().getWidth(), 1.0f);
}

TEST_F (GraphDisplay, SequencerCellsAndBars)
{
    // One step fills the plot: its gate bar (gate 1 by default) spans nearly the whole width.
    automate (tesk::seqStepsParam, 1.0f);
    auto w = open (3);
    const auto r = w->plot();
    // The gate row sits at 58% of the plot's height.
    const int gateY = (int) (r.getY() + 0.58f * r.getHeight());
    auto pixels = paint (*w);
    for (const float f : { 0.01f, 0.5f, 0.99f })
        EXPECT_TRUE (closeTo (pixels.at ((int) (r.getX() + 4.0f + f * (r.getWidth() - 8.0f)), gateY), palette.accent2, 2)) << f;

    // 32 steps in cells of 6 px have no bar; of 7 px they have one.
    automate (tesk::seqStepsParam, 32.0f);
    for (const auto& [cell, bar] : { std::pair { 6, false }, { 7, true } })
    {
        // The sequencer spends 76 px outside the plot, so this width leaves a plot of exactly 32
        // cells of `cell` px.
        auto narrow = open (3, 76 + 32 * cell);
        narrow->selectedStep = 0;
        const auto plot = narrow->plot();
        pixels = paint (*narrow);
        // 5.5 cells across is the middle of the sixth step.
        const int x = (int) (plot.getX() + 5.5f * (float) cell);
        EXPECT_EQ (closeTo (pixels.at (x, gateY), palette.accent2, 2), bar) << cell;
    }
}

TEST_F (GraphDisplay, OneShotDrawingEndsFlat)
{
    tesk::MotionShape drawing {};
    drawing[0] = -0.8f;
    // Only the first and last values are set: -0.8 and 0.8.
    drawing[31] = 0.8f;
    processor->publishShape (drawing, 0);
    for (const auto& [mode, flat] : { std::pair { 3.0f, true }, { 0.0f, false }, { 2.0f, false } })
    {
        automate (tesk::lfoModeParam (0), mode);
        auto w = open (0);
        const auto r = w->plot();
        const auto pixels = paint (*w);
        // Twelve pixels from the right, at the height where 0.8 is plotted. Only mode 3 holds the
        // last value there; modes 0 and 2 show nothing at that spot.
        const int x = (int) r.getRight() - 12, high = (int) (r.getCentreY() - 0.8f * r.getHeight() / 2.0f);
        EXPECT_EQ (closeTo (pixels.at (x, high), palette.accent4, 40), flat) << mode;
    }
}

TEST_F (GraphDisplay, EnvelopePreviewLeavesItsTailFree)
{
    // At the minimum times the one-second sustain still makes the span 1.12 s: the release ends at
    // 1/1.12 of the width, and the plot's floor right of it is empty.
    for (int p = 22; p <= 25; ++p)
        automate (p, tesk::specs[(size_t) p].min);
    auto w = open (6);
    const auto r = w->plot();
    const auto pixels = paint (*w, "envelope-minimum");
    const float span = (3.0f * tesk::specs[22].min + tesk::specs[24].min + 1.0f) * 1.12f;
    // end works out to r.getX() + width / 1.12, so the release ends at about 89% of the plot's
    // width.
    const float end = r.getX() + (span / 1.12f) / span * r.getWidth();
    EXPECT_TRUE (closeTo (pixels.at ((int) end, (int) r.getBottom() - 1), palette.accent1, 40));
    // Ten pixels past the release end, the floor shows only background.
    EXPECT_TRUE (closeTo (pixels.at ((int) (end + 10.0f), (int) r.getBottom() - 3), palette.background, 2));
    EXPECT_TRUE (closeTo (pixels.at ((int) (r.getRight() - 3.0f), (int) r.getBottom() - 3), palette.background, 2));
}

TEST_F (GraphDisplay, MarkerOnlyWhileVoicesPlay)
{
    processor->motionPositions[0] = 0.5f;
    processor->motionPositions[3] = 0.5f;
    processor->sequencerStep = 1;
    automate (tesk::seqStepsParam, 4.0f);
    for (const int source : { 0, 3 })
    {
        auto w = open (source);
        const auto r = w->plot();
        // The LFO's marker at the middle of the plot; the sequencer's outline around step 2's cell.
        const juce::Point<int> probe = source == 0 ? juce::Point<int> ((int) r.getCentreX(), (int) r.getY() + 10)
                                                   : juce::Point<int> ((int) (r.getX() + r.getWidth() / 4.0f + 1.5f), (int) (r.getY() + 0.6f * r.getHeight()));
        for (const int voices : { 0, 2 })
        {
            processor->activeVoices = voices;
            const auto pixels = paint (*w);
            // The marker appears with 2 voices and is absent with 0.
            EXPECT_EQ (closeTo (pixels.at (probe.x, probe.y), palette.accent1, 2), voices > 0) << source << " " << voices;
        }
    }
    // Resets the voice count that this test changed on the processor.
    processor->activeVoices = 0;
}
