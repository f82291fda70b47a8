// Wires keep the window readable: a badge moves along its wire off a caption it would cover, and a wire
// whose jack lies under the open filter and effects panel comes out at the panel's edge.

#include "CableFixture.h"

#include "support/Pixels.h"

using cablefixture::CableFixture;
using cablefixture::lfo1;

namespace
{
using WireClearance = CableFixture;

constexpr int subSine = 20;
constexpr int filter1Cutoff = 290;

/** The caption strip of a parameter control (what its dial leaves), in canvas coordinates. */
juce::Rectangle<float> captionOf (CableFixture& f, int parameter)
{
    auto& control = *f.editor->parameterControls[(size_t) parameter];
    const auto bounds = f.canvasBoundsOf (control);
    return control.horizontal ? bounds.withWidth ((float) control.dial.getX()) : bounds.withHeight ((float) control.dial.getY());
}

/** Of the pixels where the first picture differs from the plain surface (the glyphs), the share the second
    picture keeps within tolerance. */
float keptGlyphs (const tesk::test::PixelReader& without, const tesk::test::PixelReader& with, juce::Rectangle<int> area,
                  juce::Colour surface)
{
    int glyphs = 0, kept = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! tesk::test::closeTo (without.at (x, y), surface, 24))
            {
                ++glyphs;
                kept += tesk::test::closeTo (without.at (x, y), with.at (x, y), 24) ? 1 : 0;
            }
    return glyphs > 0 ? (float) kept / (float) glyphs : 0.0f;
}
} // namespace

// Route 1 from LFO 1 to oscillator A's position: at its usual place, 42 % along the wire, the badge would
// lie on the caption of the sub sine dial it crosses.
TEST_F (WireClearance, ABadgeMovesAlongItsWireOffACaption)
{
    route (0, lfo1, 0);
    const auto g = geometry (0);
    const auto usual = g.path.getPointAlongPath (g.path.getLength() * 0.42f);
    const auto caption = captionOf (*this, subSine);
    ASSERT_TRUE (juce::Rectangle<float> (usual.x - 49.0f, usual.y - 9.0f, 98.0f, 18.0f).intersects (caption));

    EXPECT_FALSE (g.badge.intersects (caption));
    EXPECT_EQ (g.badge.getWidth(), 98.0f);
    // Still on its own wire: a point of the path lies at the badge's centre.
    const juce::Point<float> anchor (g.badge.getCentreX(), g.badge.getY() + 9.0f);
    juce::Point<float> onPath;
    g.path.getNearestPoint (anchor, onPath);
    EXPECT_LT (anchor.getDistanceFrom (onPath), 0.5f);

    const auto surface = ui::activePalette.surface;
    const auto area = caption.toNearestInt();
    tesk::test::PixelReader without (tesk::test::paintComponent (editor->canvas));
    showWiring();
    tesk::test::PixelReader with (tesk::test::paintComponent (editor->canvas));
    EXPECT_GT (keptGlyphs (without, with, area, surface), 0.9f) << "the caption stays readable";
    EXPECT_EQ (editor->wireAt (g.badge.getCentre()), 0); // the badge is where it is hit
}

// A badge already clear of every text stays at its usual place: route 2 from Macro 1 to oscillator A's sync.
TEST_F (WireClearance, ABadgeAlreadyClearStaysWhereItWas)
{
    route (1, cablefixture::macro1, 3);
    const auto g = geometry (1);
    const auto usual = g.path.getPointAlongPath (g.path.getLength() * (0.42f + 0.045f));
    EXPECT_EQ (g.badge, juce::Rectangle<float> (usual.x - 49.0f, usual.y - 9.0f, 98.0f, 18.0f));
}

// LFO 1's jack lies under the open filter and effects panel, in its reverb card: the wire to Filter 1
// cutoff comes out at the panel's nearest edge, and nothing of it is drawn around the hidden jack.
TEST_F (WireClearance, AWireFromUnderThePanelStartsAtItsEdge)
{
    route (0, lfo1, 0);
    set (tesk::slotFxDestination (1), 1.0f); // route 1
    ASSERT_EQ (editor->resolvedTarget (0), filter1Cutoff);
    editor->showFilterFxPanel();
    const auto panel = editor->filterFxPanel->getBounds().toFloat();
    const auto jack = canvasBoundsOf (editor->cableSource[0]);
    ASSERT_TRUE (panel.contains (jack));

    const auto g = geometry (0);
    EXPECT_EQ (g.start, juce::Point<float> (panel.getRight(), jack.getCentre().toInt().toFloat().y));
    EXPECT_EQ (g.end, canvasBoundsOf (control (filter1Cutoff)).getCentre().toInt().toFloat());

    const auto around = jack.expanded (12.0f).toNearestInt();
    tesk::test::PixelReader without (tesk::test::paintComponent (editor->canvas));
    showWiring();
    tesk::test::PixelReader with (tesk::test::paintComponent (editor->canvas));
    int changed = 0;
    for (int y = around.getY(); y < around.getBottom(); ++y)
        for (int x = around.getX(); x < around.getRight(); ++x)
            changed += tesk::test::closeTo (without.at (x, y), with.at (x, y), 8) ? 0 : 1;
    EXPECT_EQ (changed, 0);
    int atTheEdge = 0;
    for (int y = (int) g.start.y - 30; y <= (int) g.start.y; ++y)
        for (int x = (int) panel.getRight() - 8; x < (int) panel.getRight(); ++x)
            atTheEdge += tesk::test::closeTo (without.at (x, y), with.at (x, y), 8) ? 0 : 1;
    EXPECT_GT (atTheEdge, 10) << "the wire leaves the panel's edge";

    // Closed again, the panel hides nothing: wires to the oscillators start at the jack itself.
    editor->filterFxPanel->setVisible (false);
    set (tesk::slotFxDestination (1), 0.0f);
    EXPECT_EQ (geometry (0).start, jack.getCentre().toInt().toFloat());
}
