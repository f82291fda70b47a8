/*
 * Checks where the routing controls sit and how they are named. Choosing a route page shows only
 * that page's four target boxes, mute buttons and cable jacks. The first four jacks, the wire
 * overlay and the wiring tools keep fixed bounds on every page. The wire overlay is stacked above
 * the canvas controls. Each tool carries a fixed component ID and its visible texts.
 */
#include "CableFixture.h"

using cablefixture::CableFixture;

namespace
{
using RouteLayout = CableFixture;
}

// "Routes 9 - 12" shows rows 9-12 (target box, mute button) and jacks 12-15 only; the fixed jacks, the wire
// layer and the wiring tools stay where they are.
TEST_F (RouteLayout, ThePageShowsItsRowsAndJacksOnly)
{
    // Item id 3 is the third page, so zero-based rows 8 to 11 are on it.
    editor->routePage.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_EQ (editor->routePage.getText(), "Routes 9 - 12");
    for (int r = 0; r < 12; ++r)
    {
        SCOPED_TRACE (r);
        // Rows 8 to 11 are shown as routes 9 to 12 on this page.
        const bool onPage = r >= 8;
        EXPECT_EQ (editor->routeTarget[(size_t) r].isVisible(), onPage);
        EXPECT_EQ (editor->routeMute[(size_t) r].isVisible(), onPage);
        // Route jacks begin at index 4, after the four fixed ones, so rows 8 to 11 own jacks 12 to
        // 15.
        EXPECT_EQ (editor->cableSource[(size_t) (4 + r)].isVisible(), onPage);
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE (editor->cableSource[(size_t) k].isVisible()) << k;

    struct Placed
    {
        juce::Component* component;
        juce::Rectangle<int> bounds;
    };
    // The mute of row 11 sits at 753 + 564 and the mute of row 8 at 753, so the last row on the
    // page is placed 564 px right of the first.
    const Placed placed[] {
        { &editor->routeTarget[11], { 412 + 564, 786, 170, 32 } },
        { &editor->routeMute[11], { 753 + 564, 790, 24, 24 } },
        { &editor->routeMute[8], { 753, 742, 24, 24 } },
        { &editor->cableSource[12], { 244, 741, 24, 24 } },
        { &editor->cableSource[15], { 808, 789, 24, 24 } },
        { &editor->cableSource[0], { 1188, 491, 24, 24 } },
        { &editor->cableSource[3], { 771, 693, 24, 24 } },
        { &editor->wireOverlay, { 0, 0, 1380, 940 } },
        { &editor->showWiring, { 718, 20, 98, 30 } },
        { &editor->wireSourceFilter, { 550, 20, 158, 30 } },
        { &editor->routingUndo, { 1084, 692, 47, 27 } },
        { &editor->routingRedo, { 1137, 692, 47, 27 } },
        { &editor->interactions, { 1087, 404, 111, 30 } },
    };
    for (const auto& p : placed)
        EXPECT_EQ (p.component->getBounds(), p.bounds) << p.component->getComponentID();

    // The wire layer lies above every control of the canvas.
    const auto& children = editor->canvas.getChildren();
    // A higher index among the children means the component is painted later, so the overlay draws
    // on top.
    EXPECT_GT (children.indexOf (&editor->wireOverlay), children.indexOf (&editor->routeTarget[11]));
    EXPECT_GT (children.indexOf (&editor->wireOverlay), children.indexOf (&editor->cableSource[15]));
}

TEST_F (RouteLayout, RoutingToolsCarryTheirIdsAndTexts)
{
    struct Named
    {
        juce::Component* component;
        const char* id;
    };
    // Target boxes and mutes carry one-based IDs such as routeTarget1, while cable jacks keep
    // zero-based ones such as cableSource0.
    const Named named[] {
        { &editor->cableSource[0], "cableSource0" }, { &editor->cableSource[15], "cableSource15" },
        { &editor->wireOverlay, "wireOverlay" },     { &editor->showWiring, "showWiring" },
        { &editor->routingUndo, "routingUndo" },     { &editor->routingRedo, "routingRedo" },
        { &editor->routeTarget[0], "routeTarget1" }, { &editor->routeTarget[11], "routeTarget12" },
        { &editor->routeMute[11], "routeMute12" },   { &editor->interactions, "interactions" },
        { &editor->wireSourceFilter, "wireSourceFilter" },
    };
    for (const auto& n : named)
        EXPECT_EQ (n.component->getComponentID(), n.id);

    EXPECT_EQ (editor->showWiring.getButtonText(), "Show wiring");
    EXPECT_EQ (editor->routeMute[0].getButtonText(), "M");
    // The 15 items are the all-sources entry followed by the sources, so item 14 is the last one.
    EXPECT_EQ (editor->wireSourceFilter.getNumItems(), 15);
    EXPECT_EQ (editor->wireSourceFilter.getText(), "Wires: all sources");
    EXPECT_EQ (editor->wireSourceFilter.getItemText (14), "Mod envelope 2");
    auto& box = editor->routeTarget[0];
    // Index 28 holds "C / fold", the item with id 29; the last of the 80 items is "Reverb mix".
    EXPECT_EQ (box.getNumItems(), 80);
    EXPECT_EQ (box.getItemText (28), "C / fold");
    EXPECT_EQ (box.getItemText (79), "Reverb mix");
    EXPECT_EQ (editor->routingUndo.getTooltip(), "Undo the last routing edit.");
}
