/*
 * Tests the model that turns workshop changes into host edits. Each edit runs from beginEdit to
 * endEdit, opens one host gesture per parameter it writes, and closes into at most one undo step.
 * The fixture's GestureCounter counts gesture begins and ends per parameter, so each test can
 * check that every gesture it opened was closed. The tests cover the history limit and the order
 * of undo and redo, outside changes that drop the history or end the edit, source changes, closing
 * an edit on destruction, and Drag objects that stay bound to the edit their own start opened.
 */
#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "workshop/WorkshopEdits.h"

using namespace workshoptest;

namespace
{
// lfo1Mode is also offset by the source number (lfo1Mode + c.source) to reach the mode parameter
// of sources 1 and 2.
constexpr int lfo1Mode = 79, lfo1Phase = 82;

struct Edits : testing::Test, ProcessorBench
{
    // Base classes are built before members, so ProcessorBench's processor already exists when
    // this model is constructed on it.
    WorkshopEdits edits { *processor };

    // Every test starts on source 0 and moves elsewhere only through its own selectSource calls.
    void SetUp() override { edits.selectSource (0); }

    /** One whole edit writing one value. */
    void edit (int param, float v)
    {
        // A whole begin-write-end cycle, so each call adds at most one undo step, and none when
        // the value does not change.
        edits.beginEdit();
        edits.write (param, v);
        edits.endEdit();
    }

    // Rises by 0.9/16 per index from -1 + offset, so index 16 gives -0.1 + offset; different
    // offsets give shapes the tests can tell apart.
    tesk::MotionShape ramp (float offset) const
    {
        tesk::MotionShape s {};
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = -1.0f + (float) i / 16.0f * 0.9f + offset;
        return s;
    }
};
} // namespace

TEST_F (Edits, AnEditHoldsOneGesturePerWrittenParameterUntilItEnds)
{
    // The three rate writes share a single gesture, and that gesture stays open until endEdit.
    edits.beginEdit();
    for (const float v : { 3.0f, 4.0f, 5.0f })
        edits.write (lfo1Rate, v);
    edits.write (lfo1Phase, 0.25f);
    EXPECT_EQ (gestures.begins[lfo1Rate], 1);
    EXPECT_EQ (gestures.begins[lfo1Phase], 1);
    EXPECT_EQ (gestures.ends[lfo1Rate], 0);
    // Listed in the order each parameter was first written.
    EXPECT_EQ (edits.gesturedParameters(), (std::vector<int> { lfo1Rate, lfo1Phase }));
    edits.endEdit();
    EXPECT_EQ (gestures.ends[lfo1Rate], 1);
    EXPECT_EQ (gestures.ends[lfo1Phase], 1);
    EXPECT_EQ (gestures.totalBegins(), 2);
    EXPECT_FLOAT_EQ (value (lfo1Rate), 5.0f);
    EXPECT_EQ (edits.undoSteps().size(), 1u); // both parameters, one step

    // Outside an edit, and for values that are no number, nothing is written.
    edits.write (lfo1Rate, 7.0f);
    edits.beginEdit();
    edits.write (lfo1Rate, std::numeric_limits<float>::quiet_NaN());
    edits.write (-1, 1.0f);
    edits.write (tesk::numParams, 1.0f);
    edits.endEdit();
    // Rate still holds the 5 from the first edit, and the edit that wrote nothing adds no step.
    EXPECT_FLOAT_EQ (value (lfo1Rate), 5.0f);
    EXPECT_EQ (edits.undoSteps().size(), 1u);
}

