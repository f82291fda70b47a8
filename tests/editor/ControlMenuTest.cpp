/*
 * Checks the per-parameter context menu that midiMenu builds and midiMenuResult acts on: a header,
 * the MIDI assignment and learn items, then the routes aimed at the parameter, each with a
 * submenu. Route entries captured when the menu is built are handed back with the chosen id. A
 * route choice acts only while its entry still matches the route. The fixture records menus
 * instead of showing them, so menuDone answers the last menu opened.
 */
#include "CableFixture.h"

using cablefixture::CableFixture;
using cablefixture::lfo1;
using cablefixture::lines;
using cablefixture::macro1;

namespace
{
using ControlMenu = CableFixture;
} // namespace

TEST_F (ControlMenu, AnAssignedParameterShowsItsController)
{
    // Key 458 is shown below as CC 74 on channel 3. The fixture switched every route off, so no
    // route items follow.
    processor->midiMap[17].store (458);
    std::vector<RouteMenuEntry> entries;
    const auto menu = lines (editor->midiMenu (17, entries));
    ASSERT_EQ (menu.size(), 7u);
    EXPECT_EQ (menu[0].text, tesk::specs[17].name); // the header
    EXPECT_EQ (menu[1].id, 10);
    EXPECT_EQ (menu[1].text, "Assigned: CC 74 / channel 3");
    EXPECT_FALSE (menu[1].enabled);
    EXPECT_EQ (menu[2].text, "MIDI Learn (replace assignment)");
    EXPECT_FALSE (menu[3].enabled); // nothing waits for a controller
    EXPECT_TRUE (menu[4].enabled);
    EXPECT_EQ (menu[5].text, "---");
    EXPECT_TRUE (menu[6].enabled);

    // Without an assignment the informational line is absent, so every later item moves up one
    // place and plain[3] is the remove item.
    const auto plain = lines (editor->midiMenu (18, entries));
    EXPECT_EQ (plain[1].text, "MIDI Learn");
    EXPECT_FALSE (plain[3].enabled); // no assignment of its own to remove
    EXPECT_TRUE (entries.empty());
}

TEST_F (ControlMenu, MidiChoicesReportAndWriteTheMap)
{
    struct Case
    {
        int id;
        const char* status;
        int learnTarget, key17, key18;
    };
    // Parameter 18 is mapped first, so the cases show that only id 4 clears another parameter's
    // key.
    processor->midiMap[18].store (200);
    const Case cases[] {
        { 1, "MIDI Learn: move a controller knob or fader.", 17, 458, 200 },
        { 2, "MIDI Learn cancelled.", -1, 458, 200 },
        { 1, "MIDI Learn: move a controller knob or fader.", 17, 458, 200 },
        { 3, "MIDI assignment removed.", -1, -1, 200 }, // removing the waiting parameter's cancels its learn
        { 4, "All MIDI assignments removed.", -1, -1, -1 },
    };
    processor->midiMap[17].store (458);
    // The cases run in order on shared state: each learn target and key is what the previous
    // choice left behind.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        editor->midiMenuResult (17, {}, c.id);
        EXPECT_EQ (editor->statusMessage.getText(), c.status);
        EXPECT_EQ (processor->midiLearnTarget.load(), c.learnTarget);
        EXPECT_EQ (processor->midiMap[17].load(), c.key17);
        EXPECT_EQ (processor->midiMap[18].load(), c.key18);
    }
    // Removing another parameter's assignment leaves a learn waiting elsewhere.
    processor->midiLearnTarget.store (30);
    editor->midiMenuResult (17, {}, 3);
    EXPECT_EQ (processor->midiLearnTarget.load(), 30);
}

