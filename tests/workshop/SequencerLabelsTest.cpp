// The sequencer graph's step numbers stand above the plot, where no bar reaches them, and its row labels
// keep the plot's distance from the graph's left edge.

#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "workshop/ModulationParameters.h"
#include "workshop/ModulationWorkshop.h"

using namespace workshoptest;

namespace
{
struct SequencerLabels : testing::Test, ProcessorBench
{
};
} // namespace

TEST_F (SequencerLabels, NumbersStandAboveFullBarsAndLabelsClearOfTheEdge)
{
    tesk::MotionShape full {};
    full.fill (1.0f); // every step at the top: the tallest bars
    processor->publishShape (full, tesk::sequencerSource);
    automate (tesk::seqStepsParam, 8.0f);
    ModulationWorkshop w (*processor, tesk::sequencerSource);
    w.setBounds (0, 0, 1380, 940);
    w.graph.setSize (790, 400);
    const auto r = w.plot();
    tesk::test::PixelReader pixels (tesk::test::paintComponent (w.graph));
    const auto& palette = ui::activePalette;
    const float s = r.getWidth() / 8.0f;

    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i + 1);
        const int cx = (int) (r.getX() + (float) i * s);
        // The number, in the text colour, in the band above the plot.
        EXPECT_GT (pixels.countNear ({ cx, (int) r.getY() - 18, (int) s, 18 }, palette.text, 24), 3);
        // The top of the cell holds only its bar: no text over it.
        EXPECT_EQ (pixels.countNear ({ cx + 3, (int) r.getY() + 3, (int) s - 6, 16 }, palette.text, 24), 0);
        EXPECT_GT (pixels.countNear ({ cx + 3, (int) r.getY() + 3, (int) s - 6, 16 }, palette.accent4, 8), 100);
    }

    // Labels: nothing in the 8 pixels at the graph's edge, each label after them.
    EXPECT_EQ (pixels.countNear ({ 0, (int) r.getY(), 8, (int) r.getHeight() }, palette.dimText, 24), 0);
    for (const float middle : { 0.24f, 0.58f, 0.78f, 0.94f }) // VALUE, GATE, CHANCE, TIE
        EXPECT_GT (pixels.countNear ({ 8, (int) (r.getY() + middle * r.getHeight()) - 6, 50, 12 }, palette.dimText, 24), 3)
            << middle;
}
