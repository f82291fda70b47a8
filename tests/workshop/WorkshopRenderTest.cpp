#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "ui/Look.h"
#include "ui/Appearance.h"
#include "support/Pixels.h"
#include "workshop/ModulationWorkshop.h"

using namespace workshoptest;

namespace
{
struct Render : testing::Test, ProcessorBench
{
    static juce::File folder()
    {
        auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile ("workshop-renders");
        dir.createDirectory();
        return dir;
    }

    static void save (const juce::Image& image, const juce::String& name)
    {
        EXPECT_TRUE (tesk::test::savePng (image, folder().getChildFile (name + ".png")));
    }
};
} // namespace

// Paints the workshop over four sources at full size and at 70 %, saves the pictures for a look, and checks
// the pixels that carry the layout: the dimmed backdrop, the card, the column divider and the graph.
TEST_F (Render, TheOverlayPaintsItsCardAndColumns)
{
    for (int slot : { 0, 4, 9 })
    {
        automate (tesk::slotParams[(size_t) slot], 13.0f);
        automate (tesk::slotParams[(size_t) slot] + 2, 0.1f * (float) (slot + 1));
    }
    automate (tesk::slotParams[2], 1.0f);
    processor->publishBreakpoints (
        0, contourOf ({ { 0, 0, 0 }, { 0.25f, 0.8f, 0.3f }, { 0.6f, -0.5f, 2.0f }, { 1, 0, 0 } }));

    ui::Look look;
    const auto& palette = ui::activePalette;
    for (const int source : { 0, 1, 3, 5 })
    {
        SCOPED_TRACE (source);
        juce::Component window; // the editor's canvas: the workshop covers it whole
        window.setLookAndFeel (&look);
        window.setSize (1380, 940);
        ModulationWorkshop workshop (*processor, source);
        window.addAndMakeVisible (workshop);
        workshop.setBounds (window.getLocalBounds());
        workshop.refresh();

        const auto image = tesk::test::paintComponent (window);
        save (image, "workshop-source" + juce::String (source));
        save (tesk::test::paintComponent (window, 0.7f), "workshop-source" + juce::String (source) + "-70");

        const tesk::test::PixelReader pixels (image);
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (100, 400), juce::Colours::black.withAlpha (0.76f), 2));
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (236, 400), palette.surface, 1));
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (1048, 500), palette.outline, 1));
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (1052, 500), palette.surface, 1)); // the divider is one pixel
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (255, 185), palette.background, 1)); // graph, left of its plot
        window.removeChildComponent (&workshop);
        window.setLookAndFeel (nullptr);
    }
}
