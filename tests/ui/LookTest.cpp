/*
 * Paints dials, buttons and combo boxes through the custom look into images and checks pixels
 * against the active palette's roles. The fixture sets appearance (3, 1) before each test and (0,
 * 0) after. Expectations read ui::activePalette at check time, so they follow whatever appearance
 * a test switches to. RotaryFixture supplies a 100 x 100 rotary dial without a text box. Its at
 * and ringAt turn a proportion of travel and a radius into a pixel and test for the modulation
 * ring's accent4 there.
 */
#include <gtest/gtest.h>

#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/Dial.h"
#include "ui/Look.h"

#include <cmath>
#include <functional>

namespace
{
using tesk::test::PixelReader;
using tesk::test::paintComponent;

// A palette whose roles are all far apart, so a pixel's role can be told by its colour.
struct LookTest : testing::Test
{
    void SetUp() override { ui::setAppearance (3, 1, false); }
    // Puts the default appearance back so later tests do not inherit this palette.
    void TearDown() override { ui::setAppearance (0, 0, false); }
};

/** A bare 100 x 100 rotary dial over 0-1 at 0.5, drawn by a look, without text box. */
struct RotaryFixture
{
    // Declared before dial, so it is destroyed after it.
    ui::Look look;
    ui::Dial dial;

    RotaryFixture()
    {
        dial.setLookAndFeel (&look);
        // Without a text box the rotary body takes the whole 100 x 100 bounds, whose centre (50,
        // 50) the helpers below measure from.
        dial.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        dial.setRange (0.0, 1.0);
        dial.setValue (0.5, juce::dontSendNotification);
        dial.setBounds (0, 0, 100, 100);
    }
    // Detaches the look before the members are destroyed.
    ~RotaryFixture() { dial.setLookAndFeel (nullptr); }

    /** The pixel at a radius from the centre (50, 50), at a proportion of the rotary travel. */
    static juce::Point<int> at (float proportion, float radius)
    {
        // Travel runs from 1.2 pi to 2.8 pi clockwise from twelve o'clock (x by sine, y by minus
        // cosine). Proportion 0.5 gives 2 pi, straight up, so at (0.5, 49) is (50, 1). Proportion
        // 0 gives 1.2 pi, down and to the left.
        const auto& rp = juce::Slider::RotaryParameters { juce::MathConstants<float>::pi * 1.2f,
                                                          juce::MathConstants<float>::pi * 2.8f, true };
        const auto angle = rp.startAngleRadians + proportion * (rp.endAngleRadians - rp.startAngleRadians);
        return { (int) std::lround (50.0f + radius * std::sin (angle)), (int) std::lround (50.0f - radius * std::cos (angle)) };
    }

    /** Whether the ring colour shows around a point of the ring (radius 49) at a proportion. */
    static bool ringAt (const PixelReader& pixels, float proportion)
    {
        const auto p = at (proportion, 49.0f);
        // At least 2 of the 3 x 3 pixels around the point must lie within 40 of accent4.
        return pixels.countNear ({ p.x - 1, p.y - 1, 3, 3 }, ui::activePalette.accent4, 40) >= 2;
    }
};
} // namespace

