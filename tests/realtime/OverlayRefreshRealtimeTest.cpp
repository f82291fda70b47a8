#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "realtime/AllocationCounter.h"
#include "ui/DrawingOverlay.h"
#include "workshop/MorphPanel.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace
{
void publishFrames (TeskProcessor& processor, int slot, int frames)
{
    auto bank = tesk::makeEmptyBank();
    bank->frames = frames;
    bank->build (false);
    processor.publishBank (slot, std::move (bank));
}

// Heap calls of the busiest of three refreshes in a row: every steady refresh must allocate nothing, and
// all three counts go into the failure message.
template <typename Refresh>
long busiestRefresh (Refresh&& refresh, std::string& counts)
{
    long busiest = 0;
    for (int i = 0; i < 3; ++i)
    {
        const long heapCalls = tesk::test::countCalls (refresh).heapCalls;
        counts += std::to_string (heapCalls) + " ";
        busiest = std::max (busiest, heapCalls);
    }
    return busiest;
}

void expectSteady (const char* what, std::function<void()> refresh)
{
    std::string counts;
    EXPECT_EQ (busiestRefresh (refresh, counts), 0) << what << ": heap calls per refresh " << counts;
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
        expectSteady ("drawing overlay", [&] { overlay.refresh(); });
        overlay.removeChildComponent (&view);
    }

    publishFrames (*processor, 1, 8);
    WaveView view (*processor, 1);
    view.selectFrame (3);
    MorphPanel panel (view);
    panel.animateMorph(); // with an added route to check on every refresh
    ASSERT_EQ (panel.addedSlot, 2);
    panel.refresh();
    expectSteady ("morph panel", [&] { panel.refresh(); });
    panel.startWave.loadShape (2); // a draft: the other button text
    panel.refresh();
    expectSteady ("morph panel with a draft", [&] { panel.refresh(); });
}
