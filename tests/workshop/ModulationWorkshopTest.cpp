/*
 * These tests check the modulation workshop editor against a shared processor fixture. Parameters
 * are set through `automate`, and the test then drives the workshop's widgets, keys and callbacks
 * directly. Checks cover the rows and tools shown per source, the route list and its layout, when
 * undo steps are recorded, and that every host gesture begun is also ended, even when the workshop
 * is destroyed mid-drag. The breakpoint inspector is checked for which controls each point allows
 * and how its edits are stored. Sources run from 0 to 6, with 3 being the sequencer, as `shapeBox`
 * and `stepBox` visibility shows.
 */
#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "library/BuiltInShapes.h"
#include "workshop/ModulationWorkshop.h"

using namespace workshoptest;

namespace
{
// Index of the sequencer's step-count parameter; automating it to 4 leaves the step box with four
// items.
constexpr int seqSteps = 89;

struct Workshop : testing::Test, ProcessorBench
{
    std::unique_ptr<ModulationWorkshop> open (int source)
    {
        auto w = std::make_unique<ModulationWorkshop> (*processor, source);
        w->setBounds (0, 0, 1380, 940);
        return w;
    }

    // Routes slot `slot` from source `routeSource` and sets the parameter two past the slot's
    // first one to 0.5. The drag tests below count that parameter as the slot's depth.
    void routeFrom (int routeSource, int slot)
    {
        automate (tesk::slotParams[(size_t) slot], (float) routeSource);
        automate (tesk::slotParams[(size_t) slot] + 2, 0.5f);
    }

    std::vector<int> rowParameters (const ModulationWorkshop& w) const
    {
        std::vector<int> params;
        for (const auto& row : w.controls)
            params.push_back (row->parameter());
        return params;
    }

    // Only visible rows are collected, in `connections` order, which is slot order.
    static std::vector<juce::Rectangle<int>> shownRoutes (const ModulationWorkshop& w)
    {
        std::vector<juce::Rectangle<int>> rows;
        for (const auto& row : w.connections)
            if (row->isVisible())
                rows.push_back (row->getBounds());
        return rows;
    }

    // A contour of five points at x 0, 0.25, 0.4, 0.5 and 1. Its interior point 2 has neighbours
    // at 0.25 and 0.5, which the inspector tests rely on.
    tesk::Breakpoints fivePoints() const
    {
        return contourOf ({ { 0, 0, 0 }, { 0.25f, 0.5f, 0.3f }, { 0.4f, -0.5f, 0 }, { 0.5f, 0.2f, 0 }, { 1, 0, 0 } });
    }
};
} // namespace

TEST_F (Workshop, OpensOnTheClampedSource)
{
    // Out-of-range sources clamp: 9 becomes 6 and -2 becomes 0. The source box id is the source
    // plus one, since a combo box id of 0 means nothing is selected.
    for (const auto [asked, shown] : { std::pair { 9, 6 }, { -2, 0 }, { 3, 3 } })
    {
        auto w = open (asked);
        EXPECT_EQ (w->source, shown);
        EXPECT_EQ (w->edits.source(), shown);
        EXPECT_EQ (w->sourceBox.getSelectedId(), shown + 1);
    }
}