// The look is built under palette (3, 1) and the appearance moves to (7, 4). After refreshColours,
// each of the 40 colour ids must give its role from the new palette; two slider text box ids map
// to transparent black.
TEST_F (LookTest, ColourIdsComeFromTheActivePalette)
{
    using P = ui::Palette;
    struct Case
    {
        int id;
        std::function<juce::Colour (const P&)> colour;
    };
    const auto none = [] (const P&) { return juce::Colours::transparentBlack; };
    const std::vector<Case> cases {
        { juce::Label::textColourId, [] (const P& p) { return p.text; } },
        { juce::TextEditor::highlightColourId, [] (const P& p) { return p.accent1.withAlpha (0.25f); } },
        { juce::TextEditor::highlightedTextColourId, [] (const P& p) { return p.text; } },
        { juce::CaretComponent::caretColourId, [] (const P& p) { return p.text; } },
        { juce::TooltipWindow::backgroundColourId, [] (const P& p) { return p.surface; } },
        { juce::TooltipWindow::textColourId, [] (const P& p) { return p.text; } },
        { juce::TooltipWindow::outlineColourId, [] (const P& p) { return p.outline; } },
        { juce::ToggleButton::textColourId, [] (const P& p) { return p.text; } },
        { juce::ToggleButton::tickColourId, [] (const P& p) { return p.accent1; } },
        { juce::ToggleButton::tickDisabledColourId, [] (const P& p) { return p.dimText; } },
        { juce::AlertWindow::backgroundColourId, [] (const P& p) { return p.surface; } },
        { juce::AlertWindow::textColourId, [] (const P& p) { return p.text; } },
        { juce::AlertWindow::outlineColourId, [] (const P& p) { return p.outline; } },
        { juce::BubbleComponent::backgroundColourId, [] (const P& p) { return p.surface; } },
        { juce::BubbleComponent::outlineColourId, [] (const P& p) { return p.outline; } },
        { juce::Slider::textBoxTextColourId, [] (const P& p) { return p.text; } },
        { juce::Slider::textBoxBackgroundColourId, none },
        { juce::Slider::textBoxOutlineColourId, none },
        { juce::Slider::rotarySliderFillColourId, [] (const P& p) { return p.accent1; } },
        { juce::Slider::trackColourId, [] (const P& p) { return p.accent1; } },
        { juce::Slider::backgroundColourId, [] (const P& p) { return p.outline; } },
        { juce::Slider::thumbColourId, [] (const P& p) { return p.text; } },
        { juce::ComboBox::backgroundColourId, [] (const P& p) { return p.panel; } },
        { juce::ComboBox::textColourId, [] (const P& p) { return p.text; } },
        { juce::ComboBox::outlineColourId, [] (const P& p) { return p.outline; } },
        { juce::ComboBox::arrowColourId, [] (const P& p) { return p.dimText; } },
        { juce::PopupMenu::backgroundColourId, [] (const P& p) { return p.panel; } },
        { juce::PopupMenu::textColourId, [] (const P& p) { return p.text; } },
        { juce::PopupMenu::highlightedBackgroundColourId, [] (const P& p) { return p.outline; } },
        { juce::PopupMenu::highlightedTextColourId, [] (const P& p) { return p.accent1; } },
        { juce::TextButton::buttonColourId, [] (const P& p) { return p.surface; } },
        { juce::TextButton::buttonOnColourId, [] (const P& p) { return p.outline; } },
        { juce::TextButton::textColourOffId, [] (const P& p) { return p.text; } },
        { juce::TextButton::textColourOnId, [] (const P& p) { return p.accent1; } },
        { juce::TextEditor::backgroundColourId, [] (const P& p) { return p.background; } },
        { juce::TextEditor::textColourId, [] (const P& p) { return p.text; } },
        { juce::TextEditor::outlineColourId, [] (const P& p) { return p.outline; } },
        { juce::TextEditor::focusedOutlineColourId, [] (const P& p) { return p.accent1; } },
        { juce::ListBox::backgroundColourId, [] (const P& p) { return p.panel; } },
        { juce::ScrollBar::thumbColourId, [] (const P& p) { return p.outline.brighter (0.2f); } },
    };
    // Pins the table's size so a dropped row fails here rather than passing unnoticed.
    ASSERT_EQ (cases.size(), 40u);

    ui::Look look; // built on palette (3, 1)
    ui::setAppearance (7, 4, false);
    look.refreshColours(); // follows the change
    for (const auto& c : cases)
        EXPECT_EQ (look.findColour (c.id), c.colour (ui::activePalette)) << "colour id 0x" << std::hex << c.id;

    // An id the look leaves alone keeps the framework's dark scheme.
    EXPECT_EQ (look.findColour (juce::ResizableWindow::backgroundColourId),
               juce::LookAndFeel_V4().findColour (juce::ResizableWindow::backgroundColourId));
}

TEST_F (LookTest, ModulationRingCoversTheStretchBetweenSetAndModulatedValue)
{
    struct Case
    {
        const char* what;
        double value;
        float offset;
        std::vector<float> ringAt, noRingAt; // proportions of the travel
    };
    const std::vector<Case> cases {
        { "no offset", 0.5, 0.0f, {}, { 0.2f, 0.5f, 0.6f, 0.8f } },
        { "offset at the threshold", 0.5, 0.0001f, {}, { 0.5f, 0.6f } },
        { "negative offset at the threshold", 0.5, -0.0001f, {}, { 0.4f, 0.5f } },
        { "positive offset", 0.5, 0.2f, { 0.55f, 0.6f, 0.65f }, { 0.3f, 0.4f, 0.8f } },
        { "negative offset mirrors it", 0.5, -0.2f, { 0.35f, 0.4f, 0.45f }, { 0.2f, 0.6f, 0.7f } },
        { "clamped at the track end", 0.9, 0.5f, { 0.93f, 0.97f }, { 0.8f, 1.08f } },
    };

    for (const auto& c : cases)
    {
        // A fresh dial and look for each case.
        RotaryFixture f;
        f.dial.setValue (c.value, juce::dontSendNotification);
        f.dial.modulationOffset = c.offset;
        const PixelReader pixels (paintComponent (f.dial));
        for (const auto p : c.ringAt)
            EXPECT_TRUE (RotaryFixture::ringAt (pixels, p)) << c.what << ": ring expected at " << p;
        for (const auto p : c.noRingAt)
            EXPECT_FALSE (RotaryFixture::ringAt (pixels, p)) << c.what << ": no ring expected at " << p;
    }
}

