/*
 * Tests ParameterControl over one shared TeskProcessor: how its dial shows and reads values in
 * each parameter's units, how typing, double-clicks and alt-clicks reach the host as single
 * gestures, how host changes reach the dial, its help, tooltip and IDs, its caption layout,
 * caption clicks and accent recolouring. Each case builds a fresh control with control(), moves
 * parameters through setParameter, and counts host gestures with HostWatch. Because the processor
 * outlives every test, cases that move a parameter set it back afterwards, and TearDown restores
 * the default appearance, which control() reads its accent from.
 */
#include <gtest/gtest.h>

#include "HostWatch.h"
#include "processor/Processor.h"
#include "support/MouseEvents.h"
#include "support/Pixels.h"
#include "ui/Look.h"
#include "ui/ParameterControl.h"
#include "ui/ParameterHelp.h"

namespace
{
using namespace tesk::test;

// One processor for the whole suite: controls come and go over it as editors do.
struct ParameterControlTest : testing::Test
{
    // Created once for the suite, so parameter values persist between tests unless a test sets
    // them back.
    static void SetUpTestSuite() { processor = std::make_unique<TeskProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }
    // ui::activePalette is global and control() takes its accent2, so the appearance switch in
    // AppearanceChangeRemapsTheAccent must not leak into later tests.
    void TearDown() override { ui::setAppearance (0, 0, false); }

    static std::unique_ptr<ParameterControl> control (int param, bool horizontal = false, juce::String label = "Label")
    {
        // Vertical by default, with the active palette's accent2 as the dial colour.
        return std::make_unique<ParameterControl> (*processor, param, label, ui::activePalette.accent2, horizontal);
    }
    static juce::RangedAudioParameter& parameter (int param)
    {
        // Maps the parameter number to its id through tesk::specs, then to the processor's
        // parameter of that id.
        return *processor->parameters.getParameter (tesk::specs[(size_t) param].id);
    }
    static void setParameter (int param, float value)
    {
        // The value is in plain units, such as -30 for the output in dB, and is converted to the
        // host's 0 to 1 range before it is sent outside any gesture.
        parameter (param).setValueNotifyingHost (parameter (param).convertTo0to1 (value));
    }

