/*
 * Tests the editor's three overlays (drawing overlay, workshop, morph panel) and how they interact
 * with the settings, unison, filter and save panels. The drawing overlay and the morph panel take
 * a wave view off the canvas. Each way of closing must put that view back in its bounds and at its
 * old child index. `overlaysOpen` counts the non-null overlay pointers, and the tests expect at
 * most one overlay at a time. Several closes are posted rather than done at once, so the tests
 * pump the message loop with `runLoopUntil` or `runLoopFor` before checking. The last test
 * destroys the editor while a close is still pending.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editor/Editor.h"
#include "processor/Processor.h"
#include "support/MessageLoop.h"

namespace
{
using tesk::test::runLoopUntil;

struct EditorOverlays : testing::Test
{
    // The processor is declared first, so it outlives the editor that refers to it.
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());

    void set (int p, float v)
    {
        auto* parameter = processor->parameterObjects[(size_t) p];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
    }

    int overlaysOpen() const
    {
        // Each pointer converts to 0 or 1, so the count runs from 0 to 3.
        return (editor->drawingOverlay != nullptr) + (editor->workshop != nullptr) + (editor->morphPanel != nullptr);
    }

    // A wave view given back stands on the canvas, visible, in its layout place and its old place among the
    // canvas's children.
    void expectOnCanvas (WaveView& view, juce::Rectangle<int> bounds, int index)
    {
        EXPECT_EQ (view.getParentComponent(), &editor->canvas);
        EXPECT_TRUE (view.isVisible());
        EXPECT_EQ (view.getBounds(), bounds);
        // The child index is compared because a re-added child can land at another position in the
        // canvas's child order, which sets the order of painting and mouse hits.
        EXPECT_EQ (editor->canvas.getIndexOfChildComponent (&view), index);
    }
};

// These are the wave views' layout bounds at the 1380 x 940 design size.
const juce::Rectangle<int> waveABounds { 242, 115, 537, 126 };
const juce::Rectangle<int> waveBBounds { 815, 115, 537, 126 };
} // namespace

// Every way the drawing overlay goes away gives its wave view back to the canvas, in its place, and leaves at
// most one overlay.
TEST_F (EditorOverlays, EveryWayOfClosingTheDrawingOverlayGivesItsViewBack)
{
    struct Case
    {
        const char* way;
        // Each closing way is stored as a `std::function`, so lambdas of different types can share
        // one table.
        std::function<void (TeskEditor&)> close;
    };
    const Case cases[] {
        { "Done", [] (TeskEditor& e) { e.drawingOverlay->closeDrawing.onClick(); } },
        { "Escape", [] (TeskEditor& e) { e.drawingOverlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "workshop opener", [] (TeskEditor& e) { e.expandLfo.onClick(); } },
        { "envelope workshop opener", [] (TeskEditor& e) { e.expandAmp.onClick(); } },
        { "morph opener", [] (TeskEditor& e) { e.morphA.onClick(); } },
        { "shown oscillator changed", [] (TeskEditor& e) { e.selectOscillator (2); } },
        { "unison opener", [] (TeskEditor& e) { e.reeseButton.onClick(); } },
        { "filter opener", [] (TeskEditor& e) { e.filterFxButton.onClick(); } },
        { "settings opener", [] (TeskEditor& e) { e.settingsButton.onClick(); } },
        { "save opener", [] (TeskEditor& e) { e.savePatch.onClick(); } },
    };
    // The `poll` lets the editor see C's enable flag before the cases run.
    set (105, 1.0f); // C enabled, so the selector can change the shown oscillator
    editor->poll();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.way);
        auto& view = editor->waveB;
        // The index is read each time before the overlay takes the view.
        const int index = editor->canvas.getIndexOfChildComponent (&view);
        // B is shown again first, because the "shown oscillator changed" case leaves C shown.
        editor->selectOscillator (1);
        editor->expandB.onClick();
        ASSERT_NE (editor->drawingOverlay, nullptr);
        EXPECT_EQ (view.getParentComponent(), editor->drawingOverlay.get());
        c.close (*editor);
        // Some closes are posted, so the loop is pumped until the overlay pointer is null.
        ASSERT_TRUE (runLoopUntil ([this] { return editor->drawingOverlay == nullptr; }));
        expectOnCanvas (view, waveBBounds, index);
        EXPECT_LE (overlaysOpen(), 1);
        // Some openers leave their own overlay or the settings panel open. Resetting here keeps
        // each case starting from a bare canvas.
        editor->closeOverlays();
        if (editor->settingsOverlay != nullptr)
            editor->settingsOverlay->setVisible (false);
    }
}

TEST_F (EditorOverlays, ExpandLeavesAnOpenDrawingOverlayAsItIs)
{
    // The expected bounds show that the drawing overlay covers the whole canvas. Expanding A while
    // it holds B keeps the same overlay and the same view.
    editor->expandB.onClick();
    auto* open = editor->drawingOverlay.get();
    ASSERT_NE (open, nullptr);
    editor->expandA.onClick();
    EXPECT_EQ (editor->drawingOverlay.get(), open);
    EXPECT_EQ (&editor->drawingOverlay->waveView, &editor->waveB);
    EXPECT_EQ (editor->waveA.getParentComponent(), &editor->canvas);
    EXPECT_EQ (editor->drawingOverlay->getBounds(), editor->canvas.getLocalBounds());
    EXPECT_EQ (editor->waveB.getParentComponent(), open);
}

// The motion drawing's and the envelopes' Expand open the workshop at the shown source.
TEST_F (EditorOverlays, ExpandOnAMotionOrEnvelopeOpensTheWorkshopAtItsSource)
{
    // `motion` and `envelope` are the selector ids set before `expand` runs, and `source` is the
    // workshop's expected source. The sequencer maps to 3, LFO 2 and 3 to 1 and 2, envelopes 1 and
    // 2 to 4 and 5, and the amplitude envelope to 6.
    struct Case
    {
        const char* what;
        int motion, envelope;
        std::function<void (TeskEditor&)> expand;
        int source;
    };
    const Case cases[] {
        { "sequencer drawing", 4, 1, [] (TeskEditor& e) { e.expandDrawing (e.lfoDraw); }, 3 },
        { "LFO 2 drawing", 2, 1, [] (TeskEditor& e) { e.expandDrawing (e.lfoDraw); }, 1 },
        { "LFO 3 button", 3, 1, [] (TeskEditor& e) { e.expandLfo.onClick(); }, 2 },
        { "envelope 2", 1, 2, [] (TeskEditor& e) { e.expandMod.onClick(); }, 5 },
        { "envelope 1", 1, 1, [] (TeskEditor& e) { e.expandMod.onClick(); }, 4 },
        { "amplitude envelope", 1, 1, [] (TeskEditor& e) { e.expandAmp.onClick(); }, 6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor->lfoSelect.setSelectedId (c.motion, juce::sendNotificationSync);
        editor->envSelect.setSelectedId (c.envelope, juce::sendNotificationSync);
        c.expand (*editor);
        ASSERT_NE (editor->workshop, nullptr);
        EXPECT_EQ (editor->workshop->source, c.source);
        EXPECT_EQ (editor->workshop->getParentComponent(), &editor->canvas);
        EXPECT_EQ (editor->workshop->getBounds(), editor->canvas.getLocalBounds());
        // A workshop left open by the previous case is replaced, not stacked, so exactly one
        // overlay stays open.
        EXPECT_EQ (overlaysOpen(), 1);
    }
}

TEST_F (EditorOverlays, MorphOverAnOpenDrawingOverlayReturnsTheViewAndOpensOnTheViewPassed)
{
    const int index = editor->canvas.getIndexOfChildComponent (&editor->waveA);
    editor->expandA.onClick();
    // Morph on B while A's drawing overlay is open closes that overlay at once. `waveA` is back on
    // the canvas with no loop pumping, and the morph panel takes `waveB`.
    editor->morphB.onClick();
    EXPECT_EQ (editor->drawingOverlay, nullptr);
    expectOnCanvas (editor->waveA, waveABounds, index);
    ASSERT_NE (editor->morphPanel, nullptr);
    EXPECT_EQ (&editor->morphPanel->waveView, &editor->waveB);
    EXPECT_EQ (overlaysOpen(), 1);

    // Its own close deletes it later, never inside its button's handler.
    editor->morphPanel->doneButton.onClick();
    EXPECT_NE (editor->morphPanel, nullptr);
    // The panel is still there right after Done and is gone only once the message loop has run.
    EXPECT_TRUE (runLoopUntil ([this] { return editor->morphPanel == nullptr; }));
}

// The workshop takes the canvas from the settings and unison panels; the morph panel opens over the unison
// panel but hides the settings.
TEST_F (EditorOverlays, OpenersHideThePanelsTheyDisplace)
{
    // The morph panel hides the settings and turns their button's toggle off, but leaves the
    // unison panel visible.
    editor->settingsButton.onClick();
    editor->reesePanel->setVisible (true);
    editor->morphA.onClick();
    EXPECT_FALSE (editor->settingsOverlay->isVisible());
    EXPECT_TRUE (editor->reesePanel->isVisible());
    EXPECT_FALSE (editor->settingsButton.getToggleState());

    // Opening the settings closes the morph panel. The amplitude envelope's workshop then hides
    // both the settings and the unison panel.
    editor->settingsButton.onClick();
    EXPECT_EQ (editor->morphPanel, nullptr);
    editor->reesePanel->setVisible (true);
    editor->expandAmp.onClick();
    EXPECT_FALSE (editor->settingsOverlay->isVisible());
    EXPECT_FALSE (editor->reesePanel->isVisible());

    // The save panel gives way to the workshop and the morph panel, not to the drawing overlay; opening it
    // hides the settings.
    const struct
    {
        const char* what;
        std::function<void (TeskEditor&)> open;
        bool savePanelStays;
    } cases[] {
        { "workshop", [] (TeskEditor& e) { e.expandLfo.onClick(); }, false },
        { "morph panel", [] (TeskEditor& e) { e.morphA.onClick(); }, false },
        { "drawing overlay", [] (TeskEditor& e) { e.expandA.onClick(); }, true },
    };
    for (const auto& c : cases)
    {
        // Each case starts from closed overlays and open settings. The save panel then replaces
        // the settings before the case's opener runs.
        editor->closeOverlays();
        editor->settingsButton.onClick();
        editor->savePatch.onClick();
        ASSERT_NE (editor->savePanel, nullptr) << c.what;
        EXPECT_FALSE (editor->settingsOverlay->isVisible()) << c.what;
        EXPECT_TRUE (editor->savePanel->isVisible()) << c.what;
        c.open (*editor);
        EXPECT_EQ (editor->savePanel->isVisible(), c.savePanelStays) << c.what;
    }
}

// A close posted by an overlay that arrives after the editor is gone does nothing.
TEST_F (EditorOverlays, ACloseArrivingAfterTheEditorIsGoneDoesNothing)
{
    // Each entry opens an overlay and sets off its close. The editor is then destroyed before that
    // close can run, and `runLoopFor` lets any pending close arrive after the editor is gone.
    for (const auto& open : std::initializer_list<std::function<void (TeskEditor&)>> {
             [] (TeskEditor& e) { e.expandA.onClick(); e.drawingOverlay->closeDrawing.onClick(); },
             [] (TeskEditor& e) { e.expandAmp.onClick(); e.workshop->onClose(); },
             [] (TeskEditor& e) { e.morphA.onClick(); e.morphPanel->doneButton.onClick(); } })
    {
        editor.reset(); // one spectrum view per processor at a time
        editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());
        open (*editor);
        editor.reset();
        tesk::test::runLoopFor (50);
    }
    // A fresh editor and another pumped loop show that the late closes did not reach the new
    // editor's state.
    editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());
    tesk::test::runLoopFor (50);
    EXPECT_EQ (overlaysOpen(), 0);
}

// The unison and filter panels' openers close whichever overlay is open and hide the settings.
TEST_F (EditorOverlays, PanelOpenersCloseEveryOverlayAndHideTheSettings)
{
    const std::pair<const char*, std::function<void (TeskEditor&)>> overlays[] {
        { "drawing", [] (TeskEditor& e) { e.expandA.onClick(); } },
        { "workshop", [] (TeskEditor& e) { e.expandLfo.onClick(); } },
        { "morph", [] (TeskEditor& e) { e.morphA.onClick(); } },
    };
    const int index = editor->canvas.getIndexOfChildComponent (&editor->waveA);
    // Every panel opener is tried over every overlay kind: settings open, overlay open, settings
    // forced visible again, then the opener.
    for (auto* opener : { &editor->reeseButton, &editor->filterFxButton })
        for (const auto& [name, open] : overlays)
        {
            SCOPED_TRACE (opener->getButtonText() + " over " + name);
            editor->settingsButton.onClick();
            open (*editor);
            EXPECT_EQ (overlaysOpen(), 1);
            editor->settingsOverlay->setVisible (true);
            opener->onClick();
            EXPECT_EQ (overlaysOpen(), 0);
            EXPECT_FALSE (editor->settingsOverlay->isVisible());
            EXPECT_FALSE (editor->settingsButton.getToggleState());
            // Only the drawing and morph openers for A take `waveA`. In the workshop cases the
            // view never left, and the check confirms that it stayed in place.
            expectOnCanvas (editor->waveA, waveABounds, index);
        }
}