TEST_F (Workshop, RowsPerKind)
{
    struct Case
    {
        int source;
        size_t rows;
        const char* title;
        int visibleTools;
    };
    for (const auto c : { Case { 1, 5, "LFO / MOTION EDITOR", 6 }, Case { 3, 10, "SEQUENCER / STEP EDITOR", 6 },
                          Case { 5, 11, "MODULATION / ENVELOPE EDITOR", 1 }, Case { 6, 8, "AMPLITUDE / ENVELOPE EDITOR", 1 } })
    {
        SCOPED_TRACE (c.source);
        auto w = open (c.source);
        EXPECT_EQ (w->controls.size(), c.rows);
        EXPECT_EQ (w->titleLabel.getText(), c.title);
        int visible = 0;
        for (auto& t : w->tools)
            visible += t.isVisible() ? 1 : 0;
        EXPECT_EQ (visible, c.visibleTools);
        EXPECT_EQ (w->stepBox.isVisible(), c.source == 3);
        EXPECT_EQ (w->shapeBox.isVisible(), c.source <= 3);
    }
    auto envelope2 = open (5);
    const auto params = rowParameters (*envelope2);
    // The last three rows of the second envelope are parameters 285 to 287.
    EXPECT_EQ (std::vector<int> (params.end() - 3, params.end()), (std::vector<int> { 285, 286, 287 }));
    EXPECT_EQ (open (6)->tools[0].getButtonText(), "Linear curves");

    // Sequencer rows sit six and four, and follow the chosen step.
    auto sequencer = open (3);
    // Sequencer rows sit 133 pixels apart from x 248, six to a line. Row 5 is at 248 + 665 = 913,
    // and row 6 wraps to x 248 on the next line, 96 pixels lower.
    EXPECT_EQ (sequencer->controls[5]->getBounds(), juce::Rectangle<int> (248 + 133 * 5, 596, 127, 84));
    EXPECT_EQ (sequencer->controls[6]->getBounds(), juce::Rectangle<int> (248, 692, 127, 84));
    sequencer->stepBox.setSelectedId (5, juce::sendNotificationSync);
    const auto stepRows = rowParameters (*sequencer);
    // Id 5 selects step index 4. The three per-step rows then show parameters 181, 213 and 245,
    // each 32 apart.
    EXPECT_EQ (std::vector<int> (stepRows.end() - 3, stepRows.end()), (std::vector<int> { 181, 213, 245 }));
}

TEST_F (Workshop, RouteListShowsTheSourcesRoutesInSlotOrder)
{
    routeFrom (13, 11);
    routeFrom (13, 2);
    routeFrom (13, 5);
    routeFrom (5, 7); // LFO 2's
    auto w = open (3);
    // Routes made in slot order 11, 2 and 5 are shown in the order 2, 5, 11, stacked 68 pixels
    // apart. The list height of 204 is three rows of 68. The route from source 5 in slot 7 is not
    // listed.
    EXPECT_EQ (shownRoutes (*w), (std::vector<juce::Rectangle<int>> { { 0, 0, 272, 64 }, { 0, 68, 272, 64 }, { 0, 136, 272, 64 } }));
    EXPECT_TRUE (w->connections[2]->isVisible() && w->connections[5]->isVisible() && w->connections[11]->isVisible());
    EXPECT_EQ (w->connectionsLabel.getText(), "CONNECTED KNOBS");
    EXPECT_EQ (w->connectionList.getHeight(), 204);

    // "X" takes the route away; the next refresh hides its row.
    w->connections[5]->remove.onClick();
    // Removing a route does not hide its row at once; only the next refresh does. Slot 11 then
    // moves up into the second place, at y 68.
    EXPECT_TRUE (w->connections[5]->isVisible());
    w->refresh();
    EXPECT_FALSE (w->connections[5]->isVisible());
    EXPECT_EQ (w->connections[11]->getY(), 68);

    w->selectSource (2);
    EXPECT_TRUE (shownRoutes (*w).empty());
    EXPECT_EQ (w->connectionsLabel.getText(), "NO CONNECTIONS YET");
    // With no routes, the list shrinks to a 276 by 1 strip.
    EXPECT_EQ (w->connectionList.getBounds(), juce::Rectangle<int> (0, 0, 276, 1));

    // The amplitude envelope drives the voice, not routes (slots without a source hold 0, its own number).
    w->selectSource (6);
    EXPECT_TRUE (shownRoutes (*w).empty());
    EXPECT_EQ (w->connectionsLabel.getText(), "Amplitude controls the voice");
}

TEST_F (Workshop, AStepCountBelowTheSelectedStepMovesTheSelection)
{
    auto w = open (3);
    w->stepBox.setSelectedId (10, juce::sendNotificationSync);
    ASSERT_EQ (w->selectedStep, 9);

    // While an edit is open, the workshop keeps its rows, so a shrinking step count does not move
    // the selection mid-gesture.
    w->beginEdit(); // an open edit keeps the rows where they are
    automate (seqSteps, 4.0f);
    w->refresh();
    EXPECT_EQ (w->selectedStep, 9);
    w->endEdit();

    w->refresh();
    // After the edit ends, the selected index 9 is clamped to the last of the four steps, index 3.
    // The per-step row follows to parameter 177 + 3.
    EXPECT_EQ (w->selectedStep, 3);
    EXPECT_EQ (w->stepBox.getNumItems(), 4);
    EXPECT_EQ (w->stepBox.getSelectedId(), 4);
    EXPECT_EQ (w->controls[7]->parameter(), 177 + 3);
}

