/*
 * Tests the parameter rows and the route rows of the workshop. A control row shows one parameter
 * as a choice box or a dial, and reports user edits through begin, change and end callbacks, which
 * LoggedControl appends to a log so their order can be compared as a string. A connection row
 * edits one modulation slot. The Rows fixture sets a slot's source, target and depth to build a
 * route, and counts the processor's routing undo steps. The tests check that automation never
 * fires the user callbacks, that a typed value is one edit, that rows whose route changed
 * elsewhere write nothing, and that a drag's routing edit ends exactly once.
 */
#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "workshop/WorkshopConnection.h"
#include "workshop/WorkshopControl.h"
#include "workshop/WorkshopTexts.h"

using namespace workshoptest;

namespace
{
// One parameter index (aSync), one value written as a slot's source (seqSource) and one written as
// its target (aScan).
constexpr int aSync = 3, seqSource = 13, aScan = 0;

// A control row with its callbacks logged in order.
struct LoggedControl
{
    // The row needs a size so the synthesised mouse events land on it. Each callback appends a
    // word to the log, so one edit reads as "begin change X end ".
    LoggedControl (TeskProcessor& p, int param, juce::StringArray options) : row (p, param, "ROW", std::move (options))
    {
        row.setBounds (0, 0, 127, 84);
        row.onBegin = [this] { log += "begin "; };
        row.onEnd = [this] { log += "end "; };
        row.onChange = [this] (float v) { log += "change " + juce::String (v, 2) + " "; };
    }
    WorkshopControl row;
    juce::String log;
};

struct Rows : testing::Test, ProcessorBench
{
    // A slot's parameters are consecutive: source at its base, target at +1, depth at +2.
    int depth (int slot) const { return tesk::slotParams[(size_t) slot] + 2; }

    /** A route from the sequencer in `slot`, to A scan, at depth 0.25. */
    void route (int slot)
    {
        const int p = tesk::slotParams[(size_t) slot];
        automate (p, (float) seqSource);
        automate (p + 1, (float) aScan);
        automate (p + 2, 0.25f);
        // The routing history takes this route as its current state, so an undo in
        // TypingAnAmountIsOneRoutingStep returns to depth 0.25.
        processor->routingHistoryCurrent();
    }

    size_t routingSteps() const { return processor->routing.undoSteps().size(); }
};
} // namespace

TEST_F (Rows, AChoiceRowCountsItsItemsFromTheParametersMinimum)
{
    LoggedControl control (*processor, aSync, { "1", "2", "3", "4", "5", "6", "7", "8" });
    ASSERT_TRUE (control.row.isChoice());
    EXPECT_EQ (control.row.choice.getComponentID(), "expanded-aSync");
    // Item ids count from the parameter's minimum. A value of 2.7 selects id 2, not 3.
    for (const auto [value, id] : { std::pair { 1.0f, 1 }, { 2.7f, 2 }, { 8.0f, 8 } })
    {
        automate (aSync, value);
        EXPECT_EQ (control.row.choice.getSelectedId(), id) << value;
    }
    EXPECT_TRUE (control.log.isEmpty()); // the parameter moving the box is no user change

    // A user selection reports the value that the chosen item stands for, wrapped in begin and
    // end.
    control.row.choice.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (control.log, "begin change 1.00 end ");

    LoggedControl steps (*processor, 89, tesk::stepCounts);
    EXPECT_EQ (steps.row.choice.getSelectedId(), 16);
    steps.row.choice.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (steps.log, "begin change 1.00 end ");
}

TEST_F (Rows, ADialRowReportsATypedValueAsOneChange)
{
    LoggedControl control (*processor, lfo1Rate, {});
    ASSERT_FALSE (control.row.isChoice());
    EXPECT_EQ (control.row.dial.getComponentID(), "expanded-lfoRate");
    EXPECT_TRUE (control.row.dial.getTooltip().startsWith ("LFO rate (Hz): "));
    EXPECT_EQ (control.row.dial.getValue(), value (lfo1Rate));

    // A typed "5" reaches the callbacks as exactly one begin, change and end. A later automation
    // moves the dial but logs nothing.
    typeInto (control.row.dial, "5");
    EXPECT_EQ (control.log, "begin change 5.00 end ");

    control.log.clear();
    automate (lfo1Rate, 7.0f);
    EXPECT_FLOAT_EQ ((float) control.row.dial.getValue(), 7.0f);
    EXPECT_TRUE (control.log.isEmpty());
}

