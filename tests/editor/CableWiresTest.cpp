#include "CableFixture.h"

#include "support/Pixels.h"

using cablefixture::CableFixture;
using cablefixture::lfo1;
using cablefixture::macro1;

namespace
{
using CableWires = CableFixture;

constexpr int velocity = 3, lfo2 = 5;

bool insideVisibleControl (TeskEditor& editor, juce::Point<float> p)
{
    for (auto* child : editor.canvas.getChildren())
        if (child != &editor.wireOverlay && child->isVisible() && child->getBounds().toFloat().contains (p))
            return true;
    return false;
}
} // namespace

// Where a wire starts: a motion source at jack 0 whatever jack 0 stands for; a per-note source at its row's
// jack while the row is shown, else at the route page box.
TEST_F (CableWires, StartAtTheJackOfTheirSource)
{
    route (0, lfo2, 0);
    route (8, velocity, 6);
    const auto centre = [this] (juce::Component& c) { return canvasBoundsOf (c).getCentre().toInt().toFloat(); };
    ASSERT_EQ (editor->selectedMotion, 0); // jack 0 stands for LFO 1
    EXPECT_EQ (geometry (0).start, centre (editor->cableSource[0]));
    EXPECT_EQ (geometry (8).start, centre (editor->routePage));

    editor->routePage.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (geometry (8).start, centre (editor->cableSource[12]));
    EXPECT_EQ (geometry (8).end, centre (control (8)));

    route (1, 0, 0); // Off: never drawn, whatever its destinations
    TeskEditor::WireGeometry g;
    EXPECT_FALSE (editor->wireGeometry (1, g));
}

TEST_F (CableWires, BadgesAreWideForTheSelectedOrAMutedRoute)
{
    route (0, lfo1, 0);
    route (1, lfo1, 6);
    route (2, lfo1, 7);
    set (tesk::slotMute (3), 1.0f); // slot 2 is route 3
    editor->wireGesture.route = 1; // even a selection no longer current keeps its wide badge
    EXPECT_EQ (geometry (0).badge.getWidth(), 98.0f);
    EXPECT_EQ (geometry (1).badge.getWidth(), 168.0f);
    EXPECT_EQ (geometry (2).badge.getWidth(), 168.0f);
    EXPECT_EQ (geometry (0).badge.getHeight(), 18.0f);
}

// A badge wins over the control beneath it; a wire body only counts in free canvas space.
TEST_F (CableWires, BadgesOverControlsAreHitWireBodiesAreNot)
{
    showWiring();
    bool badgeOverControl = false, bodyOverControl = false, bodyInFreeSpace = false;
    for (int destination = 0; destination < 21; ++destination)
    {
        route (0, lfo1, destination);
        const auto g = geometry (0);
        if (insideVisibleControl (*editor, g.badge.getCentre()))
        {
            badgeOverControl = true;
            EXPECT_EQ (editor->wireAt (g.badge.getCentre()), 0) << destination;
        }
        for (float d = 0.0f; d < g.path.getLength(); d += 7.0f)
        {
            const auto p = g.path.getPointAlongPath (d);
            if (g.badge.expanded (6.0f).contains (p))
                continue;
            const bool overControl = insideVisibleControl (*editor, p);
            (overControl ? bodyOverControl : bodyInFreeSpace) = true;
            EXPECT_EQ (editor->wireAt (p), overControl ? -1 : 0) << destination << " at " << d;
        }
    }
    EXPECT_TRUE (badgeOverControl && bodyOverControl && bodyInFreeSpace);

    editor->showWiring.setToggleState (false, juce::dontSendNotification);
    editor->showWiring.onClick();
    EXPECT_EQ (editor->wireAt (geometry (0).badge.getCentre()), -1); // wiring off: every click goes through
}

// A tempo-synchronised LFO's rate control is disabled: it is neither outlined during a cable drag nor a
// target. An enabled control beside it is both.
TEST_F (CableWires, ADisabledControlIsNeitherOutlinedNorATarget)
{
    auto& rate = control (30);
    auto& shape = control (17); // phase modulation, enabled
    const auto rateCentre = canvasBoundsOf (rate).getCentre();
    ASSERT_EQ (editor->cableTargetAt (rateCentre), 30);

    set (46, 1.0f); // LFO 1 follows a host-tempo division
    editor->poll();
    ASSERT_FALSE (rate.isEnabled());
    EXPECT_EQ (editor->cableTargetAt (rateCentre), -1);

    const auto jack = canvasBoundsOf (editor->cableSource[2]).getCentre();
    editor->cableEvent (2, at (jack), 0);
    editor->cableEvent (2, at ({ 100.0f, 600.0f }), 1);
    juce::Image image (juce::Image::ARGB, TeskEditor::designWidth, TeskEditor::designHeight, true);
    {
        juce::Graphics g (image);
        editor->paintCables (g);
    }
    const auto outlineAlpha = [&image] (juce::Rectangle<float> b)
    { return image.getPixelAt ((int) b.getX() + 1, (int) b.getCentreY()).getAlpha(); };
    EXPECT_EQ (outlineAlpha (canvasBoundsOf (rate)), 0);
    EXPECT_GT (outlineAlpha (canvasBoundsOf (shape)), 0);
    editor->cableEvent (2, at ({ 100.0f, 600.0f }), 2);
}