TEST_F (Workshop, TheRateRowFollowsTheTempoChoice)
{
    auto w = open (0);
    EXPECT_TRUE (w->controls[0]->isEnabled());
    // Tempo choice id 5 writes 4.0 to the clock parameter. After a refresh the rate row is
    // disabled, and it is enabled again once the clock is back at 0.
    w->controls[1]->choice.setSelectedId (5, juce::sendNotificationSync); // "1/4"
    EXPECT_EQ (value (lfo1Clock), 4.0f);
    w->refresh();
    EXPECT_FALSE (w->controls[0]->isEnabled());
    automate (lfo1Clock, 0.0f);
    w->refresh();
    EXPECT_TRUE (w->controls[0]->isEnabled());
}

TEST_F (Workshop, UndoAndRedoWaitForTheDragToEnd)
{
    auto w = open (0);
    auto& rate = w->controls[0]->dial;
    typeInto (rate, "4");
    w->refresh();
    EXPECT_TRUE (w->undoButton.isEnabled());
    EXPECT_EQ (w->edits.undoSteps().size(), 1u); // a typed value is one step

    pressAndDrag (rate, 0.2f, 0.6f);
    w->refresh();
    // While a drag is open, undo and redo are both disabled; releasing the mouse records the drag
    // as the second step.
    EXPECT_FALSE (w->undoButton.isEnabled());
    EXPECT_FALSE (w->redoButton.isEnabled());
    release (rate);
    w->refresh();
    EXPECT_TRUE (w->undoButton.isEnabled());
    EXPECT_EQ (w->edits.undoSteps().size(), 2u);
}

TEST_F (Workshop, KeysUndoRedoAndClose)
{
    auto w = open (0);
    typeInto (w->controls[0]->dial, "4");
    const float four = value (lfo1Rate);
    const auto ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        juce::KeyPress key;
        bool undone;
    };
    // The keys alternate undo and redo, so each case checks the rate against the typed value of 4.
    // Ctrl+Shift+Z and Ctrl+Y both redo.
    for (const auto& c : { Case { juce::KeyPress ('Z', ctrl, 0), true }, Case { juce::KeyPress ('Z', ctrl | shift, 0), false },
                           Case { juce::KeyPress ('Z', ctrl, 0), true }, Case { juce::KeyPress ('Y', ctrl, 0), false } })
    {
        EXPECT_TRUE (w->keyPressed (c.key));
        EXPECT_EQ (value (lfo1Rate) != four, c.undone) << c.key.getTextDescription();
    }
    // A plain Z is not consumed.
    EXPECT_FALSE (w->keyPressed (juce::KeyPress ('Z', 0, 0)));

    int closes = 0;
    w->onClose = [&closes] { ++closes; };
    // Escape and the Done button both reach `onClose`, once each.
    EXPECT_TRUE (w->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    w->doneButton.onClick();
    EXPECT_EQ (closes, 2);
}

TEST_F (Workshop, DeleteBelongsToTheBreakpointEditorOnly)
{
    processor->publishBreakpoints (1, fivePoints());
    struct Case
    {
        int source;
        bool consumed;
    };
    // Only source 1 had breakpoints published, and only there is Delete consumed. Sources 0, 3 and
    // 5 let the key pass.
    for (const auto c : { Case { 0, false }, Case { 3, false }, Case { 5, false }, Case { 1, true } })
    {
        auto w = open (c.source);
        EXPECT_EQ (w->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)), c.consumed) << c.source;
    }
}

