#include "CableFixture.h"

using cablefixture::CableFixture;
using cablefixture::lfo1;
using cablefixture::macro1;

namespace
{
constexpr int macro2 = 12;

struct CableGestures : CableFixture
{
    juce::Point<float> jackCentre (int k) { return canvasBoundsOf (editor->cableSource[(size_t) k]).getCentre(); }

    /** A whole cable gesture from jack k: press at its centre, one drag, release at the drop point. */
    void dragCable (int k, juce::Point<float> drop)
    {
        editor->cableEvent (k, at (jackCentre (k)), 0);
        editor->cableEvent (k, at (drop), 1);
        editor->cableEvent (k, at (drop), 2);
    }

    juce::Point<float> centreOf (int p) { return canvasBoundsOf (control (p)).getCentre(); }
    juce::String status() const { return editor->statusMessage.getText(); }
};

const juce::Point<float> emptyCanvas { 100.0f, 600.0f };
} // namespace

TEST_F (CableGestures, ReportEveryOutcomeOfACable)
{
    // A row jack whose route is Off starts nothing: the drag that follows draws no cable.
    editor->cableEvent (4, at (jackCentre (4)), 0);
    EXPECT_EQ (status(), "Choose a source in this row first.");
    editor->cableEvent (4, at (centreOf (1)), 1);
    EXPECT_EQ (editor->cableDrag.source, 0);

    dragCable (2, emptyCanvas);
    EXPECT_EQ (status(), "Cable cancelled: drop on a highlighted target.");

    // Eight routes in use: the ninth goes to slot 8 and its page is shown.
    for (int s = 0; s < 8; ++s)
        route (s, lfo1, s);
    dragCable (2, centreOf (1));
    EXPECT_EQ (status(), "Route 9: adjust Amount; choose Off to remove.");
    EXPECT_EQ (editor->routePage.getText(), "Routes 9 - 12");
    EXPECT_EQ (editor->selectedRoutePage, 2);
    EXPECT_EQ (tesk::slotSource (*processor, 8), macro1);
    EXPECT_EQ (editor->resolvedTarget (8), 1);

    dragCable (2, centreOf (1)); // the same source on the same control gets its route back
    EXPECT_EQ (status(), "Route 9: adjust Amount; choose Off to remove.");
    EXPECT_EQ (tesk::slotSource (*processor, 9), 0);

    for (int s = 9; s < 12; ++s)
        route (s, lfo1, s);
    dragCable (3, centreOf (2));
    EXPECT_EQ (status(), "All 12 routes used. Set a source to Off first.");

    // A rate control that follows the host tempo since the last tick is refused by the processor.
    route (11, 0, 0);
    set (46, 1.0f);
    dragCable (3, centreOf (30));
    EXPECT_EQ (status(), "This target is unavailable.");
    EXPECT_EQ (tesk::slotSource (*processor, 11), 0);
    EXPECT_EQ (editor->cableDrag.source, 0);
}

TEST_F (CableGestures, AClickOnAJackShowsOnlyItsWires)
{
    editor->cableEvent (3, at (jackCentre (3)), 0);
    editor->cableEvent (3, at (jackCentre (3) + juce::Point<float> (3.0f, 0.0f)), 2);
    EXPECT_TRUE (editor->showWiring.getToggleState());
    EXPECT_EQ (editor->wireSourceFilter.getSelectedId(), macro2 + 1);
}

// ctrl + left is a secondary click on a jack and on a wire: it never opens a drag or a host gesture.
TEST_F (CableGestures, CtrlLeftActsAsARightClick)
{
    auto& jack = editor->cableSource[2];
    const juce::Point<float> middle (12.0f, 12.0f);
    jack.mouseDown (tesk::test::mouseEvent (jack, middle, tesk::test::ctrlLeft));
    EXPECT_EQ (editor->cableDrag.source, 0);
    EXPECT_TRUE (editor->showWiring.getToggleState());
    EXPECT_EQ (editor->wireSourceFilter.getSelectedId(), macro1 + 1);
    jack.mouseDown (tesk::test::mouseEvent (jack, middle, juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier | juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ (editor->cableDrag.source, 0);

    editor->filterWireSource (0);
    route (0, lfo1, 0);
    const auto badge = geometry (0).badge.getCentre();
    editor->wireEvent (at (badge, tesk::test::ctrlLeft), 0);
    EXPECT_EQ (editor->wireGesture.route, 0);
    EXPECT_EQ (editor->wireGestureParameter, nullptr);
    EXPECT_EQ (gestures.begun, 0);
    EXPECT_EQ (status(), "Route 1: drag wire up/down for amount.");
    ASSERT_TRUE (shownMenu.has_value());
    EXPECT_EQ (menuTarget, &editor->wireOverlay);
    EXPECT_EQ (cablefixture::lines (*shownMenu)[0].text, "Remove connection");
    menuDone (1);
    EXPECT_EQ (tesk::slotSource (*processor, 0), 0);
    EXPECT_EQ (status(), "Route 1 disconnected.");
}

TEST_F (CableGestures, DraggingAWireChangesItsAmountInOneStep)
{
    struct Case
    {
        float startDepth, moveUp, depth;
    };
    const Case cases[] { { 0.0f, 300.0f, 1.0f }, { 0.0f, -75.0f, -0.5f }, { 0.5f, 15.0f, 0.6f } };
    showWiring();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.moveUp);
        route (4, lfo1, 0, c.startDepth);
        editor->poll(); // the history starts again at this routing
        gestures.begun = gestures.ended = 0;
        const auto steps = processor->routing.undoSteps().size();
        const auto badge = geometry (4).badge.getCentre();
        editor->wireEvent (at (badge), 0);
        EXPECT_EQ (editor->selectedRoutePage, 1);
        editor->wireEvent (at (badge - juce::Point<float> (0.0f, c.moveUp / 2)), 1);
        editor->wireEvent (at (badge - juce::Point<float> (0.0f, c.moveUp)), 1);
        editor->wireEvent (at (badge - juce::Point<float> (0.0f, c.moveUp)), 2);
        EXPECT_NEAR (tesk::slotDepth (*processor, 4), c.depth, 1.0e-5f);
        EXPECT_EQ (gestures.begun, 1);
        EXPECT_EQ (gestures.ended, 1);
        EXPECT_EQ (processor->routing.undoSteps().size(), steps + 1);
        EXPECT_EQ (editor->wireGesture.route, 4); // still selected after the release
    }
}