// Through the skewed rate range some values the parameter holds come back one ulp away when converted to the
// normalised range and back: a drag that returns to such a start must still find the source unchanged.
TEST_F (Edits, ADragEndingOnItsStartRecordsNothingAndKeepsRedo)
{
    auto& rate = *processor->parameterObjects[lfo1Rate];
    // The value the parameter ends up holding after the host sets this normalised position.
    auto held = [&rate] (float normalised) { return rate.convertFrom0to1 (rate.convertTo0to1 (rate.convertFrom0to1 (normalised))); };
    std::vector<float> starts; // normalised positions whose held value drifts
    // Scans 20001 positions and keeps the first six whose held value moves again when it is
    // converted once more.
    for (int i = 0; i <= 20000 && starts.size() < 6; ++i)
    {
        const float normalised = (float) i / 20000.0f, start = held (normalised);
        if (held (rate.convertTo0to1 (start)) != start)
            starts.push_back (normalised);
    }
    // Without six drifting positions in the rate range, the loop below would check nothing.
    ASSERT_EQ (starts.size(), 6u);

    for (const float normalised : starts)
    {
        rate.setValueNotifyingHost (normalised); // the host put it there
        const float start = value (lfo1Rate);
        SCOPED_TRACE (start);
        // Takes the host's move into account before the edits below, so that move cannot drop the
        // history they build.
        edits.historyCurrent();
        // Edit then undo, to leave one redo step that the drag must keep.
        edit (lfo1Phase, 0.5f);
        edits.undoEdit();
        ASSERT_EQ (edits.redoSteps().size(), 1u);

        edits.beginEdit();
        // Moves away and back within one edit; the stored value must equal start bit for bit, not
        // within one ulp.
        edits.write (lfo1Rate, start * 1.5f);
        edits.write (lfo1Rate, start);
        edits.endEdit();
        EXPECT_EQ (value (lfo1Rate), start);
        EXPECT_TRUE (edits.undoSteps().empty());
        EXPECT_EQ (edits.redoSteps().size(), 1u);
    }
}

TEST_F (Edits, HistoryKeepsTheLast24StepsAndUndoesThemInOrder)
{
    std::vector<float> landed;
    for (int i = 0; i < 25; ++i)
    {
        edit (lfo1Rate, 1.0f + 0.5f * (float) i);
        landed.push_back (value (lfo1Rate));
    }
    // 25 edits, but only 24 steps are kept: the oldest one is gone.
    EXPECT_EQ (edits.undoSteps().size(), 24u);
    // Undoing six more times than there are steps must do nothing once the history is empty.
    for (int i = 0; i < 30; ++i)
        edits.undoEdit();
    // The first step was dropped, so the state after the first edit is the oldest that undo can
    // reach.
    EXPECT_EQ (value (lfo1Rate), landed[0]); // the state after the first edit
    EXPECT_TRUE (edits.undoSteps().empty());
    EXPECT_EQ (edits.redoSteps().size(), 24u);

    edits.redoEdit();
    EXPECT_EQ (value (lfo1Rate), landed[1]);
    // After one redo, undo holds two steps: the redone one and this new one.
    edit (lfo1Phase, 0.75f); // a new step empties redo
    EXPECT_TRUE (edits.redoSteps().empty());
    EXPECT_EQ (edits.undoSteps().size(), 2u);
}

TEST_F (Edits, AnOutsideChangeDuringAnEditEmptiesTheHistory)
{
    edit (lfo1Phase, 0.25f);
    edits.beginEdit();
    edits.write (lfo1Phase, 0.5f);
    // Host automation during an open edit makes the whole history stale at endEdit.
    automate (lfo1Rate, 9.0f); // host automation of a parameter the edit did not write
    edits.endEdit();
    EXPECT_TRUE (edits.undoSteps().empty());
    EXPECT_TRUE (edits.redoSteps().empty());
    // The edit's own write stays in place, and its gesture is still closed.
    EXPECT_FLOAT_EQ (value (lfo1Phase), 0.5f);
    EXPECT_EQ (gestures.ends[lfo1Phase], gestures.begins[lfo1Phase]);

    // Outside an edit, the next check drops the history too.
    edit (lfo1Phase, 0.75f);
    // An outside move with no edit open; historyCurrent drops the history and then reports it as
    // current.
    automate (lfo1Clock, 3.0f);
    EXPECT_TRUE (edits.historyCurrent());
    EXPECT_TRUE (edits.undoSteps().empty());
}