    // Inline static, so the suite's single processor needs no separate definition.
    static inline std::unique_ptr<TeskProcessor> processor;
};

juce::Label* textBoxOf (juce::Slider& s)
{
    // Returns the slider's first Label child, its value box, or nullptr if it has none; the typing
    // test asserts it was found.
    for (auto* child : s.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}
} // namespace

TEST_F (ParameterControlTest, ValueTextsCarryTheParametersUnits)
{
    struct Case
    {
        int param;
        double value;
        const char* text;
    };
    // Units and precision depend on the parameter and the value: attack 22 shows 0.005 as "5 ms"
    // but 1.5 as "1.50 s", while cutoff 290 drops its decimals at 1000 Hz yet shows 19.5 as "19.50
    // Hz".
    const Case cases[] {
        { 0, 0.5, "50.0%" },     // A scan
        { 22, 0.005, "5 ms" },   // amplitude attack below a second
        { 22, 1.5, "1.50 s" },
        { 76, 0.25, "250 ms" },  // glide
        { 43, -12.0, "-12.0 dB" },
        { 6, 7.0, "7.0 st" },    // A semitones
        { 103, -5.0, "-5.0 st" }, // C semitones
        { 3, 2.0, "2.00x" },     // A hard sync
        { 100, 3.0, "3.00x" },   // C hard sync
        { 30, 2.0, "2.00 Hz" },  // LFO 1 rate
        { 290, 1000.0, "1000 Hz" },
        { 290, 19.5, "19.50 Hz" },
        { 321, 20.0, "20 Hz" },
        { 310, 0.5, "0.50 Hz" },
        { 292, 6.0, "6.0 dB" },
        { 305, 12.5, "12.5 dB" },
        { 318, 0.375, "0.375 s" },
        { 326, 2.5, "2.500 s" },
        { 327, 20.0, "20 ms" },
        { 293, 1.0, "100%" },     // filter 1 mix
        { 293, (double) 0.35f, "35%" }, // a float's value in the general form's six digits
        { 301, 0.5, "50%" },      // filter 2 key tracking
        { 95, 12.0, "12.0 ct" },
        { 96, 0.5, "50.0%" },     // unison spread
        { 33, -0.25, "-25.0%" },  // route depth
        { 24, 0.7, "70.0%" },     // sustain
        { 1, 0.25, "0.25" },      // A bend
        { 97 + 8, 1.0, "1.00" },  // C enable: no unit
    };
    for (const auto& c : cases)
    {
        auto pc = control (c.param);
        // Only formats text, so no parameter of the shared processor changes.
        EXPECT_EQ (pc->dial.getTextFromValue (c.value), juce::String (c.text)) << "parameter " << c.param;
    }
}

TEST_F (ParameterControlTest, TypedTextIsReadBackInParameterUnits)
{
    struct Case
    {
        int param;
        const char* typed;
        double value;
    };
    // Parsing ignores case and leading spaces, makes the "%" optional and accepts exponents; a
    // bare number on a time parameter is read as seconds, and text that is not a number reads 0.
    const Case cases[] {
        { 0, "50%", 0.5 },
        { 0, "50", 0.5 },
        { 293, "35%", 0.35 },
        { 22, "5 ms", 0.005 },
        { 22, "5 MS", 0.005 },
        { 22, " 250ms", 0.25 },
        { 22, "5", 5.0 }, // seconds unless "ms" is typed
        { 22, "1.2 s", 1.2 },
        { 43, "-6 dB", -6.0 },
        { 290, "1e3 Hz", 1000.0 },
        { 1, "abc", 0.0 },
    };
    for (const auto& c : cases)
    {
        auto pc = control (c.param);
        // getValueFromText returns the value unlimited: "5" reads 5 s here, while the typing test
        // shows attack 22 set to 2 s for the same text.
        EXPECT_NEAR (pc->dial.getValueFromText (c.typed), c.value, 1e-9) << "parameter " << c.param << ": " << c.typed;
    }
}

TEST_F (ParameterControlTest, TypingIntoTheBoxSetsTheLimitedValueInOneGesture)
{
    struct Case
    {
        int param;
        const char* typed;
        float expected;
    };
    // The range is applied when the value is set: "5" lands on 2.0 and "abc", read as 0, on 0.001
    // for attack 22.
    const Case cases[] { { 22, "5", 2.0f }, { 22, "abc", 0.001f }, { 22, "5 MS", 0.005f }, { 0, "35%", 0.35f } };
    for (const auto& c : cases)
    {
        // Starts from 0.4 when the default is 0.5 and from 0.5 otherwise, a value other than the
        // default.
        setParameter (c.param, tesk::specs[(size_t) c.param].defaultValue == 0.5f ? 0.4f : 0.5f);
        auto pc = control (c.param);
        pc->setBounds (0, 0, 80, 100);
        // Attached after the set-up change, so only what the typing does is counted.
        HostWatch watch (parameter (c.param));
        auto* box = textBoxOf (pc->dial);
        ASSERT_NE (box, nullptr);
        // Synchronous notification lets the box's change reach the parameter before the checks
        // run.
        box->setText (c.typed, juce::sendNotificationSync);
        EXPECT_NEAR (processor->parameterValues[(size_t) c.param]->load(), c.expected, 1e-5) << c.typed;
        EXPECT_EQ (watch.begins, 1) << c.typed;
        EXPECT_EQ (watch.ends, 1) << c.typed;
        // Every change the typing makes must fall inside its one gesture.
        EXPECT_EQ (watch.changes, watch.changesInsideGestures) << c.typed;
        // Puts the parameter back to its default for later tests on the shared processor.
        setParameter (c.param, tesk::specs[(size_t) c.param].defaultValue);
    }
}

TEST_F (ParameterControlTest, DoubleClickAndAltClickResetToTheDefaultInOneGestureEach)
{
    enum class Action { doubleClick, altClick };
    for (const auto action : { Action::doubleClick, Action::altClick })
    {
        // Far from the default of -12 dB, so the reset must make exactly one change.
        setParameter (43, -30.0f); // output, default -12
        auto pc = control (43);
        pc->setBounds (0, 0, 80, 100);
        HostWatch watch (parameter (43));
        const auto centre = pc->dial.getLocalBounds().getCentre().toFloat();

        if (action == Action::doubleClick)
        {
            // Click count 2 marks the event as a double click.
            pc->dial.mouseDoubleClick (mouseEvent (pc->dial, centre, leftButton, 2));
        }
        else
        {
            // The alt modifier comes with the left button; down and up together form the click.
            pc->dial.mouseDown (mouseEvent (pc->dial, centre, altLeft));
            pc->dial.mouseUp (mouseEvent (pc->dial, centre, altLeft));
        }

        EXPECT_FLOAT_EQ (processor->parameterValues[43]->load(), -12.0f);
        EXPECT_EQ (watch.begins, 1);
        EXPECT_EQ (watch.ends, 1);
        EXPECT_EQ (watch.changesInsideGestures, 1);
        EXPECT_EQ (watch.changes, 1);
    }
}

TEST_F (ParameterControlTest, HostChangesReachTheDial)
{
    auto pc = control (0);
    setParameter (0, 0.75f);
    // The host's change shows in the dial at once, in plain units; the next line sets scan back to
    // 0.
    EXPECT_DOUBLE_EQ (pc->dial.getValue(), 0.75);
    setParameter (0, 0.0f);
}

TEST_F (ParameterControlTest, HelpSentencesFollowTheirRules)
{
    // Shared by the delay and distortion enables, which differ only in the first words.
    const juce::String suffix = ". Delay/reverb bypass retains tails. Right-click for MIDI Learn and modulation-route edits.";
    const juce::String cutoff = "Cutoff in Hz, smoothed for automation and modulation. Key tracking follows each note.";
    const juce::String scan = "Moves through the wavetable's frames. Lower values select earlier shapes; higher values select later ones. A single-frame table stays the same.";
    struct Case
    {
        int param;
        juce::String help;
    };
    const Case cases[] {
        { 290, cutoff },
        { 297, cutoff },
        { 295, "Enable this per-voice filter. Bypass fades smoothly and leaves its settings intact." },
        { 303, "Distortion enable" + suffix },
        { 316, "Delay enable" + suffix },
        { 318, "Free delay time in seconds. Clock selections override this; synchronized time is capped at eight seconds." },
        { 0, scan },
        { 124, scan }, // F scan
        { 14, "Tunes this oscillator in semitones. Turn up for a higher pitch or down for a lower pitch; zero follows the played note." },
        { 33, "Sets how strongly this connection moves its destination. Zero has no effect; negative values reverse the movement." },
        { 74, "Sets how strongly this connection moves its destination. Zero has no effect; negative values reverse the movement." },
        { 22, "Shapes the sound's volume. Time to rise to the peak after a note starts. Turn up for a slower rise." },
        { 27, "Shapes modulation sent through assigned connections. Time to fall from the peak to the sustain level. Turn up for a slower fall." },
        { 87, "Shapes modulation sent through assigned connections. Level held while the note is held, before release. Turn up for a higher held level." },
        { 83, "Sets where the LFO starts in its cycle when restarted. Turn up to begin later in the shape." },
        { 200, "Sets how much of this step stays active. Turn up for a longer gate." },
        { 240, "Sets the chance that this step plays. Turn up for more frequent playback; 1 always plays." },
        { 281, "Bends this envelope segment's curve. Zero is linear; positive and negative values change how the movement is distributed over time." },
        { 45, "Sets LFO speed in Free Hz mode. Turn up for faster movement. When tempo sync is selected, Clock sets the speed instead." },
        { 150, "Uses the selected extra oscillator to modulate this oscillator's frequency. Turn up for a more complex tone; choose an enabled source to hear it." },
        { 283, "Sets where the modulation envelope loop begins. Turn up to start later in the envelope." },
        { 287, "Sets where the modulation envelope loop ends. Turn up to include more of the envelope before repeating." },
        // Switches, modes, sources, ties and the route filter-FX destinations have none.
        { 16, "" }, { 105, "" }, { 132, "" }, { 285, "" }, { 331, "" }, { 31, "" }, { 250, "" }, { 342, "" },
        { -1, "" }, { 343, "" },
    };
    // parameterHelp needs no control; numbers outside the table, -1 and 343, give empty text.
    for (const auto& c : cases)
        EXPECT_EQ (tesk::parameterHelp (c.param), c.help) << "parameter " << c.param;
}

TEST_F (ParameterControlTest, TooltipTitleAndIdsDescribeTheParameter)
{
    auto vertical = control (290);
    const auto help = "Filter 1 cutoff Hz: Cutoff in Hz, smoothed for automation and modulation. Key tracking follows each note.";
    // The tooltip is the title, ": ", the help, then a hint that names the drag direction of the
    // style.
    EXPECT_EQ (vertical->getTooltip(), juce::String (help) + " Drag vertically. Double-click to reset. Click the value to type.");
    EXPECT_EQ (vertical->dial.getTooltip(), vertical->getTooltip());
    EXPECT_EQ (vertical->dial.getTitle(), "Filter 1 cutoff Hz");
    EXPECT_EQ (vertical->dial.getDescription(), help);
    // The control and its dial both take the parameter's id as component ID.
    EXPECT_EQ (vertical->getComponentID(), "filter1Cutoff");
    EXPECT_EQ (vertical->dial.getComponentID(), "filter1Cutoff");

    auto horizontal = control (16, true); // a parameter without help
    // With empty help, two spaces follow the colon: the separator's space and the one that starts
    // the hint.
    EXPECT_EQ (horizontal->getTooltip(),
               juce::String (tesk::specs[16].name) + ":  Drag horizontally. Double-click to reset. Click the value to type.");
}

TEST_F (ParameterControlTest, LayoutLeavesRoomForTheCaption)
{
    struct Case
    {
        bool horizontal;
        juce::String label;
        juce::Rectangle<int> dial;
    };
    // Vertical 70 by 100: the caption takes the top 16 pixels. Horizontal 200 by 26: the caption
    // takes 58 pixels on the left, leaving 142; an empty label leaves the dial the whole width.
    const Case cases[] {
        { false, "Scan", { 0, 16, 70, 84 } },
        { true, "Scan", { 58, 0, 142, 26 } },
        { true, "", { 0, 0, 200, 26 } },
    };
    for (const auto& c : cases)
    {
        auto pc = control (0, c.horizontal, c.label);
        pc->setBounds (c.horizontal ? juce::Rectangle<int> (0, 0, 200, 26) : juce::Rectangle<int> (0, 0, 70, 100));
        EXPECT_EQ (pc->dial.getBounds(), c.dial) << c.horizontal << " '" << c.label << "'";
        EXPECT_EQ (pc->dial.getSliderStyle(), c.horizontal ? juce::Slider::LinearHorizontal : juce::Slider::RotaryVerticalDrag);
    }

    auto narrow = control (0, true);
    narrow->setBounds (0, 0, 40, 20);
    // The 40-pixel width is less than the 58-pixel caption, so the dial starts at the right edge
    // with width 0.
    EXPECT_EQ (narrow->dial.getBounds(), juce::Rectangle<int> (40, 0, 0, 20)) << "never a negative width";
}

TEST_F (ParameterControlTest, SecondaryClickOnTheCaptionOpensTheDialsMenu)
{
    auto pc = control (0, true);
    pc->setBounds (0, 0, 200, 26);
    int calls = 0;
    // With no onPopupClick set, a right click on the caption must do nothing.
    pc->mouseDown (mouseEvent (*pc, { 10.0f, 10.0f }, rightButton)); // no callback yet: nothing
    pc->dial.onPopupClick = [&] { ++calls; };
    pc->mouseDown (mouseEvent (*pc, { 10.0f, 10.0f }, leftButton));
    EXPECT_EQ (calls, 0);
    // The right button and ctrl with the left both count, the plain left click before them did
    // not, so calls reaches 2.
    pc->mouseDown (mouseEvent (*pc, { 10.0f, 10.0f }, rightButton));
    pc->mouseDown (mouseEvent (*pc, { 10.0f, 10.0f }, ctrlLeft));
    EXPECT_EQ (calls, 2);
}

TEST_F (ParameterControlTest, AppearanceChangeRemapsTheAccent)
{
    ui::setAppearance (0, 0, false);
    auto pc = control (0);
    EXPECT_EQ (pc->accent, ui::activePalette.accent2);
    EXPECT_EQ (pc->dial.findColour (juce::Slider::rotarySliderFillColourId), ui::activePalette.accent2);

    // The key from before the switch lets refreshComponentColours find the colours taken from the
    // old palette and move them to the new one.
    const auto oldKey = ui::appearanceKey();
    ui::setAppearance (1, 4, false);
    ui::refreshComponentColours (*pc, oldKey);
    EXPECT_EQ (pc->accent, ui::activePalette.accent2);
    EXPECT_EQ (pc->dial.findColour (juce::Slider::rotarySliderFillColourId), ui::activePalette.accent2);
    EXPECT_EQ (pc->dial.findColour (juce::Slider::trackColourId), ui::activePalette.accent2);
}