// The owner deletes the workshop after Escape or "Done"; with the rows' sliders still held by the mouse their
// destruction reports drag ends into rows and a workshop that are going away.
TEST_F (Workshop, EscapeMidDragRecordsTheStepAndTheWorkshopGoesCleanly)
{
    // Two drags are left open at once: a workshop parameter edit and a route's depth slider.
    routeFrom (1, 3);
    auto w = open (0);
    auto& rate = w->controls[0]->dial;
    const float before = value (lfo1Rate);
    pressAndDrag (rate, 0.2f, 0.7f);
    pressAndDrag (w->connections[3]->amount, 0.5f, 0.8f);
    ASSERT_TRUE (w->edits.editing());
    ASSERT_TRUE (w->connections[3]->isDragging());
    ASSERT_NE (value (lfo1Rate), before);

    // The sentinel 99 makes the check fail if `onClose` never runs.
    size_t stepsAtClose = 99;
    w->onClose = [&] { stepsAtClose = w->edits.undoSteps().size(); };
    EXPECT_TRUE (w->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Escape ends the open workshop edit before calling `onClose`, so the owner already finds the
    // single undo step recorded.
    EXPECT_EQ (stepsAtClose, 1u);
    EXPECT_FALSE (w->edits.editing());

    w.reset();
    const int depth = tesk::slotParams[3] + 2;
    // After destruction, every gesture begun on the rate has been ended. The depth got exactly one
    // begin and one end, and the routing edit is closed as one undo step.
    EXPECT_EQ (gestures.begins[lfo1Rate], gestures.ends[lfo1Rate]);
    EXPECT_EQ (gestures.begins[(size_t) depth], 1);
    EXPECT_EQ (gestures.ends[(size_t) depth], 1);
    EXPECT_FALSE (processor->routing.editing());
    EXPECT_EQ (processor->routing.undoSteps().size(), 1u);
}

// The editor closing while the mouse still holds a dial and a route amount.
TEST_F (Workshop, DestroyedMidDragItClosesEverythingItOpened)
{
    routeFrom (1, 6);
    auto w = open (0);
    pressAndDrag (w->controls[3]->dial, 0.2f, 0.7f);
    pressAndDrag (w->connections[6]->amount, 0.5f, 0.9f);
    ASSERT_TRUE (w->edits.editing());
    // Destroying the workshop while both drags are held must still send the matching gesture ends
    // and close the routing edit.
    w.reset();
    const int depth = tesk::slotParams[6] + 2;
    EXPECT_EQ (gestures.begins[82], 1);
    EXPECT_EQ (gestures.ends[82], 1);
    EXPECT_EQ (gestures.ends[(size_t) depth], 1);
    EXPECT_FALSE (processor->routing.editing());
}

TEST_F (Workshop, PointInspectorFollowsTheSelectedPoint)
{
    processor->publishBreakpoints (0, fivePoints());
    auto w = open (0);
    EXPECT_EQ (w->convertButton.getButtonText(), "To drawing...");
    EXPECT_FALSE (w->shapeBox.isEnabled());
    EXPECT_FALSE (w->tools[0].isEnabled());

    struct Case
    {
        int point;
        bool time, remove, curve, mode;
    };
    // The first point allows curve and mode but no time change or delete. An interior point allows
    // everything, and the last point allows only its value. Point 7 lies past the five points and
    // is clamped to 4. The value slider stays enabled in every case.
    for (const auto c : { Case { 0, false, false, true, true }, Case { 2, true, true, true, true },
                          Case { 4, false, false, false, false }, Case { 7, false, false, false, false } })
    {
        SCOPED_TRACE (c.point);
        w->selectedPoint = c.point;
        w->refreshPointControls();
        EXPECT_EQ (w->pointSliders[0].isEnabled(), c.time);
        EXPECT_EQ (w->deleteButton.isEnabled(), c.remove);
        EXPECT_EQ (w->pointSliders[2].isEnabled(), c.curve);
        EXPECT_EQ (w->curveModeBox.isEnabled(), c.mode);
        EXPECT_TRUE (w->pointSliders[1].isEnabled());
    }
    EXPECT_EQ (w->selectedPoint, 4); // brought into the contour
    // The inspector shows the last point: x 1.0 and curve 0.
    EXPECT_EQ (shownText (w->pointSliders[0]), "T 1.0000");
    EXPECT_EQ (shownText (w->pointSliders[2]), "C 0.0000");

    w->selectSource (3);
    EXPECT_FALSE (w->pointSliders[0].isVisible());
    EXPECT_FALSE (w->convertButton.isVisible());
}

TEST_F (Workshop, InspectorEditsAreStepsOfTheWorkshop)
{
    processor->publishBreakpoints (0, fivePoints());
    auto w = open (0);
    w->selectedPoint = 1;
    w->refreshPointControls();

    // "Step / hold" stores the hold curve and locks the Curve slider; "Curve" brings the slider's value back.
    w->curveModeBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor->readBreakpoints (0).points[1].curve, 2.0f);
    w->refresh();
    EXPECT_FALSE (w->pointSliders[2].isEnabled());
    w->curveModeBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->readBreakpoints (0).points[1].curve, 0.0f);
    EXPECT_EQ (w->edits.undoSteps().size(), 2u);

    // Time stays between the neighbours; a typed value outside a drag is one step.
    w->selectedPoint = 2;
    w->refreshPointControls();
    typeInto (w->pointSliders[0], "T 0.9");
    // The typed time 0.9 is clamped to 0.5, the x of the next neighbour.
    EXPECT_EQ (processor->readBreakpoints (0).points[2].x, 0.5f); // held between its neighbours, 0.25 and 0.5
    EXPECT_EQ (w->edits.undoSteps().size(), 3u);

    typeInto (w->pointSliders[1], "V 0.75");
    EXPECT_EQ (processor->readBreakpoints (0).points[2].y, 0.75f);
    EXPECT_EQ (w->edits.undoSteps().size(), 4u);

    // Delete removes an interior point only; the ends record nothing.
    w->selectedPoint = 0;
    // Deleting end point 0 does nothing and records no step.
    w->deleteButton.onClick();
    EXPECT_EQ (processor->readBreakpoints (0).count, 5);
    EXPECT_EQ (w->edits.undoSteps().size(), 4u);
    w->selectedPoint = 2;
    EXPECT_TRUE (w->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    const auto after = processor->readBreakpoints (0);
    EXPECT_EQ (after.count, 4);
    // After deleting point 2, the later points shift down one place: 0.5 moves to index 2 and 1.0
    // to index 3. The freed slot 4 is zeroed, and undo brings the count back to 5.
    EXPECT_EQ (after.points[2].x, 0.5f);
    EXPECT_EQ (after.points[3].x, 1.0f);
    EXPECT_EQ (after.points[4].x, 0.0f); // the freed place is cleared
    EXPECT_EQ (w->edits.undoSteps().size(), 5u);
    w->undoEdit();
    EXPECT_EQ (processor->readBreakpoints (0).count, 5);
}