TEST_F (Edits, AnOutsidePublishEndsTheEditAtItsNextChange)
{
    enum class Next { write, shape, points };
    for (const auto next : { Next::write, Next::shape, Next::points })
    {
        SCOPED_TRACE ((int) next);
        // The phase value differs on each pass (0.1, 0.3, 0.5), so the first edit always changes
        // something.
        edit (lfo1Phase, 0.1f + 0.2f * (float) next);
        edits.beginEdit();
        edits.write (lfo1Rate, 4.0f);
        const auto outside = ramp (0.05f);
        // The publish happens while the edit is open; whichever change comes next finds the edit
        // stale.
        processor->publishShape (outside, 0); // the main editor draws LFO 1
        if (next == Next::write)
            edits.write (lfo1Rate, 6.0f);
        else if (next == Next::shape)
            edits.shape (ramp (0.0f));
        else
            edits.publishPoints (contourOf ({ { 0, 0, 0 }, { 1, 1, 0 } }));
        EXPECT_FALSE (edits.editing());
        // The refused change is not applied: rate keeps the 4 written before the publish, and the
        // outside drawing stays.
        EXPECT_FLOAT_EQ (value (lfo1Rate), 4.0f);
        EXPECT_EQ (drawing (0), outside);
        EXPECT_FALSE (processor->readBreakpoints (0).enabled);
        EXPECT_TRUE (edits.undoSteps().empty());
        EXPECT_EQ (gestures.begins[lfo1Rate], gestures.ends[lfo1Rate]);
    }
}

TEST_F (Edits, EnvelopeLoopStartAndEndKeepTheirDistance)
{
    struct Case
    {
        int source, param;
        float other, written, stored;
    };
    for (const auto c : { Case { 4, 283, 0.5f, 0.8f, 0.499f }, Case { 4, 284, 0.3f, 0.1f, 0.301f },
                          Case { 5, 286, 0.5f, 0.8f, 0.499f }, Case { 5, 287, 0.3f, 0.1f, 0.301f },
                          Case { 4, 283, 0.5f, 0.2f, 0.2f }, Case { 5, 285, 0.0f, 1.0f, 1.0f },
                          Case { 4, 283, 0.5f, -3.0f, 0.0f } })
    {
        SCOPED_TRACE (c.param);
        edits.selectSource (c.source);
        // 283 and 286 pair with the next index and every other parameter pairs with the previous
        // one, so 285 pairs with 284.
        const int other = c.param == 283 || c.param == 286 ? c.param + 1 : c.param - 1;
        automate (other, c.other);
        edits.beginEdit();
        edits.write (c.param, c.written);
        edits.endEdit();
        // For example, 0.8 written to 283 while 284 holds 0.5 is stored as 0.499, just below its
        // partner, and 0.1 written to 284 against 0.3 is stored as 0.301. Writing 0.2 below 0.5 is
        // kept as it is, and -3 is stored as 0.
        EXPECT_NEAR (value (c.param), c.stored, 1e-6f);
    }
}