// With the fill set to accent2 and value 0.25, the arc at radius 45 is accent2 before the value
// (0.1) and outline after it (0.6). The pointer shows at 0.25 at radius 0.52 x 45 (about 23) and
// not at the opposite 0.75.
TEST_F (LookTest, ValueArcTrackAndPointerFollowTheValue)
{
    RotaryFixture f;
    f.dial.setColour (juce::Slider::rotarySliderFillColourId, ui::activePalette.accent2);
    f.dial.setValue (0.25, juce::dontSendNotification);
    const PixelReader pixels (paintComponent (f.dial));
    const auto near = [&] (juce::Point<int> p, juce::Colour c)
    { return pixels.countNear ({ p.x - 1, p.y - 1, 3, 3 }, c, 40) >= 2; };

    EXPECT_TRUE (near (RotaryFixture::at (0.1f, 45.0f), ui::activePalette.accent2)) << "value arc in the dial's fill";
    EXPECT_TRUE (near (RotaryFixture::at (0.6f, 45.0f), ui::activePalette.outline)) << "track beyond the value";
    EXPECT_TRUE (near (RotaryFixture::at (0.25f, 0.52f * 45.0f), ui::activePalette.accent2)) << "pointer";
    EXPECT_FALSE (near (RotaryFixture::at (0.75f, 0.52f * 45.0f), ui::activePalette.accent2));
}

// Theme 0 must use its two fixed colours, while theme 3 derives the gradient from its own palette,
// its surface brightened by 0.1 down to its panel.
TEST_F (LookTest, KnobGradientIsFixedOnTheOriginalThemeOnly)
{
    struct Case
    {
        int theme;
        juce::Colour top, bottom;
    };
    // The palette for the same appearance that the theme 3 case sets.
    const auto graphite = ui::paletteFor (3, 0);
    const Case cases[] {
        { 0, juce::Colour (0xff35414d), juce::Colour (0xff17202a) },
        { 3, graphite.surface.brighter (0.1f), graphite.panel },
    };
    for (const auto& c : cases)
    {
        ui::setAppearance (c.theme, 0, false);
        RotaryFixture f;
        const PixelReader pixels (paintComponent (f.dial));
        // Halfway along the body's diagonal the gradient is the even mix of its ends.
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (50, 50), c.top.interpolatedWith (c.bottom, 0.5f), 4))
            << "theme " << c.theme << ": " << pixels.at (50, 50).toDisplayString (true);
        // At (30, 30) the mix is 0.5 - 20 / 80 = 0.25 towards the bottom colour, with a looser
        // tolerance of 6.
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (30, 30), c.top.interpolatedWith (c.bottom, 0.5f - 20.0f / 80.0f), 6))
            << "theme " << c.theme << ": " << pixels.at (30, 30).toDisplayString (true);
    }
}

// The horizontal dial marks value plus offset, clamped to the range, with a thin accent4 bar.
// Offsets 0 and 0.0001 give no marker, 0.2 + 0.5 marks 0.7, 0.6 - 0.3 marks 0.3, and 0.8 + 0.6 =
// 1.4 is clamped to 1.0.
TEST_F (LookTest, HorizontalDialDrawsAMarkerAtTheClampedModulatedValue)
{
    struct Case
    {
        double value;
        float offset;
        std::optional<double> markerValue;
    };
    const Case cases[] { { 0.2, 0.0f, {} }, { 0.2, 0.0001f, {} }, { 0.2, 0.5f, 0.7 }, { 0.6, -0.3f, 0.3 }, { 0.8, 0.6f, 1.0 } };

    ui::Look look;
    for (const auto& c : cases)
    {
        ui::Dial dial;
        dial.setLookAndFeel (&look);
        dial.setSliderStyle (juce::Slider::LinearHorizontal);
        dial.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        dial.setRange (0.0, 1.0);
        dial.setBounds (0, 0, 200, 30);
        dial.setValue (c.value, juce::dontSendNotification);
        dial.modulationOffset = c.offset;
        const PixelReader pixels (paintComponent (dial));
        dial.setLookAndFeel (nullptr);
        // A column counts as marker when at least 10 pixels of a 3 x 14 box centred on it, rows 8
        // to 21, lie within 40 of accent4.
        const auto marker = [&] (int x) { return pixels.countNear ({ x - 1, 15 - 7, 3, 14 }, ui::activePalette.accent4, 40); };

        int markerColumns = 0;
        for (int x = 0; x < 200; ++x)
            markerColumns += marker (x) >= 10 ? 1 : 0;
        if (! c.markerValue)
        {
            EXPECT_EQ (markerColumns, 0) << c.value << " + " << c.offset;
            continue;
        }
        // The expected column comes from the dial's own value to position mapping.
        const auto x = (int) std::lround (dial.getPositionOfValue (*c.markerValue));
        EXPECT_GE (marker (x), 10) << c.value << " + " << c.offset << " at x " << x;
        EXPECT_LE (markerColumns, 4) << "one thin marker";
    }
}

