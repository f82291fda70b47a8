/*
 * Tests the route amount panel from the editor's side. Opening it for a route fills the title and
 * the current amount. Applying goes through the panel's parse and then writes the route's depth as
 * one routing undo step. A publish that happens after opening makes the edit stale, and the panel
 * refuses it. Return and Escape act as Apply and Cancel. The painted card is checked at two
 * scales.
 */
#include "CableFixture.h"

#include "support/Pixels.h"

using cablefixture::CableFixture;
using cablefixture::lfo1;

namespace
{
using RouteAmount = CableFixture;
} // namespace

TEST_F (RouteAmount, OpensOnTheRouteWithItsAmount)
{
    // Slot 0 gets depth 0.45 and slot 1 gets -0.125, so the two openings below can be told apart.
    route (0, lfo1, 0, 0.45f);
    route (1, lfo1, 6, -0.125f);
    editor->showRouteAmount (0);
    ASSERT_NE (editor->routeAmountPanel, nullptr);
    auto& panel = *editor->routeAmountPanel;
    EXPECT_TRUE (panel.isVisible());
    // The title numbers routes from one, so slot 0 reads "Route 1".
    EXPECT_EQ (panel.title.getText(), "Route 1 / A scan / amount (%)");
    // Depth is shown as a percentage with three decimals: 0.45 shows as "45.000" and -0.125 as
    // "-12.500".
    EXPECT_EQ (panel.routeAmountValue.getText(), "45.000");
    // The same panel object is reused, so the reference taken above still points at it after the
    // second opening.
    editor->showRouteAmount (1);
    EXPECT_EQ (panel.routeAmountValue.getText(), "-12.500");
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (475, 365, 430, 184));

    route (2, 0, 0);
    // The panel is hidden first, so the check below can only pass if opening an Off route leaves
    // it hidden.
    panel.setVisible (false);
    editor->showRouteAmount (2); // a route that is Off opens nothing
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (RouteAmount, AppliesOnlyAValidAmountToTheSameRoute)
{
    route (0, lfo1, 0, 0.45f);
    editor->poll();
    editor->showRouteAmount (0);
    auto& panel = *editor->routeAmountPanel;

    // 150 is outside -100..100, so the depth keeps 0.45 and only the message changes.
    panel.routeAmountValue.setText ("150");
    panel.routeAmountApply.onClick();
    EXPECT_EQ (panel.message.getText(), "Enter a number from -100 to 100%.");
    EXPECT_FLOAT_EQ (tesk::slotDepth (*processor, 0), 0.45f);

    // Spaces and a trailing percent sign are accepted; -30 % becomes a depth of -0.3.
    panel.routeAmountValue.setText ("-30 %");
    panel.routeAmountApply.onClick();
    EXPECT_FLOAT_EQ (tesk::slotDepth (*processor, 0), -0.3f);
    EXPECT_FALSE (panel.isVisible());
    // Only the accepted apply counts as a step; the refused 150 added none.
    EXPECT_EQ (processor->routing.undoSteps().size(), 1u);

    // A publish since opening (a wave edit) makes it another route.
    editor->showRouteAmount (0);
    // Bumping the generation counter stands for a publish after opening, so the panel now refuses
    // the edit and stays open.
    ++processor->stateGeneration;
    panel.routeAmountValue.setText ("20");
    panel.routeAmountApply.onClick();
    EXPECT_EQ (panel.message.getText(), "Connection changed. Close and select it again.");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FLOAT_EQ (tesk::slotDepth (*processor, 0), -0.3f);
    panel.routeAmountCancel.onClick();
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (RouteAmount, ReturnAppliesAndEscapeCancels)
{
    route (0, lfo1, 0, 0.1f);
    editor->showRouteAmount (0);
    auto& panel = *editor->routeAmountPanel;
    panel.routeAmountValue.setText ("60");
    panel.routeAmountValue.onReturnKey();
    EXPECT_FLOAT_EQ (tesk::slotDepth (*processor, 0), 0.6f);
    editor->showRouteAmount (0);
    panel.routeAmountValue.setText ("10");
    panel.routeAmountValue.onEscapeKey();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FLOAT_EQ (tesk::slotDepth (*processor, 0), 0.6f);
}

// The panel painted over the window at two scales: its card in the surface colour inside the accent outline.
TEST_F (RouteAmount, Paints)
{
    route (0, lfo1, 0, 0.45f);
    editor->showRouteAmount (0);
    // An unparsable value is applied so the card is painted with its error message showing.
    editor->routeAmountPanel->routeAmountValue.setText ("abc");
    editor->routeAmountPanel->routeAmountApply.onClick();
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    for (const float scale : { 1.0f, 1.25f })
    {
        tesk::test::PixelReader pixels (tesk::test::paintComponent (*editor, scale));
        // Takes coordinates in unscaled window units and reads the pixel at the matching place in
        // the scaled image.
        const auto at = [&pixels, scale] (int x, int y) { return pixels.at ((int) (x * scale), (int) (y * scale)); };
        // This point lies 10 px right and 170 px down inside the panel bounds, where the card
        // surface should show.
        EXPECT_TRUE (tesk::test::closeTo (at (475 + 10, 365 + 170), ui::activePalette.surface));
        // A 4 px band along the card's top edge must hold more than 300 pixels close to the first
        // accent, within a tolerance of 80.
        EXPECT_GT (pixels.countNear (juce::Rectangle<int> (495, 364, 390, 4) * scale, ui::activePalette.accent1, 80), 300);
        // One image is saved per scale into the temporary folder.
        tesk::test::savePng (pixels.picture(), folder.getChildFile ("vintrel-editor-amount-" + juce::String (scale) + ".png"));
    }
}