// The route changed under an open drag: the next drag event ends the gesture and writes nothing.
TEST_F (CableGestures, ADragOnARouteThatChangedStopsWriting)
{
    showWiring();
    route (0, lfo1, 0, 0.2f);
    const auto badge = geometry (0).badge.getCentre();
    editor->wireEvent (at (badge), 0);
    set (tesk::slotParams[0], (float) macro1);
    editor->wireEvent (at (badge - juce::Point<float> (0.0f, 60.0f)), 1);
    EXPECT_FLOAT_EQ (tesk::slotDepth (*processor, 0), 0.2f);
    EXPECT_EQ (editor->wireGestureParameter, nullptr);
    EXPECT_EQ (editor->wireGesture.route, -1);
    EXPECT_EQ (gestures.ended, gestures.begun);
    EXPECT_FALSE (processor->routing.editing());
}

TEST_F (CableGestures, AWireMenuChoiceForAChangedRouteDoesNothing)
{
    route (0, lfo1, 0);
    const RouteMenuEntry captured { 0, lfo1, 0, (int) processor->stateGeneration.load(), false };
    const auto menu = cablefixture::lines (editor->wireMenu (false));
    ASSERT_EQ (menu.size(), 6u);
    EXPECT_EQ (menu[0].text, "Remove connection");
    EXPECT_EQ (menu[1].text, "Mute connection");
    EXPECT_EQ (cablefixture::lines (editor->wireMenu (true))[1].text, "Unmute connection");

    set (tesk::slotParams[0], (float) macro1); // automation moved the route's source
    for (int id = 1; id <= 3; ++id)
        editor->wireMenuResult (captured, id);
    EXPECT_EQ (tesk::slotSource (*processor, 0), macro1);
    EXPECT_FALSE (tesk::slotMuted (*processor, 0));
    EXPECT_TRUE (editor->routeAmountPanel == nullptr || ! editor->routeAmountPanel->isVisible());

    const RouteMenuEntry current { 0, macro1, 0, (int) processor->stateGeneration.load(), false };
    editor->wireMenuResult (current, 2);
    EXPECT_TRUE (tesk::slotMuted (*processor, 0));
    editor->wireMenuResult (current, 1);
    EXPECT_EQ (tesk::slotSource (*processor, 0), 0);
    EXPECT_EQ (status(), "Route 1 disconnected.");
}

TEST_F (CableGestures, ClosingTheEditorDuringADragEndsItsGestureOnce)
{
    showWiring();
    route (0, lfo1, 0);
    editor->wireEvent (at (geometry (0).badge.getCentre()), 0);
    ASSERT_NE (editor->wireGestureParameter, nullptr);
    ASSERT_TRUE (processor->routing.editing());
    editor.reset();
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    EXPECT_FALSE (processor->routing.editing());
}

// A publish (a wave edit) moves the state generation: the next tick lets the selection and its drag go.
TEST_F (CableGestures, TheNextTickDropsASelectionWhoseRouteChanged)
{
    showWiring();
    route (0, lfo1, 0);
    editor->wireEvent (at (geometry (0).badge.getCentre()), 0);
    editor->poll();
    EXPECT_EQ (editor->wireGesture.route, 0);
    ++processor->stateGeneration;
    editor->poll();
    EXPECT_EQ (editor->wireGesture.route, -1);
    EXPECT_EQ (editor->wireGestureParameter, nullptr);
    EXPECT_EQ (gestures.ended, 1);
}

// A double click on a wire opens the exact amount panel of its route; a right button's double click does not.
TEST_F (CableGestures, ADoubleClickOnAWireOpensItsAmount)
{
    showWiring();
    route (0, lfo1, 0, 0.25f);
    const auto badge = geometry (0).badge.getCentre();
    editor->wireEvent (at (badge), 0);
    editor->wireEvent (at (badge), 2);
    editor->wireEvent (at (badge, tesk::test::leftButton, 2), 3);
    ASSERT_NE (editor->routeAmountPanel, nullptr);
    EXPECT_TRUE (editor->routeAmountPanel->isVisible());
    EXPECT_EQ (editor->routeAmountPanel->routeAmountValue.getText(), "25.000");
    EXPECT_EQ (gestures.begun, gestures.ended);

    editor->routeAmountPanel->setVisible (false);
    editor->wireOverlay.mouseDoubleClick (tesk::test::mouseEvent (editor->wireOverlay, badge, tesk::test::rightButton, 2));
    EXPECT_FALSE (editor->routeAmountPanel->isVisible());
}