// Each state paints its own fill at the centre: surface normally, surface brightened by 0.12 under
// the mouse, and outline when pressed. Toggled keeps the surface but draws an accent border.
TEST_F (LookTest, ButtonsShowPressedHighlightedAndToggledStates)
{
    struct Case
    {
        const char* what;
        juce::Button::ButtonState state;
        bool toggled;
        juce::Colour fill;
        bool accentBorder;
    };
    const auto& p = ui::activePalette;
    const Case cases[] {
        { "normal", juce::Button::buttonNormal, false, p.surface, false },
        { "highlighted", juce::Button::buttonOver, false, p.surface.brighter (0.12f), false },
        { "pressed", juce::Button::buttonDown, false, p.outline, false },
        { "toggled", juce::Button::buttonNormal, true, p.surface, true },
    };

    ui::Look look;
    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setLookAndFeel (&look);
        button.setBounds (0, 0, 80, 24);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setState (c.state);
        const PixelReader pixels (paintComponent (button));
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (40, 12), c.fill, 2)) << c.what;

        // The border's middle pixel on the top edge: accent-coloured when toggled, outline otherwise.
        const auto edge = pixels.at (40, 0).withAlpha (1.0f);
        // The border pixel is made opaque and judged by whether its channels are nearer accent1 or
        // outline, summing absolute red, green and blue differences.
        const auto distance = [] (juce::Colour a, juce::Colour b)
        { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()); };
        EXPECT_EQ (distance (edge, p.accent1) < distance (edge, p.outline), c.accentBorder) << c.what;
        button.setLookAndFeel (nullptr);
    }
}

// The box's fill at (60, 3) must be the panel colour. More than 3 dim text pixels in the 10 x 8
// area from 19 pixels left of the right edge, rows 8 to 15, mark the chevron.
TEST_F (LookTest, ComboBoxFillsWithItsOwnBackgroundAndDrawsAChevron)
{
    ui::Look look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setBounds (0, 0, 120, 24);
    const PixelReader pixels (paintComponent (box));
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (60, 3), ui::activePalette.panel, 2));
    EXPECT_GT (pixels.countNear ({ 120 - 19, 8, 10, 8 }, ui::activePalette.dimText, 60), 3) << "chevron";
    box.setLookAndFeel (nullptr);
}

// The oscillators' shape boxes are 66 pixels wide: their "Shape..." must fit beside the chevron, whole.
TEST_F (LookTest, ANarrowComboBoxKeepsItsWordsClearOfTheChevron)
{
    ui::Look look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setBounds (0, 0, 66, 24);
    box.setText ("Shape...", juce::dontSendNotification);
    // The box's first child is taken to be its text label; the test stops if it is not a Label.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // Width left for text inside the label's border, which must hold the whole string.
    const auto room = label->getBorderSize().subtractedFrom (label->getLocalBounds()).getWidth();
    EXPECT_GE ((float) room, label->getFont().getStringWidthFloat ("Shape..."));
    EXPECT_LE (label->getRight(), 66 - 18) << "the chevron starts 18 pixels from the right";
    box.setLookAndFeel (nullptr);
}

// The slider text box must draw text only: text colour, no outline or background, and a plain
// 12-point font.
TEST_F (LookTest, SliderTextBoxIsPlainTextInTheTextColour)
{
    ui::Look look;
    juce::Slider slider;
    // createSliderTextBox returns a new label, owned here by the unique_ptr.
    std::unique_ptr<juce::Label> label (look.createSliderTextBox (slider));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), ui::activePalette.text);
    EXPECT_EQ (label->findColour (juce::Label::outlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 12.0f);
    EXPECT_FALSE (label->getFont().isBold());
}
