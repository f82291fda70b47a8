/*
 * Drives the product's controls with hand-made mouse and focus events and paints them into images.
 * BoundControls binds a dial and a choice box to a processor's parameters through the framework's
 * attachments, and HostWatch records what reaches those parameters. With these, the
 * secondary-click tests show that a right-click or control-click runs onPopupClick without moving
 * the control or starting a host gesture. The other tests check the pixels of the MIDI dot, the
 * tooltip that a Tab focus shows, the look a ThemeSlider takes from its window, and that a Canvas
 * paints only through onPaint.
 */
#include <gtest/gtest.h>

#include "HostWatch.h"
#include "processor/Processor.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/Canvas.h"
#include "ui/Dial.h"
#include "ui/Look.h"
#include "ui/MidiComboBox.h"
#include "ui/ThemeSlider.h"

namespace
{
using namespace tesk::test;

struct ControlsTest : testing::Test
{
    void SetUp() override { ui::setAppearance (5, 3, false); }
    void TearDown() override { ui::setAppearance (0, 0, false); }
};

// A dial and a choice box bound to host parameters as the editor binds them.
struct BoundControls
{
    static constexpr const char* dialId = "aScan";     // continuous, 0-1
    static constexpr const char* choiceId = "voiceMode"; // whole values

    // The processor is declared first and the attachments last, so the attachments are built once
    // the parameters and both controls exist, and are destroyed before any of them.
    TeskProcessor processor;
    ui::Dial dial;
    ui::MidiComboBox box;
    juce::AudioProcessorValueTreeState::SliderAttachment dialAttachment { processor.parameters, dialId, dial };
    juce::AudioProcessorValueTreeState::ComboBoxAttachment boxAttachment { processor.parameters, choiceId, box };

