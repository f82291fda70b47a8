/*
 * Checks WaveView's undo history: its 24-step limit, its clearing when a sound is loaded
 * elsewhere, redo being emptied by a new edit, the scan parameter being restored inside one host
 * gesture, and a separate history for each source the view shows. The fixture's contents helper
 * flattens whatever the view shows, so states from different publications can be compared as plain
 * values. Edits are made through applyShape with alternating shapes, so every step is visible in
 * the contents.
 */
#include "HostWatch.h"
#include "WaveViewTestSupport.h"

namespace
{
using wavetest::ViewFixture;

// Adds contents to the shared fixture; the kind rule below decides whether it reads a shape or a
// bank.
struct WaveViewHistory : ViewFixture
{
    /** What the view shows now, comparable across publications: the shape's values or the bank's frames. */
    std::vector<float> contents (const WaveView& view) const
    {
        // Negative kinds are motion sources: kind −1 reads shape 0, and kind −4 reads shape 3.
        if (view.kind < 0)
        {
            const auto shape = processor->currentShape (-view.kind - 1);
            return { shape->begin(), shape->end() };
        }
        const auto bank = processor->currentBank (view.kind);
        // Reads frames × 1024 floats starting at the first frame's first sample.
        return { &bank->samples[0][0], &bank->samples[0][0] + bank->frames * 1024 };
    }
};
} // namespace

// The history keeps the last 24 steps, whichever kind of source it serves.
TEST_F (WaveViewHistory, ThirtyEditsGiveExactlyTwentyFourUndos)
{
    for (int kind : { 0, -2, -4 })
    {
        auto& view = makeView (kind);
        // states[0] is the starting contents and states[30] follows the last edit, so 24 undos
        // must land on states[6].
        std::vector<std::vector<float>> states { contents (view) };
        for (int edit = 0; edit < 30; ++edit)
        {
            // Alternating shapes: every edit changes what is shown.
            ASSERT_TRUE (view.applyShape (edit % 2 == 0 ? 2 : 3)) << kind;
            states.push_back (contents (view));
        }

        int undos = 0;
        // The cap of 100 ends the loop even if canUndo never turns false.
        while (view.canUndo() && undos < 100)
        {
            view.undo();
            ++undos;
        }
        EXPECT_EQ (undos, 24) << kind;
        EXPECT_EQ (contents (view), states[30 - 24]) << kind;

        const auto generation = this->generation();
        statuses.clear();
        // An undo with nothing left publishes nothing and reports nothing, and the redo steps stay
        // available.
        view.undo();
        EXPECT_EQ (this->generation(), generation) << kind;
        EXPECT_TRUE (statuses.empty()) << kind;
        EXPECT_TRUE (view.canRedo()) << kind;
    }
}

TEST_F (WaveViewHistory, ALoadElsewhereEndsTheHistory)
{
    for (int kind : { 0, -1, -4 })
    {
        auto& view = makeView (kind);
        ASSERT_TRUE (view.applyShape (1));
        ASSERT_TRUE (view.applyShape (2));
        view.undo();
        ASSERT_TRUE (view.canUndo() && view.canRedo());

        // Loading factory sound 0 clears every history, including undo and redo.
        processor->factory (0);
        EXPECT_FALSE (view.canUndo()) << kind;
        EXPECT_FALSE (view.canRedo()) << kind;
        const auto loaded = contents (view);
        const auto generation = this->generation();
        statuses.clear();
        view.undo();
        view.redo();
        EXPECT_EQ (this->generation(), generation) << kind;
        EXPECT_TRUE (statuses.empty()) << kind;

        // The next edit starts afresh: one step, which leads back to the loaded sound.
        ASSERT_TRUE (view.applyShape (4));
        EXPECT_TRUE (view.canUndo());
        EXPECT_FALSE (view.canRedo());
        view.undo();
        EXPECT_EQ (lastStatus(), "Wave edit undone.");
        EXPECT_EQ (contents (view), loaded) << kind;
        EXPECT_FALSE (view.canUndo()) << kind;
    }
}

TEST_F (WaveViewHistory, UndoThenEditEmptiesRedo)
{
    auto& view = makeView (-3);
    ASSERT_TRUE (view.applyShape (1));
    const auto first = contents (view);
    ASSERT_TRUE (view.applyShape (2));
    const auto second = contents (view);
    view.undo();
    EXPECT_EQ (contents (view), first);
    view.redo();
    EXPECT_EQ (lastStatus(), "Wave edit restored.");
    EXPECT_EQ (contents (view), second);
    view.undo();
    ASSERT_TRUE (view.canRedo());

    // A new edit after an undo discards the pending redo, so the redo below changes nothing.
    ASSERT_TRUE (view.applyShape (5));
    EXPECT_FALSE (view.canRedo());
    const auto generation = this->generation();
    view.redo();
    EXPECT_EQ (this->generation(), generation);
}

TEST_F (WaveViewHistory, UndoAndRedoRestoreTheScanPositionInOneGesture)
{
    auto& view = makeView (1);
    processor->publishBank (1, wavetest::taggedBank (4));
    view.selectFrame (1);
    const float before = value (8);
    // With 4 frames and frame 1 selected, parameter 8 reads 1 / (4 − 1) = 1/3.
    ASSERT_FLOAT_EQ (before, 1.0f / 3.0f);
    ASSERT_TRUE (view.insertFrame (true));
    ASSERT_EQ (view.selectedFrame(), 2);
    const float after = value (8);

    // Counts host gestures on parameter 8: each undo and each redo must write it inside exactly
    // one begin/end pair.
    tesk::test::HostWatch gestures (parameter (8));
    view.undo();
    EXPECT_FLOAT_EQ (value (8), before);
    EXPECT_EQ (view.frameCount(), 4);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    view.redo();
    EXPECT_FLOAT_EQ (value (8), after);
    EXPECT_EQ (view.frameCount(), 5);
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
}

// Each source keeps its own history while the view shows another; a contour in use hides an LFO's history.
TEST_F (WaveViewHistory, HistoriesFollowTheShownSource)
{
    auto& view = makeView (-1);
    ASSERT_TRUE (view.applyShape (3));
    // Switching the kind shows another source; shape 1 has no steps yet, while shape 0 keeps the
    // step made above.
    view.kind = -2;
    EXPECT_FALSE (view.canUndo());
    ASSERT_TRUE (view.applyShape (4));
    view.kind = -1;
    EXPECT_TRUE (view.canUndo());

    // While LFO 0's contour is enabled, its drawing history is hidden.
    enableBreakpoints (0, true);
    EXPECT_FALSE (view.canUndo());
    enableBreakpoints (0, false);
    // Publishing the contour did not replace the drawing: the history is usable again.
    EXPECT_TRUE (view.canUndo());
    view.undo();
    // The undo returns shape 0 from the applied shape 3 to the sine motion shape.
    EXPECT_EQ (*processor->currentShape (0), tesk::sineMotionShape());
}
