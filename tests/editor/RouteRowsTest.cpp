#include "CableFixture.h"

#include "support/MessageLoop.h"

using cablefixture::CableFixture;
using cablefixture::lfo1;

namespace
{
struct RouteRows : CableFixture
{
    void choose (int slot, int id) { editor->routeTarget[(size_t) slot].setSelectedId (id, juce::sendNotificationSync); }
    size_t undoSteps() const { return processor->routing.undoSteps().size(); }
};
} // namespace

// Each choice writes the four destinations as one routing step; C-F, interaction and filter-FX targets keep
// the A/B destination stored, and the box reads back whichever destination wins.
TEST_F (RouteRows, TargetChoicesWriteAndReadBackTheDestinations)
{
    const int slot = 5, number = 6, ab = tesk::slotParams[slot] + 1;
    route (slot, lfo1, 7);
    editor->poll();
    struct Case
    {
        int id;
        float ab, cf, interaction, fx;
        int target;
    };
    const Case cases[] {
        { 29, 7, 5, 0, 0, 101 },  // C / fold
        { 10, 9, 0, 0, 0, 11 },   // B / sync
        { 80, 9, 0, 0, 20, 330 }, // Reverb mix
        { 58, 9, 0, 2, 0, 148 },  // A / extra FM
        { 1, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto steps = undoSteps();
        choose (slot, c.id);
        EXPECT_EQ (value (ab), c.ab);
        EXPECT_EQ (value (tesk::slotExtDestination (number)), c.cf);
        EXPECT_EQ (value (tesk::slotDepthDestination (number)), c.interaction);
        EXPECT_EQ (value (tesk::slotFxDestination (number)), c.fx);
        EXPECT_EQ (editor->resolvedTarget (slot), c.target);
        EXPECT_EQ (undoSteps(), steps + 1);
        editor->routeTarget[(size_t) slot].setSelectedId (3, juce::dontSendNotification);
        editor->refreshRoutingTargets();
        EXPECT_EQ (editor->routeTarget[(size_t) slot].getSelectedId(), c.id);
    }
    // Right-clicking the box offers the destination parameter in effect.
    set (tesk::slotExtDestination (number), 3.0f);
    EXPECT_EQ (editor->targetBoxParameter (slot), 133 + slot);
    set (tesk::slotExtDestination (number), 0.0f);
    EXPECT_EQ (editor->targetBoxParameter (slot), ab);
}

TEST_F (RouteRows, EachMuteClickIsOneUndoStep)
{
    route (2, lfo1, 0);
    editor->poll();
    auto& mute = editor->routeMute[2];
    EXPECT_TRUE (mute.isEnabled());
    mute.onClick();
    mute.onClick();
    EXPECT_EQ (undoSteps(), 2u);
    EXPECT_FALSE (tesk::slotMuted (*processor, 2));
    EXPECT_TRUE (editor->routingUndo.isEnabled());
    editor->routingUndo.onClick();
    EXPECT_TRUE (tesk::slotMuted (*processor, 2));
    EXPECT_TRUE (mute.getToggleState());
    EXPECT_TRUE (editor->routingRedo.isEnabled());

    route (2, 0, 0); // Off: the button is disabled, its toggle still shows the stored mute
    editor->poll();
    EXPECT_FALSE (mute.isEnabled());
    EXPECT_TRUE (mute.getToggleState());
}

// A route into a removed oscillator sleeps: its box says so, and the extra-source boxes mark the oscillator,
// the closed box's shown text included.
TEST_F (RouteRows, ARemovedOscillatorIsNamedAsSuch)
{
    route (0, lfo1, 0);
    set (tesk::slotExtDestination (1), 16.0f); // D / level
    set (114, 0.0f);
    set (145, 2.0f); // extra source to A: D
    auto& extra = *editor->parameterBoxes[145];
    ASSERT_TRUE (tesk::test::runLoopUntil ([&extra] { return extra.getSelectedId() == 3; })); // the attachment follows
    editor->refreshRoutingTargets();
    EXPECT_EQ (editor->routeTarget[0].getTooltip(), "Target oscillator is removed. Route retained; re-add the oscillator to resume.");
    EXPECT_EQ (extra.getItemText (2), "D > A (removed)");
    EXPECT_EQ (editor->parameterBoxes[146]->getItemText (2), "D > B (removed)");
    EXPECT_EQ (extra.getText(), "D > A (removed)");

    set (114, 1.0f);
    editor->refreshRoutingTargets();
    EXPECT_EQ (editor->routeTarget[0].getTooltip(),
               "Cable destination. Right-click for MIDI Learn of the selected A/B or C-F destination parameter.");
    EXPECT_EQ (extra.getText(), "D > A");
    EXPECT_EQ (extra.getSelectedId(), 3);
}

TEST_F (RouteRows, UndoDuringAWireDragEndsTheDragFirst)
{
    route (0, lfo1, 0);
    editor->routeMute[0].onClick(); // something to undo
    showWiring();
    TeskEditor::WireGeometry g;
    ASSERT_TRUE (editor->wireGeometry (0, g));
    editor->wireEvent (at (g.badge.getCentre()), 0);
    ASSERT_NE (editor->wireGestureParameter, nullptr);
    editor->routingUndo.onClick();
    EXPECT_EQ (editor->wireGestureParameter, nullptr);
    EXPECT_EQ (gestures.begun, gestures.ended);
    EXPECT_FALSE (processor->routing.editing());
    EXPECT_FALSE (tesk::slotMuted (*processor, 0));
}

TEST_F (RouteRows, TheInteractionButtonSwapsTheInteractionControls)
{
    EXPECT_TRUE (control (17).isVisible());
    editor->interactions.onClick();
    EXPECT_EQ (editor->interactions.getButtonText(), "A/B + sources");
    EXPECT_FALSE (control (17).isVisible());
    EXPECT_TRUE (control (145).isVisible());
    EXPECT_TRUE (editor->routeTarget[0].isVisible());
    editor->interactions.onClick();
    EXPECT_EQ (editor->interactions.getButtonText(), "C-F > A/B...");
}

// The amount dial brackets its drag with a routing edit: one drag, one step, whatever it wrote in between.
TEST_F (RouteRows, AnAmountDialDragIsOneUndoStep)
{
    route (1, lfo1, 0, 0.1f);
    editor->poll();
    auto& dial = editor->parameterControls[(size_t) tesk::slotParams[1] + 2]->dial;
    dial.onDragStart();
    for (const float depth : { 0.2f, 0.3f, 0.4f })
        set (tesk::slotParams[1] + 2, depth);
    editor->poll();
    EXPECT_FALSE (editor->routingUndo.isEnabled()); // no undo while an edit is open
    dial.onDragEnd();
    EXPECT_EQ (undoSteps(), 1u);
    editor->routingUndo.onClick();
    EXPECT_FLOAT_EQ (tesk::slotDepth (*processor, 1), 0.1f);
}