TEST_F (Edits, DrawingOverAnEnabledContourReplacesIt)
{
    struct Case
    {
        int source;
        float playback;
        size_t closing;
    };
    // Modes 0 and 2 close the contour on drawn[0]; mode 3 closes it on the last drawn value,
    // drawn[31].
    for (const auto c : { Case { 0, 0.0f, 0 }, Case { 1, 3.0f, 31 }, Case { 2, 2.0f, 0 } })
    {
        SCOPED_TRACE (c.source);
        edits.selectSource (c.source);
        automate (lfo1Mode + c.source, c.playback);
        processor->publishBreakpoints (c.source, contourOf ({ { 0, 0.5f, 0 }, { 0.5f, -1, 0.3f }, { 1, 0.5f, 0 } }));
        edits.beginEdit();
        const auto drawn = ramp (0.1f);
        edits.shape (drawn);
        EXPECT_TRUE (edits.shapeEdited());
        edits.endEdit();

        const auto contour = processor->readBreakpoints (c.source);
        EXPECT_TRUE (contour.enabled);
        // The enabled contour is rebuilt as 32 points at x = i/32, plus a closing point at x = 1.
        ASSERT_EQ (contour.count, 33);
        for (size_t i = 0; i < 32; ++i)
        {
            EXPECT_FLOAT_EQ (contour.points[i].x, (float) i / 32.0f);
            EXPECT_EQ (contour.points[i].y, drawn[i]);
        }
        EXPECT_EQ (contour.points[32].x, 1.0f);
        EXPECT_EQ (contour.points[32].y, drawn[c.closing]);
        EXPECT_EQ (drawing (c.source), drawn);
        EXPECT_EQ (edits.undoSteps().size(), 1u);
    }

    // A disabled contour stays as it is.
    edits.selectSource (0);
    // A default contour, which the checks below expect to be disabled with two points.
    tesk::Breakpoints off;
    off.points[1].y = 0.25f;
    processor->publishBreakpoints (0, off);
    edits.beginEdit();
    edits.shape (ramp (0.2f));
    edits.endEdit();
    const auto kept = processor->readBreakpoints (0);
    EXPECT_FALSE (kept.enabled);
    EXPECT_EQ (kept.count, 2);
    EXPECT_EQ (kept.points[1].y, 0.25f);
}

TEST_F (Edits, EnvelopesHaveNoDrawingOrContour)
{
    edits.selectSource (4);
    // stateGeneration unchanged shows that the processor received no publish at all.
    const auto before = processor->stateGeneration.load();
    const auto lfoDrawings = std::array { drawing (0), drawing (1), drawing (2), drawing (3) };
    edits.beginEdit();
    edits.shape (ramp (0.0f));
    edits.publishPoints (contourOf ({ { 0, 0, 0 }, { 1, 1, 0 } }));
    EXPECT_FALSE (edits.shapeEdited());
    edits.endEdit();
    EXPECT_EQ (processor->stateGeneration.load(), before);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ (drawing (slot), lfoDrawings[(size_t) slot]);
    EXPECT_TRUE (edits.undoSteps().empty());
}

TEST_F (Edits, ARefusedContourStillCountsAsTheEditsOwn)
{
    // The processor refuses this contour, but the refusal is not treated as an outside change.
    auto broken = contourOf ({ { 0, 0, 0 }, { 0.5f, 3.0f, 0 }, { 1, 0, 0 } }); // value out of range
    edits.beginEdit();
    edits.publishPoints (broken);
    EXPECT_TRUE (edits.shapeEdited());
    EXPECT_TRUE (edits.editCurrent());
    edits.endEdit();
    EXPECT_FALSE (processor->readBreakpoints (0).enabled);
    // The processor's contour is unchanged, so the edit records no step.
    EXPECT_TRUE (edits.undoSteps().empty()); // nothing changed: no step
}

TEST_F (Edits, UndoOfADrawingRestoresDrawingAndContourWithoutTouchingParameters)
{
    const auto oldContour = contourOf ({ { 0, 0.5f, 0 }, { 0.25f, -0.5f, 2.0f }, { 1, 0.5f, 0 } });
    processor->publishBreakpoints (0, oldContour);
    const auto oldDrawing = drawing (0);
    // Accepts the setup publish above, so it does not count as an outside change that would drop
    // the coming edit.
    edits.historyCurrent();

    edits.beginEdit();
    edits.shape (ramp (0.0f));
    edits.write (lfo1Phase, 0.5f);
    edits.endEdit();
    ASSERT_EQ (processor->readBreakpoints (0).count, 33);

    // Clears the counts, so only the gestures the undo itself opens are counted.
    gestures.reset();
    int refreshes = 0;
    edits.onRestored = [&refreshes] { ++refreshes; };
    edits.undoEdit();
    EXPECT_EQ (drawing (0), oldDrawing);
    const auto contour = processor->readBreakpoints (0);
    EXPECT_EQ (contour.count, 3);
    EXPECT_EQ (contour.points[1].curve, 2.0f);
    // Phase returns to its value before the edit, 0, inside one gesture of its own.
    EXPECT_EQ (value (lfo1Phase), 0.0f);
    EXPECT_EQ (gestures.begins[lfo1Phase], 1);
    EXPECT_EQ (gestures.ends[lfo1Phase], 1);
    EXPECT_EQ (gestures.totalBegins(), 1); // no gesture on a parameter the undo did not change
    // onRestored runs once per undo.
    EXPECT_EQ (refreshes, 1);
    EXPECT_EQ (edits.redoSteps().size(), 1u);

    // The restore is the workshop's own: the history stays valid.
    EXPECT_TRUE (edits.historyCurrent());
    edits.redoEdit();
    EXPECT_EQ (drawing (0), ramp (0.0f));
    EXPECT_EQ (edits.undoSteps().size(), 1u);
}