    BoundControls()
    {
        // A linear slider: the framework's mouse-down would move it to the click at once.
        dial.setSliderStyle (juce::Slider::LinearHorizontal);
        dial.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        dial.setBounds (0, 0, 200, 30);
        // Item ids start at 1, so Poly, Mono and Legato are ids 1 to 3. Id 1 is selected without
        // notification, so nothing reaches the parameter before a test starts.
        box.addItemList ({ "Poly", "Mono", "Legato" }, 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setBounds (0, 0, 120, 24);
    }

    juce::RangedAudioParameter& dialParameter() { return *processor.parameters.getParameter (dialId); }
    juce::RangedAudioParameter& boxParameter() { return *processor.parameters.getParameter (choiceId); }
};
} // namespace

TEST_F (ControlsTest, SecondaryClickWithACallbackRunsItOnceAndMovesNothing)
{
    // The right button and control with the left button both count as the secondary click.
    for (const auto mods : { rightButton, ctrlLeft })
    {
        BoundControls c;
        HostWatch dialWatch (c.dialParameter()), boxWatch (c.boxParameter());
        int dialCalls = 0, boxCalls = 0;
        c.dial.onPopupClick = [&] { ++dialCalls; };
        c.box.onPopupClick = [&] { ++boxCalls; };
        const auto before = c.dial.getValue();

        // Press far from the value, drag with the button held, release.
        c.dial.mouseDown (mouseEvent (c.dial, { 190.0f, 15.0f }, mods));
        c.dial.mouseDrag (mouseEvent (c.dial, { 10.0f, 15.0f }, mods, 1, true, juce::Point<float> (190.0f, 15.0f)));
        c.dial.mouseUp (mouseEvent (c.dial, { 10.0f, 15.0f }, mods, 1, true, juce::Point<float> (190.0f, 15.0f)));
        c.box.mouseDown (mouseEvent (c.box, { 60.0f, 12.0f }, mods));
        c.box.mouseUp (mouseEvent (c.box, { 60.0f, 12.0f }, mods));
        runLoopFor (20);

        EXPECT_EQ (dialCalls, 1) << mods.getRawFlags();
        EXPECT_EQ (boxCalls, 1) << mods.getRawFlags();
        // An unchanged value shows that neither the press nor the drag moved the dial.
        EXPECT_EQ (c.dial.getValue(), before);
        EXPECT_EQ (c.box.getSelectedId(), 1);
        EXPECT_FALSE (c.box.isPopupActive());
        EXPECT_TRUE (dialWatch.quiet()) << "no gesture or change reaches the host";
        EXPECT_TRUE (boxWatch.quiet());
    }
}

TEST_F (ControlsTest, SecondaryClickWithoutACallbackDoesNothingAtAll)
{
    for (const auto mods : { rightButton, ctrlLeft })
    {
        BoundControls c;
        HostWatch dialWatch (c.dialParameter()), boxWatch (c.boxParameter());
        const auto before = c.dial.getValue();

        // The same events but with no onPopupClick: the click must be swallowed, not handed on as
        // a primary press.
        c.dial.mouseDown (mouseEvent (c.dial, { 190.0f, 15.0f }, mods));
        c.dial.mouseDrag (mouseEvent (c.dial, { 100.0f, 15.0f }, mods, 1, true, juce::Point<float> (190.0f, 15.0f)));
        c.dial.mouseUp (mouseEvent (c.dial, { 100.0f, 15.0f }, mods, 1, true, juce::Point<float> (190.0f, 15.0f)));
        c.box.mouseDown (mouseEvent (c.box, { 60.0f, 12.0f }, mods));
        c.box.mouseUp (mouseEvent (c.box, { 60.0f, 12.0f }, mods));
        runLoopFor (20);

        EXPECT_EQ (c.dial.getValue(), before) << mods.getRawFlags();
        EXPECT_FALSE (c.box.isPopupActive());
        EXPECT_TRUE (dialWatch.quiet()) << "a gesture begun here would never end";
        EXPECT_TRUE (boxWatch.quiet());
    }
}

TEST_F (ControlsTest, PrimaryDragStillReachesTheHostInOneGesture)
{
    BoundControls c;
    HostWatch watch (c.dialParameter());
    // Presses at the middle and drags to x = 150 of 200. That must make exactly one gesture with
    // changes inside it and end past 0.6 of the travel.
    c.dial.mouseDown (mouseEvent (c.dial, { 100.0f, 15.0f }, leftButton));
    c.dial.mouseDrag (mouseEvent (c.dial, { 150.0f, 15.0f }, leftButton, 1, true, juce::Point<float> (100.0f, 15.0f)));
    c.dial.mouseUp (mouseEvent (c.dial, { 150.0f, 15.0f }, leftButton, 1, true, juce::Point<float> (100.0f, 15.0f)));
    EXPECT_EQ (watch.begins, 1);
    EXPECT_EQ (watch.ends, 1);
    EXPECT_GT (watch.changesInsideGestures, 0);
    EXPECT_GT (c.dialParameter().getValue(), 0.6f);
}

TEST_F (ControlsTest, MidiDotShowsMappedInAccent4AndLearningInAccent1)
{
    struct Case
    {
        bool mapped, learning;
        std::optional<juce::Colour> dot;
    };
    // Learning wins over mapped: with both set the dot is accent1, mapped alone gives accent4, and
    // neither gives no dot.
    const Case cases[] {
        { false, false, {} },
        { true, false, ui::activePalette.accent4 },
        { false, true, ui::activePalette.accent1 },
        { true, true, ui::activePalette.accent1 },
    };

    ui::Look look;
    for (const auto& c : cases)
    {
        ui::Dial dial;
        dial.setLookAndFeel (&look);
        dial.setBounds (0, 0, 60, 80);
        dial.mapped = c.mapped;
        dial.learning = c.learning;
        ui::MidiComboBox box;
        box.setLookAndFeel (&look);
        box.setBounds (0, 0, 100, 24);
        box.mapped = c.mapped;
        box.learning = c.learning;
        const PixelReader dialPixels (paintComponent (dial)), boxPixels (paintComponent (box));
        dial.setLookAndFeel (nullptr);
        box.setLookAndFeel (nullptr);

        // Dial: diameter 5 from (52, 2); choice box: diameter 4 from (75, 3).
        const auto dialDot = dialPixels.at (54, 4), boxDot = boxPixels.at (77, 5);
        if (! c.dot)
        {
            // With no dot, the pixel must be near neither accent within a tolerance of 30.
            EXPECT_FALSE (closeTo (dialDot, ui::activePalette.accent4, 30) || closeTo (dialDot, ui::activePalette.accent1, 30));
            EXPECT_FALSE (closeTo (boxDot, ui::activePalette.accent4, 30) || closeTo (boxDot, ui::activePalette.accent1, 30));
            continue;
        }
        EXPECT_TRUE (closeTo (dialDot, *c.dot, 6)) << dialDot.toDisplayString (true);
        EXPECT_TRUE (closeTo (boxDot, *c.dot, 6)) << boxDot.toDisplayString (true);
        // These counts pin the dot's extent: none of its colour left of x = 52 or from y = 8 down,
        // and at least 15 of the 25 pixels of the 5-by-5 square at (52, 2).
        EXPECT_EQ (dialPixels.countNear ({ 48, 0, 4, 10 }, *c.dot, 30), 0) << "the dot's left edge is x = 52";
        EXPECT_EQ (dialPixels.countNear ({ 52, 8, 8, 4 }, *c.dot, 30), 0) << "the dot ends above y = 8";
        EXPECT_EQ (dialPixels.countNear ({ 52, 2, 5, 5 }, *c.dot, 30) >= 15, true);
    }
}

TEST_F (ControlsTest, TabFocusShowsTheTooltipOnlyWithTextAndAClickRemovesIt)
{
    juce::Component window;
    window.setBounds (0, 0, 300, 200);
    ui::Dial dial;
    dial.setBounds (20, 20, 60, 80);
    window.addAndMakeVisible (dial);

    dial.focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_EQ (dial.tip, nullptr) << "no text, no tooltip window";

    dial.setTooltip ("A scan: moves through the frames.");
    dial.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_EQ (dial.tip, nullptr) << "only focus from the Tab key shows it";

    // Only a Tab focus with text set creates tip, and it is added to the top-level component, here
    // the window, rather than to the dial.
    dial.focusGained (juce::Component::focusChangedByTabKey);
    ASSERT_NE (dial.tip, nullptr);
    EXPECT_EQ (dial.tip->getParentComponent(), &window) << "shown in the dial's top-level component";
    EXPECT_TRUE (dial.tip->isVisible());

    // A click deletes tip and takes it out of the window, leaving the dial as the window's only
    // child.
    dial.mouseDown (mouseEvent (dial, { 30.0f, 30.0f }, leftButton));
    dial.mouseUp (mouseEvent (dial, { 30.0f, 30.0f }, leftButton));
    EXPECT_EQ (dial.tip, nullptr);
    EXPECT_EQ (window.getNumChildComponents(), 1);

    dial.focusGained (juce::Component::focusChangedByTabKey);
    ASSERT_NE (dial.tip, nullptr);
    // Losing focus removes the tooltip as well.
    dial.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (dial.tip, nullptr);
}

TEST_F (ControlsTest, ThemeSliderTakesTheLookOfTheWindowItJoins)
{
    ui::Look look;
    juce::Component window;
    window.setLookAndFeel (&look);

    // Its text box is remade by the window's look: the look's own text box is transparent.
    const auto textBoxOf = [] (juce::Slider& s) -> juce::Label*
    {
        for (auto* child : s.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    };
    ui::ThemeSlider themed;
    themed.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 18);
    // Joining the window gives the slider the window's look, and its text box is remade, so the
    // text colour and the height of 12 come from ui::Look.
    window.addAndMakeVisible (themed);
    ASSERT_NE (textBoxOf (themed), nullptr);
    EXPECT_EQ (textBoxOf (themed)->findColour (juce::Label::textColourId), ui::activePalette.text);
    EXPECT_FLOAT_EQ (textBoxOf (themed)->getFont().getHeight(), 12.0f);
    window.removeChildComponent (&themed);
    window.setLookAndFeel (nullptr);
}

TEST_F (ControlsTest, CanvasPaintsOnlyThroughItsFunction)
{
    ui::Canvas canvas;
    canvas.setBounds (0, 0, 40, 30);
    // With onPaint unset, not one of the 1200 pixels is painted.
    EXPECT_EQ (PixelReader (paintComponent (canvas)).countPainted ({ 0, 0, 40, 30 }), 0) << "transparent";

    canvas.onPaint = [] (juce::Graphics& g) { g.fillAll (juce::Colours::red); };
    // Tolerance 0: all 40 * 30 = 1200 pixels are exactly red.
    EXPECT_EQ (PixelReader (paintComponent (canvas)).countNear ({ 0, 0, 40, 30 }, juce::Colours::red, 0), 40 * 30);
}
