#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "realtime/AllocationCounter.h"
#include "ui/DrawingOverlay.h"
#include "workshop/MorphPanel.h"

#include <memory>

namespace
{
void publishFrames (TeskProcessor& processor, int slot, int frames)
{
    auto bank = tesk::makeEmptyBank();
    bank->frames = frames;
    bank->build (false);
    processor.publishBank (slot, std::move (bank));
}
} // namespace

// The drawing overlay and the morph panel refresh 12 times a second on the message thread; once their
// controls are filled, a refresh with nothing changed must not churn the heap.
TEST (OverlayRefreshRealtime, SteadyRefreshesNeverAllocate)
{
    auto processor = std::make_unique<TeskProcessor>();
    for (int kind : { 0, 3, -1 })
    {
        SCOPED_TRACE (kind);
        if (kind >= 0)
            publishFrames (*processor, kind, 8);
        WaveView view (*processor, kind);
        view.selectFrame (3); // a middle frame: every control is asked about
        DrawingOverlay overlay (view);
        overlay.refresh();
        EXPECT_EQ (tesk::test::countCalls ([&] { overlay.refresh(); }).heapCalls, 0);
        overlay.removeChildComponent (&view);
    }

    publishFrames (*processor, 1, 8);
    WaveView view (*processor, 1);
    view.selectFrame (3);
    MorphPanel panel (view);
    panel.animateMorph(); // with an added route to check on every refresh
    ASSERT_EQ (panel.addedSlot, 2);
    panel.refresh();
    EXPECT_EQ (tesk::test::countCalls ([&] { panel.refresh(); }).heapCalls, 0);
    panel.startWave.loadShape (2); // a draft: the other button text
    panel.refresh();
    EXPECT_EQ (tesk::test::countCalls ([&] { panel.refresh(); }).heapCalls, 0);
}