TEST_F (Edits, ChangingTheSourceEmptiesTheHistory)
{
    edit (lfo1Rate, 3.0f);
    edit (lfo1Rate, 4.0f);
    edits.undoEdit();
    ASSERT_FALSE (edits.undoSteps().empty());
    ASSERT_FALSE (edits.redoSteps().empty());
    edits.selectSource (3);
    EXPECT_TRUE (edits.undoSteps().empty());
    EXPECT_TRUE (edits.redoSteps().empty());
    // Source 3 gives 103 edit parameters.
    EXPECT_EQ (edits.editParameters().size(), 103u);

    // A source change in the middle of an edit closes it first.
    edits.beginEdit();
    edits.write (89, 8.0f);
    // Selecting 9 ends the open edit and lands on source 6.
    edits.selectSource (9);
    EXPECT_EQ (edits.source(), 6);
    EXPECT_FALSE (edits.editing());
    // The gesture on 89, written under source 3, is closed by the switch.
    EXPECT_EQ (gestures.ends[89], 1);
}

TEST_F (Edits, DestroyingTheModelEndsAnOpenEditsGestures)
{
    {
        // This model goes out of scope with its edit still open; its destruction must end both
        // parameters' gestures.
        WorkshopEdits local { *processor };
        local.selectSource (3);
        local.beginEdit();
        local.write (176, 0.3f);
        local.write (90, 2.0f);
    }
    EXPECT_EQ (gestures.begins[176], 1);
    EXPECT_EQ (gestures.ends[176], 1);
    EXPECT_EQ (gestures.ends[90], 1);
}

// A drag speaks for the edit its own start opened, never for a later one.
TEST_F (Edits, ADragActsOnlyInsideTheEditItOpened)
{
    // Two drags on one model stand for two controls that share its edits.
    WorkshopEdits::Drag first (edits), second (edits);
    EXPECT_FALSE (first.current()) << "not pressed";

    first.start();
    EXPECT_TRUE (first.held());
    EXPECT_TRUE (first.current());
    second.start(); // closes the first drag's edit and opens its own
    EXPECT_TRUE (first.held());
    EXPECT_FALSE (first.current());
    EXPECT_TRUE (second.current());

    // Ending the first drag leaves the second drag's edit open, because it did not open that edit.
    first.end();
    EXPECT_FALSE (first.held());
    EXPECT_TRUE (edits.editing()) << "the other drag's edit stays open";
    second.end();
    EXPECT_FALSE (edits.editing());

    // A publish from elsewhere leaves the drag held but its edit gone for good.
    first.start();
    // The publish ends the edit, but the drag stays held until its end.
    processor->publishShape (ramp (0.1f), 0);
    EXPECT_FALSE (first.current());
    EXPECT_FALSE (edits.editing());
    // This later edit does not belong to the held drag, so first.end does not close it.
    edits.beginEdit();
    EXPECT_FALSE (first.current()) << "a later edit is not the drag's";
    first.end();
    EXPECT_TRUE (edits.editing());
    edits.endEdit();
}