TEST_F (Rows, ASecondaryClickOnADialRowDoesNothing)
{
    LoggedControl control (*processor, lfo1Rate, {});
    auto& dial = control.row.dial;
    const double before = dial.getValue();
    // A right drag and a Ctrl-left drag, each 90 px wide. Neither may move the dial or fire a
    // callback.
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) })
    {
        dial.mouseDown (mouseEvent (dial, { 10.0f, 10.0f }, mods));
        dial.mouseDrag (mouseEvent (dial, { 100.0f, 10.0f }, mods, 1, true, juce::Point<float> (10.0f, 10.0f)));
        dial.mouseUp (mouseEvent (dial, { 100.0f, 10.0f }, juce::ModifierKeys(), 1, true));
    }
    EXPECT_EQ (dial.getValue(), before);
    EXPECT_TRUE (control.log.isEmpty());
}

// The framework's slider reports the end of a drag from its own destructor, after the row's callbacks are
// gone: a callback big enough to live on the heap is then freed memory (the sanitizer tree sees it).
TEST_F (Rows, DestroyingARowMidDragReportsNothing)
{
    int begins = 0, ends = 0;
    std::array<double, 8> padding {};
    auto row = std::make_unique<WorkshopControl> (*processor, lfo1Rate, "RATE", juce::StringArray {});
    row->setBounds (0, 0, 127, 84);
    // Capturing the padding by value makes each callback large. Reading padding[0] keeps the
    // capture in use, and a stale read would count 2 instead of 1.
    row->onBegin = [padding, &begins] { begins += padding[0] == 0.0 ? 1 : 2; };
    row->onEnd = [padding, &ends] { ends += padding[0] == 0.0 ? 1 : 2; };
    pressAndDrag (row->dial, 0.2f, 0.6f);
    ASSERT_EQ (begins, 1);
    // Destroying the row mid-drag must not call onEnd.
    row.reset();
    EXPECT_EQ (ends, 0);
}

TEST_F (Rows, TypingAnAmountIsOneRoutingStep)
{
    route (2);
    WorkshopConnection row (*processor, 2);
    row.setBounds (0, 0, 272, 64);
    row.refresh();
    // The amount shows depth as a percentage, and its component id numbers the slot from 1, so
    // slot 2 is routeAmount3.
    EXPECT_EQ (row.amount.getValue(), 0.25);
    EXPECT_EQ (row.amount.getTextFromValue (0.25), "25.0%");
    EXPECT_EQ (row.amount.getComponentID(), "expanded-routeAmount3");

    // Typing "-40" sets the depth to -0.4 as one routing step, with one begin and one end gesture
    // on the depth parameter. Undoing the routing brings back 0.25.
    typeInto (row.amount, "-40");
    EXPECT_FLOAT_EQ (value (depth (2)), -0.4f);
    EXPECT_EQ (routingSteps(), 1u);
    EXPECT_EQ (gestures.begins[(size_t) depth (2)], 1);
    EXPECT_EQ (gestures.ends[(size_t) depth (2)], 1);
    EXPECT_FALSE (row.isDragging());
    ASSERT_TRUE (processor->undoRouting());
    EXPECT_FLOAT_EQ (value (depth (2)), 0.25f);
}

TEST_F (Rows, ARowWhoseRouteWasRemovedElsewhereChangesNothing)
{
    route (4);
    WorkshopConnection row (*processor, 4);
    row.setBounds (0, 0, 272, 64);
    row.refresh();
    // The route is cut with the row's own source, target and generation, so the row now holds a
    // stale route.
    ASSERT_TRUE (processor->disconnectModulation (4, row.source, row.target, (int) row.generation));
    const auto stepsBefore = routingSteps();

    // Neither typing nor mute may touch the slot. Depth stays 0.25, and parameter 163 + 4, the one
    // the mute test writes for slot 0's row as 163, stays 0. No step or gesture is recorded.
    typeInto (row.amount, "80");
    row.mute.onClick();
    EXPECT_FLOAT_EQ (value (depth (4)), 0.25f);
    EXPECT_EQ (value (163 + 4), 0.0f);
    EXPECT_EQ (routingSteps(), stepsBefore);
    EXPECT_EQ (gestures.begins[(size_t) depth (4)], 0);

    // A refresh rereads the slot: the source is 0, and the amount shows the slot's real depth.
    row.refresh();
    EXPECT_EQ (row.source, 0);
    EXPECT_EQ (row.amount.getValue(), 0.25); // the slot as it really is
}