TEST_F (CableWires, TheOscillatorViewsTargetTheScanOfTheShownOscillator)
{
    const auto a = canvasBoundsOf (editor->waveA).getCentre();
    const auto b = canvasBoundsOf (editor->waveB).getCentre();
    EXPECT_EQ (editor->cableTargetAt (a), 0);
    EXPECT_EQ (editor->cableTargetAt (b), 8);
    for (const auto& [kind, scan] : { std::pair { 2, 97 }, std::pair { 3, 106 }, std::pair { 5, 124 } })
    {
        editor->waveB.kind = kind;
        editor->resized();
        EXPECT_EQ (editor->cableTargetAt (b), scan) << kind;
    }
}

TEST_F (CableWires, ChoosingAllSourcesStillSwitchesWiringOn)
{
    ASSERT_FALSE (editor->showWiring.getToggleState());
    editor->wireSourceFilter.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_TRUE (editor->showWiring.getToggleState());
    EXPECT_EQ (editor->showWiring.getButtonText(), "Hide wiring");

    editor->showWiring.setToggleState (false, juce::dontSendNotification);
    editor->showWiring.onClick();
    EXPECT_EQ (editor->showWiring.getButtonText(), "Show wiring");
    editor->wireSourceFilter.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (editor->showWiring.getToggleState());
    EXPECT_EQ (editor->wireSourceFilter.getSelectedId(), 1);

    // The filter keeps one source's wires only.
    route (0, lfo1, 0);
    route (1, macro1, 6);
    editor->filterWireSource (macro1);
    TeskEditor::WireGeometry g;
    EXPECT_FALSE (editor->wireGeometry (0, g));
    EXPECT_TRUE (editor->wireGeometry (1, g));
}

// The filter and effects panel paints opaque over the controls below it: while it is open its own controls
// are the only targets and wires, drawn on the wire layer raised above it; while it is closed they are none.
TEST_F (CableWires, TheFilterPanelDecidesWhichTargetsAreShown)
{
    route (0, lfo1, 0);          // A scan, under the panel
    route (1, lfo1, 0);
    set (tesk::slotFxDestination (2), 1.0f); // Filter 1 cutoff
    auto& cutoff = control (290);
    const auto scanPoint = canvasBoundsOf (control (0)).getCentre().toInt();
    TeskEditor::WireGeometry g;

    EXPECT_NE (editor->targetUnder (canvasBoundsOf (cutoff).getCentre().toInt()), 290);
    EXPECT_EQ (editor->targetUnder (scanPoint), 0);
    EXPECT_TRUE (editor->wireGeometry (0, g));
    EXPECT_FALSE (editor->wireGeometry (1, g));

    const juce::Point<float> waveCorner (245.0f, 118.0f);
    ASSERT_EQ (editor->cableTargetAt (waveCorner), 0);
    editor->showFilterFxPanel();
    const auto& children = editor->canvas.getChildren();
    EXPECT_GT (children.indexOf (&editor->wireOverlay), children.indexOf (editor->filterFxPanel.get()));
    EXPECT_EQ (editor->targetUnder (canvasBoundsOf (cutoff).getCentre().toInt()), 290);
    const auto panelOnly = [] (int target) { return target == -1 || target >= 288; };
    EXPECT_TRUE (panelOnly (editor->targetUnder (scanPoint)));
    EXPECT_FALSE (editor->wireGeometry (0, g));
    EXPECT_TRUE (editor->wireGeometry (1, g));
    EXPECT_EQ (editor->cableTargetAt (canvasBoundsOf (cutoff).getCentre()), 290);
    EXPECT_TRUE (panelOnly (editor->cableTargetAt (canvasBoundsOf (editor->waveA).getCentre())));
    EXPECT_EQ (editor->cableTargetAt (waveCorner), -1); // the panel's margin, over oscillator A's view

    showWiring();
    EXPECT_EQ (editor->wireAt (g.badge.getCentre()), 1);
}

// Wires, badges, a selection, a hovered target and a cable being dragged, painted at two scales.
TEST_F (CableWires, PaintsWiresAndACableBeingDragged)
{
    route (0, lfo1, 0, 0.45f);
    route (1, macro1, 7, -0.3f);
    route (2, velocity, 16, 0.0f);
    set (tesk::slotMute (3), 1.0f);
    showWiring();
    editor->wireEvent (at (geometry (0).badge.getCentre()), 0);
    editor->wireEvent (at (geometry (0).badge.getCentre()), 2);
    editor->hoverTarget = 8;
    editor->cableEvent (3, at (canvasBoundsOf (editor->cableSource[3]).getCentre()), 0);
    editor->cableEvent (3, at (canvasBoundsOf (control (19)).getCentre()), 1);

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    for (const float scale : { 1.0f, 1.5f })
    {
        tesk::test::PixelReader pixels (tesk::test::paintComponent (*editor, scale));
        // The dragged cable's end dot, in the accent colour.
        const auto end = canvasBoundsOf (control (19)).getCentre();
        EXPECT_TRUE (tesk::test::closeTo (pixels.at ((int) (end.x * scale), (int) (end.y * scale)), ui::activePalette.accent4, 40));
        tesk::test::savePng (pixels.picture(), folder.getChildFile ("vintrel-editor-wires-" + juce::String (scale) + ".png"));
    }
    editor->cableEvent (3, at (canvasBoundsOf (control (19)).getCentre()), 2);
    EXPECT_EQ (editor->cableDrag.source, 0);
}