TEST_F (Workshop, LoadShapeWritesAllThirtyTwoValues)
{
    automate (seqSteps, 8.0f);
    auto w = open (3);
    // If fewer than five shape names exist, index 0 is used. The name check then fails instead of
    // reading past the list.
    const int square = tesk::motionShapes.names.size() > 4 ? 4 : 0;
    ASSERT_STREQ (tesk::motionShapes.names[(size_t) square], "Square");
    w->shapeBox.setSelectedId (square + 1, juce::sendNotificationSync);
    const auto steps = drawing (3);
    // Although the step count is 8, the shape writes all 32 drawing values: +1 for the first 16
    // and -1 for the rest.
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ (steps[i], i < 16 ? 1.0f : -1.0f) << i;
    // The box is left with no selection, so choosing the same shape again is a new change that
    // notifies.
    EXPECT_EQ (w->shapeBox.getSelectedId(), 0);
    EXPECT_EQ (w->shapeBox.getText(), "");
    EXPECT_EQ (w->edits.undoSteps().size(), 1u);
}

TEST_F (Workshop, TheStepValueSliderEditsTheSelectedStep)
{
    auto w = open (3);
    // Id 3 selects step index 2, which is the drawing entry the typed value lands in.
    w->stepBox.setSelectedId (3, juce::sendNotificationSync);
    const auto before = drawing (3);
    typeInto (w->stepValueSlider, "0.5");
    auto expected = before;
    expected[2] = 0.5f;
    EXPECT_EQ (drawing (3), expected);
    EXPECT_EQ (w->edits.undoSteps().size(), 1u);

    // Outside an edit (a programmatic change) nothing is written.
    w->stepValueSlider.setValue (-0.5, juce::sendNotificationSync);
    EXPECT_EQ (drawing (3), expected);
}