TEST_F (Rows, MuteTogglesAndTheButtonFollowsAtOnce)
{
    route (0);
    automate (tesk::slotParams[0] + 2, 0.0f);
    WorkshopConnection row (*processor, 0);
    row.refresh();
    EXPECT_EQ (shownText (row.amount), "0.0%");
    // The click flips mute from 0 to 1 and back, and the button's toggle state matches straight
    // after the click, before any refresh.
    for (const auto [before, after] : { std::pair { 0.0f, 1.0f }, { 1.0f, 0.0f } })
    {
        automate (163, before);
        row.refresh();
        row.mute.onClick();
        EXPECT_EQ (value (163), after);
        EXPECT_EQ (row.mute.getToggleState(), after > 0.5f);
    }
}

TEST_F (Rows, RemoveClearsOnlyTheSource)
{
    route (7);
    const int p = tesk::slotParams[7];
    // With parameter 151 + 7 at 3, the row reports target 149 even though the slot's target
    // parameter holds aScan. Its label numbers the slot from 1.
    automate (151 + 7, 3.0f); // interaction destination 3
    WorkshopConnection row (*processor, 7);
    row.refresh();
    EXPECT_EQ (row.routeTarget(), 149);
    EXPECT_EQ (row.label.getText(), juce::String ("8 / ") + tesk::specs[149].name);

    // Remove clears only the source parameter; target, depth and parameter 151 + 7 keep their
    // values.
    row.remove.onClick();
    EXPECT_EQ (value (p), 0.0f);
    EXPECT_EQ (value (p + 1), (float) aScan);
    EXPECT_FLOAT_EQ (value (p + 2), 0.25f);
    EXPECT_EQ (value (151 + 7), 3.0f);
}

TEST_F (Rows, ARouteChangedUnderADragEndsTheRoutingEditOnce)
{
    // Three ways a row can notice that its route changed under a drag: a value change, a refresh,
    // or its own destruction.
    enum class Noticed { byValueChange, byRefresh, byDestruction };
    for (const auto noticed : { Noticed::byValueChange, Noticed::byRefresh, Noticed::byDestruction })
    {
        SCOPED_TRACE ((int) noticed);
        gestures.reset();
        route (5);
        auto row = std::make_unique<WorkshopConnection> (*processor, 5);
        row->setBounds (0, 0, 272, 64);
        row->refresh();
        // The drag opens a routing edit and starts one gesture on slot 5's depth.
        pressAndDrag (row->amount, 0.5f, 0.7f);
        ASSERT_TRUE (row->isDragging());
        EXPECT_TRUE (processor->routing.editing());
        EXPECT_EQ (gestures.begins[(size_t) depth (5)], 1);

        if (noticed != Noticed::byDestruction)
            automate (tesk::slotParams[5] + 1, 3.0f); // the slot now modulates another target
        if (noticed == Noticed::byValueChange)
            row->amount.mouseDrag (mouseEvent (row->amount, { 200.0f, 10.0f }, tesk::test::leftButton, 1, true));
        else if (noticed == Noticed::byRefresh)
            row->refresh();
        else
            row.reset(); // mid-drag
        // Whichever way it was noticed, the routing edit closes and the depth gesture ends once.
        EXPECT_FALSE (processor->routing.editing());
        EXPECT_EQ (gestures.ends[(size_t) depth (5)], 1);

        // When the row survives, releasing and destroying it must not end the gesture a second
        // time.
        if (row != nullptr)
        {
            EXPECT_FALSE (row->isDragging());
            release (row->amount);
            row.reset();
        }
        EXPECT_EQ (gestures.ends[(size_t) depth (5)], 1);
    }
}