TEST_F (ControlMenu, RoutesComeInSlotOrderAndActOnlyWhileUnchanged)
{
    // Slot 6 is set up before slot 1, yet the menu lists slot 1 first. slotMute takes the route
    // number, so slotMute (7) mutes slot 6.
    route (6, macro1, 0, -0.125f);
    route (1, lfo1, 0, 0.45f);
    route (3, lfo1, 6); // another target
    set (tesk::slotMute (7), 1.0f);
    std::vector<RouteMenuEntry> entries;
    const auto menu = lines (editor->midiMenu (0, entries));
    ASSERT_GE (menu.size(), 4u);
    // A label is the route number, the source and the depth as a percentage, e.g. depth 0.45 on
    // slot 1 reads "2: LFO 1 / 45.0%".
    EXPECT_EQ (menu[1].text, "2: LFO 1 / 45.0%");
    EXPECT_EQ (menu[2].text, "7: Macro 1 / -12.5% [muted]");
    EXPECT_TRUE (menu[1].submenu && menu[2].submenu);
    EXPECT_EQ (menu[3].text, "---");
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].route, 1);
    EXPECT_EQ (entries[1].route, 6);
    EXPECT_TRUE (entries[1].muted);

    // A stale route: its source moved since the menu opened.
    set (tesk::slotParams[1], (float) macro1);
    // Ids are 101 + 4 × slot for the mute toggle and 102 + 4 × slot for removal. entries[0] still
    // records LFO 1 for slot 1, so this removal is refused and Macro 1 stays.
    editor->midiMenuResult (0, entries, 102 + 4 * 1);
    EXPECT_EQ (tesk::slotSource (*processor, 1), macro1);
    editor->midiMenuResult (0, entries, 101 + 4 * 6); // current: unmute
    EXPECT_FALSE (tesk::slotMuted (*processor, 6));
    editor->midiMenuResult (0, entries, 102 + 4 * 6);
    EXPECT_EQ (tesk::slotSource (*processor, 6), 0);
    editor->midiMenuResult (0, entries, 102 + 4 * 3); // a slot the menu never offered
    EXPECT_EQ (tesk::slotSource (*processor, 3), lfo1);
}

TEST_F (ControlMenu, EveryControlOpensTheMenuOfItsParameter)
{
    // A null dial control means the parameter has a choice box, which is then dereferenced, so
    // every parameter needs one or the other.
    for (int p = 0; p < tesk::numParams; ++p)
    {
        if (auto* control = editor->parameterControls[(size_t) p].get())
            EXPECT_TRUE ((bool) control->dial.onPopupClick) << p;
        else
            EXPECT_TRUE ((bool) editor->parameterBoxes[(size_t) p]->onPopupClick) << p;
    }

    const auto header = [this] { return lines (*shownMenu)[0].text; };
    auto& dial = editor->parameterControls[17]->dial;
    dial.mouseDown (tesk::test::mouseEvent (dial, { 10.0f, 10.0f }, tesk::test::ctrlLeft));
    ASSERT_TRUE (shownMenu.has_value());
    EXPECT_EQ (header(), tesk::specs[17].name);
    EXPECT_EQ (menuTarget, &dial);

    // A route target box offers the destination in effect: C-F when set, else the A/B one.
    auto& box = editor->routeTarget[4];
    set (tesk::slotExtDestination (5), 3.0f);
    box.mouseDown (tesk::test::mouseEvent (box, { 10.0f, 10.0f }, tesk::test::rightButton));
    EXPECT_EQ (header(), tesk::specs[133 + 4].name);
    EXPECT_EQ (menuTarget, &box);
    set (tesk::slotExtDestination (5), 0.0f);
    box.mouseDown (tesk::test::mouseEvent (box, { 10.0f, 10.0f }, tesk::test::rightButton));
    EXPECT_EQ (header(), tesk::specs[tesk::slotParams[4] + 1].name);

    // The result arrives later: learning is set through it.
    menuDone (1);
    // menuDone holds the callback of the last menu opened, the A/B destination's, so id 1 starts
    // learning on that parameter.
    EXPECT_EQ (processor->midiLearnTarget.load(), tesk::slotParams[4] + 1);
}
