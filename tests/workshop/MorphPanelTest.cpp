// The morph panel over a real processor's oscillator view: the range it offers, the morph it builds, the
// endpoint drawing, its position sweep and the LFO route Animate adds, all as a host would see them
// (parameter values and change gestures, in order).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "library/BuiltInShapes.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/HostWatch.h"
#include "ui/Look.h"
#include "ui/WaveViewTestSupport.h"
#include "workshop/MorphAnimation.h"
#include "workshop/MorphPanel.h"

namespace
{
using wavetest::frameOf;
using wavetest::taggedBank;
using wavetest::taggedFrame;

// Exact text shown after the bank was replaced outside the panel; a Build or Animate that meets
// such a change shows it instead of running, and later tests compare against it to tell an outside
// change from the panel's own.
const juce::String tableChanged = "Table changed: endpoints refreshed. Choose a range before building again.";
// Refusal shown when Animate finds no usable LFO or no usable Off slot; several different
// arrangements below must all end in this same text.
const juce::String nothingFree =
    "Animate needs an unused LFO and an unmapped Off modulation slot. Existing assignments are preserved.";
// Refusal shown when some route already drives the oscillator's scan with a non-zero depth; it
// wins over the nothing-free refusal even when the matrix is full.
const juce::String positionModulated =
    "Position already has active modulation. Adjust its existing Amount in the modulation matrix.";

/** Every host-visible parameter event in order: gesture starts and ends and value changes (in real units). */
class HostLog : private juce::AudioProcessorParameter::Listener
{
public:
    // One record per listener callback, kept in arrival order, so a test can check both which
    // parameters were written and how each write was wrapped in a gesture.
    struct Event
    {
        // Index in the processor's own parameter spec, found from the parameter ID, not the
        // position in getParameters().
        int param;
        char kind; // 'b' begin, 'v' value, 'e' end
        // Real-unit value for 'v' events, converted with the parameter's range (a route source
        // logs as 5.0, not normalised); always 0 for 'b' and 'e'.
        float value;
    };

    // Registers on every parameter at construction, so only events after this point are logged;
    // tests build the log after their setup writes so those stay out of it.
    explicit HostLog (TeskProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    // Each listener is removed before the log is destroyed, since the processor outlives it and
    // would otherwise call back into a dead object.
    ~HostLog() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    std::vector<Event> events;

    /** The parameters given values, in order, each required to sit alone inside its own gesture. */
    std::vector<std::pair<int, float>> singleGestureWrites() const
    {
        std::vector<std::pair<int, float>> writes;
        // Reads the log in fixed triples of begin, value, end; a value outside a gesture or two
        // values in one gesture shifts every later triple and fails from there on.
        for (size_t i = 0; i < events.size(); i += 3)
        {
            // A trailing partial triple fails the test and ends the scan rather than reading past
            // the end.
            EXPECT_TRUE (i + 2 < events.size());
            if (i + 2 >= events.size())
                break;
            const auto &b = events[i], &v = events[i + 1], &e = events[i + 2];
            EXPECT_TRUE (b.kind == 'b' && v.kind == 'v' && e.kind == 'e' && b.param == v.param && v.param == e.param)
                << "event " << i << " of parameter " << b.param;
            // The value is recorded even when its triple failed the check, so callers comparing
            // counts still see one entry per triple.
            writes.emplace_back (v.param, v.value);
        }
        return writes;
    }

private:
    // Reaches the parameter's ID and range; both spec lookup and value conversion go through this
    // cast.
    juce::RangedAudioParameter* ranged (int index) const
    {
        return dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
    }
    int specIndex (int index) const { return tesk::paramIndex (ranged (index)->paramID.toRawUTF8()); }

    // Value changes arrive normalised; converting here lets expected values be written in the
    // units a sound uses.
    void parameterValueChanged (int index, float normalised) override
    {
        events.push_back ({ specIndex (index), 'v', ranged (index)->convertFrom0to1 (normalised) });
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        events.push_back ({ specIndex (index), starting ? 'b' : 'e', 0.0f });
    }

    // Held by reference: the processor must outlive the log, which every test here satisfies by
    // making the log a local.
    TeskProcessor& processor;
};

// Fixture that owns the panel under test and adds helpers for opening it over a published bank,
// arranging the modulation matrix and measuring painted text.
struct MorphPanelTest : wavetest::ViewFixture
{
    std::unique_ptr<MorphPanel> panel;
    // Counts calls to the panel's onClose, which Done and Escape both trigger.
    int closes = 0;

    // The bank is published before the view is made so the view sees it, and the frame is selected
    // before the panel is built because the panel takes its initial range from that selection:
    // selecting 3 of 8 gives range 3 to 4.
    MorphPanel& open (int kind, int frames, int selected)
    {
        processor->publishBank (kind, taggedBank (frames));
        auto& view = makeView (kind);
        view.selectFrame (selected);
        panel = std::make_unique<MorphPanel> (view);
        panel->onClose = [this] { ++closes; };
        // The same size as the image in ink(), so the pixel areas used by the tests line up with
        // the panel's layout.
        panel->setBounds (0, 0, 1380, 940);
        host.addAndMakeVisible (*panel);
        return *panel;
    }

    // The panel goes first because it refers to a view that the fixture base owns.
    ~MorphPanelTest() override { panel.reset(); }

    juce::String message() const { return panel->messageLabel.getText(); }

    // Synchronous notification runs the box's change handler before this returns, so a test can
    // check its effects on the next line.
    static void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }

    /** Route slot j's source, set as a sound would have it (the default sound feeds slots 1 and 2). */
    void setRoute (int slot, float source, float destination, float depth)
    {
        // Element 0 is the slot's source, 1 its destination and 2 its depth; the Animate tests
        // below also read elements 3 to 6.
        const auto p = morph::slotParameters (slot);
        setParameter (p[0], source);
        setParameter (p[1], destination);
        setParameter (p[2], depth);
    }

    /** Every route slot Off, so a case starts from a known matrix. */
    void clearRoutes()
    {
        // Twelve slots, zero-based here, with source 0 meaning Off.
        for (int j = 0; j < 12; ++j)
            setRoute (j, 0.0f, 0.0f, 0.0f);
    }

    /** Paints only the panel's own layer (no children) and counts text-coloured pixels in an area. */
    int ink (juce::Rectangle<int> area)
    {
        // A transparent image matching the panel's bounds, so anything counted was painted by the
        // panel.
        juce::Image image (juce::Image::ARGB, 1380, 940, true);
        {
            // The Graphics context is scoped so its drawing is finished before the pixels are
            // read.
            juce::Graphics g (image);
            // Calling paint directly skips the child components, so labels and boxes add no ink
            // and only text the panel paints itself, such as the room warning, is counted.
            panel->paint (g);
        }
        return tesk::test::PixelReader (image).countNear (area, ui::activePalette.text, 60);
    }
};

//======================================================================================================
// Range, room and build

TEST_F (MorphPanelTest, AOneFrameTableOffersNothingToSweep)
{
    auto& p = open (0, 1, 0);
    EXPECT_EQ (p.startIndex, 0);
    EXPECT_EQ (p.endIndex, 0);
    EXPECT_EQ (p.startFrameBox.getNumItems(), 1);
    EXPECT_EQ (p.startFrameBox.getText(), "Frame 1");
    // Even with the scan at its maximum the slider stays at 0, because a one-frame range has
    // nothing to sweep.
    setParameter (0, 1.0f);
    p.refresh();
    EXPECT_EQ (p.positionSlider.getValue(), 0.0);

    // Logging starts after the scan write, so the empty log shows that the refused Animate wrote
    // nothing.
    HostLog log (*processor);
    p.animateButton.onClick();
    EXPECT_EQ (message(), "Build at least two endpoint frames first.");
    EXPECT_TRUE (log.events.empty());
}

TEST_F (MorphPanelTest, RoomDecidesWhetherABuildMayRun)
{
    // Sixteen frames is the maximum the warning names; selecting frame 0 gives the neighbouring
    // range 0 to 1.
    auto& p = open (0, 16, 0);
    ASSERT_EQ (p.startIndex, 0);
    ASSERT_EQ (p.endIndex, 1);
    // Neighbouring endpoints of a full table: no room, the count stays as chosen and the warning shows.
    EXPECT_EQ (p.countBox.getSelectedId(), 3);
    EXPECT_FALSE (p.buildButton.isEnabled());
    EXPECT_GT (ink ({ 254, 676, 870, 22 }), 50);
    // Compares the bank pointer, so a build that republished even identical contents would fail.
    const auto before = processor->currentBank (0);
    p.buildMorph();
    EXPECT_EQ (processor->currentBank (0), before);
    EXPECT_EQ (message(), "Not enough room: select a wider frame range or fewer intermediate frames (maximum 16 total).");

    // Three frames in the range make room for one in-between.
    choose (p.endFrameBox, 3);
    EXPECT_EQ (p.countBox.getSelectedId(), 1);
    EXPECT_TRUE (p.buildButton.isEnabled());
    EXPECT_EQ (ink ({ 254, 676, 870, 22 }), 0);
    p.buildButton.onClick();
    EXPECT_EQ (processor->currentBank (0)->frames, 16);

    // A count chosen beyond the room disables Build again, at once.
    choose (p.countBox, 2);
    EXPECT_FALSE (p.buildButton.isEnabled());
}

TEST_F (MorphPanelTest, FrameBoxesKeepTheRangeInOrderAndReReadTheEndpoints)
{
    auto& p = open (0, 8, 3);
    EXPECT_EQ (p.startIndex, 3);
    EXPECT_EQ (p.endIndex, 4);
    // The start endpoint is read from the selected frame of the bank.
    EXPECT_EQ (p.startWave.samples[256], taggedFrame (3)[256]);

    // Id 7 is frame 6; with the end at 4 the end moves up to keep start no later than end.
    choose (p.startFrameBox, 7); // past the end: the end follows
    EXPECT_EQ (p.startIndex, 6);
    EXPECT_EQ (p.endIndex, 6);
    EXPECT_EQ (p.endFrameBox.getSelectedId(), 7);

    // Loading a shape into an endpoint marks the draft as changed.
    p.endWave.loadShape (2);
    EXPECT_TRUE (p.draftChanged);
    // Id 2 is frame 1, before the start at 6, so the start moves down; a range change reloads both
    // endpoints from the bank and drops the drawn draft.
    choose (p.endFrameBox, 2); // before the start: the start follows, the draft is dropped
    EXPECT_EQ (p.startIndex, 1);
    EXPECT_EQ (p.endIndex, 1);
    EXPECT_EQ (p.startFrameBox.getSelectedId(), 2);
    EXPECT_FALSE (p.draftChanged);
    EXPECT_EQ (p.endWave.samples[256], taggedFrame (1)[256]);
}

TEST_F (MorphPanelTest, ABuildReplacesOnlyTheRangeAndTheSliderSweepsTheNewRange)
{
    auto& p = open (0, 8, 1);
    ASSERT_EQ (p.startIndex, 1);
    ASSERT_EQ (p.endIndex, 2);
    p.startWave.loadShape (3);
    p.endWave.loadShape (2);
    choose (p.styleBox, 1);
    // The asterisk marks endpoints that differ from what was last built.
    EXPECT_EQ (p.buildButton.getButtonText(), "Build morph *");
    p.buildButton.onClick();

    const auto bank = processor->currentBank (0);
    // Range 1 to 2 has no interior, so the three in-betweens of the default count are added: 8 + 3
    // = 11 frames, and the range becomes 1 to 5.
    ASSERT_EQ (bank->frames, 11);
    EXPECT_EQ (p.startIndex, 1);
    EXPECT_EQ (p.endIndex, 5);
    EXPECT_EQ (p.startFrameBox.getNumItems(), 11);
    EXPECT_EQ (p.endFrameBox.getSelectedId(), 6);
    EXPECT_EQ (p.buildButton.getButtonText(), "Build morph");
    EXPECT_FALSE (p.draftChanged);
    EXPECT_EQ (frameOf (*bank, 0), taggedFrame (0));
    EXPECT_EQ (frameOf (*bank, 1), p.startWave.samples);
    // Frame 3, the middle of the three in-betweens, is the 0.5 point of the morph between the
    // built endpoints.
    EXPECT_EQ (frameOf (*bank, 3), tesk::morphFrame (p.startWave.samples, p.endWave.samples, 0.5f, 0, false));
    EXPECT_EQ (frameOf (*bank, 5), p.endWave.samples);
    // The old frames 3 to 7 follow, shifted up by the three added frames.
    for (int f = 6; f < 11; ++f)
        EXPECT_EQ (frameOf (*bank, f), taggedFrame (f - 3)) << f;

    struct Sweep
    {
        double percent;
        float scan;
    };
    // Percent maps to scan = (start + percent / 100 * (end - start)) / (frames - 1): 0 gives 1/10,
    // 50 gives 3/10, 100 gives 5/10.
    for (const auto s : { Sweep { 0.0, 0.1f }, Sweep { 50.0, 0.3f }, Sweep { 100.0, 0.5f } })
    {
        p.positionSlider.setValue (s.percent, juce::sendNotificationSync);
        EXPECT_NEAR (value (0), s.scan, 1e-6f) << s.percent;
    }
    // The slider follows the scan moved elsewhere, clamped to the range.
    for (const auto s : { Sweep { 25.0, 0.2f }, Sweep { 100.0, 0.9f }, Sweep { 0.0, 0.0f } })
    {
        setParameter (0, s.scan);
        // The slider is compared only after refresh, which reads the scan back from the processor.
        p.refresh();
        EXPECT_NEAR (p.positionSlider.getValue(), s.percent, 0.01) << s.scan;
    }
}

TEST_F (MorphPanelTest, AnOutsideChangeRefreshesTheEndpointsAndRefusesTheAction)
{
    auto& p = open (0, 8, 2);
    p.startWave.loadShape (3);
    // Replaces the bank without going through the panel, so the panel's copy no longer matches the
    // processor's.
    processor->publishBank (0, taggedBank (5)); // a preset load, say

    HostLog log (*processor);
    // The click finds the mismatch, reloads the range and endpoints from the new five-frame bank
    // and shows the table-changed text instead of building.
    p.buildButton.onClick();
    EXPECT_EQ (message(), tableChanged);
    EXPECT_EQ (processor->currentBank (0)->frames, 5); // the build did not run
    EXPECT_EQ (p.startFrameBox.getNumItems(), 5);
    EXPECT_FALSE (p.draftChanged);
    EXPECT_EQ (p.startWave.samples, taggedFrame (p.startIndex));
    EXPECT_TRUE (log.events.empty());
}

//======================================================================================================
// Endpoint drawing

TEST_F (MorphPanelTest, AStrokeFillsSkippedSamplesAndItsReleaseCanonicalises)
{
    auto& p = open (0, 4, 0);
    auto& w = p.startWave; // 410 x 185: drawing area x 10-400, y 10-175, middle 92.5
    w.samples.fill (0.9f);
    // Maps a sample index and value to a point in the view: x = 10 + index * 390 / 1023 and y =
    // 92.5 - v * 0.48 * 165, so index 30 at value 0 is about (21.4, 92.5).
    const auto at = [] (int index, float v)
    { return juce::Point<float> (10.0f + index * 390.0f / 1023.0f, 92.5f - v * 0.48f * 165.0f); };

    // A press at sample 10 and a single drag to sample 30 must fill the samples between in a
    // straight line, so sample 20 becomes -0.5.
    w.mouseDown (tesk::test::mouseEvent (w, at (10, -1.0f), tesk::test::leftButton));
    w.mouseDrag (tesk::test::mouseEvent (w, at (30, 0.0f), tesk::test::leftButton));
    for (int i = 10; i <= 30; ++i)
        EXPECT_NEAR (w.samples[(size_t) i], -1.0f + (i - 10) / 20.0f, 1e-4f) << i;
    // Samples just outside the stroke keep the filled value.
    EXPECT_EQ (w.samples[9], 0.9f);
    EXPECT_EQ (w.samples[31], 0.9f);
    // During the drag the draft is not yet marked changed; that happens on release.
    EXPECT_FALSE (p.draftChanged);

    const auto drawn = w.samples;
    // Release shifts and scales the whole wave so its mean is 0 and its peak magnitude is 1.
    w.mouseUp (tesk::test::mouseEvent (w, at (30, 0.0f), tesk::test::leftButton));
    double mean = 0.0, peak = 0.0;
    for (float s : w.samples)
    {
        mean += s / 1024.0;
        peak = std::max (peak, (double) std::abs (s));
    }
    EXPECT_NEAR (mean, 0.0, 1e-6);
    EXPECT_NEAR (peak, 1.0, 1e-6);
    // The shape is kept: the samples are the drawing shifted and scaled as a whole.
    const float scale = (w.samples[0] - w.samples[10]) / (drawn[0] - drawn[10]);
    EXPECT_NEAR (w.samples[20] - w.samples[0], scale * (drawn[20] - drawn[0]), 1e-5f);
    EXPECT_TRUE (p.draftChanged);
    EXPECT_EQ (p.buildButton.getButtonText(), "Build morph *");

    // The right button draws nothing.
    const auto kept = w.samples;
    // A right-button press and release in the middle of the wave must leave every sample
    // unchanged.
    w.mouseDown (tesk::test::mouseEvent (w, at (500, 1.0f), tesk::test::rightButton));
    w.mouseUp (tesk::test::mouseEvent (w, at (500, 1.0f), tesk::test::rightButton));
    EXPECT_EQ (w.samples, kept);
}

TEST_F (MorphPanelTest, LoadedShapesAreCanonicalAndTheBoxClearsItself)
{
    auto& p = open (0, 4, 0);
    // Box ids are shape index plus one; the box returns to nothing selected, so the same shape can
    // be chosen again.
    choose (p.endShapeBox, 4); // "Square": already zero-mean with peak 1
    EXPECT_EQ (p.endShapeBox.getSelectedId(), 0);
    EXPECT_EQ (p.endShapeBox.getTextWhenNothingSelected(), "Load shape...");
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (p.endWave.samples[(size_t) i], tesk::waveShapes (3, i / 1024.0)) << i;
    EXPECT_EQ (message(), "Endpoint draft changed. Click Build morph to hear it; Done discards unbuilt edits.");

    const auto kept = p.startWave.samples;
    // Neither of these indices changes the samples.
    p.startWave.loadShape (10);
    p.startWave.loadShape (-1);
    EXPECT_EQ (p.startWave.samples, kept);
}

//======================================================================================================
// Morph Position

TEST_F (MorphPanelTest, ADragOrATypedPositionIsOneHostGesture)
{
    // Eight frames with frame 2 selected, so the slider sweeps the scan between 2/7 and 3/7.
    auto& p = open (0, 8, 2); // range 2-3
    tesk::test::HostWatch watch (parameter (0));
    auto& s = p.positionSlider;
    // Builds a left-button event at x, with the press at x = 40 given as the drag's origin.
    const auto event = [&] (float x, bool dragged)
    { return tesk::test::mouseEvent (s, { x, 16.0f }, tesk::test::leftButton, 1, dragged, juce::Point<float> (40.0f, 16.0f)); };
    s.mouseDown (event (40.0f, false));
    for (float x = 60.0f; x <= 400.0f; x += 20.0f)
        s.mouseDrag (event (x, true));
    s.mouseUp (event (400.0f, true));

    EXPECT_EQ (watch.begins, 1);
    EXPECT_EQ (watch.ends, 1);
    EXPECT_GT (watch.changes, 5);
    EXPECT_EQ (watch.changesInsideGestures, watch.changes);
    // The scan written is (2 + percent / 100) / 7 for the slider's final value.
    EXPECT_NEAR (value (0), (2.0 + s.getValue() / 100.0) / 7.0, 1e-5);

    // A value typed into the box.
    juce::Label* box = nullptr;
    // The slider's text box is found as its Label child; the last Label found is used.
    for (auto* child : s.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    // Typed 25 gives (2 + 0.25) / 7 and adds exactly one more gesture.
    box->setText ("25", juce::sendNotificationSync);
    EXPECT_EQ (watch.begins, 2);
    EXPECT_EQ (watch.ends, 2);
    EXPECT_NEAR (value (0), 2.25f / 7.0f, 1e-5f);
}

//======================================================================================================
// Animate

TEST_F (MorphPanelTest, AnimateWritesTheRouteValueByValueForEachOscillator)
{
    struct Case
    {
        int kind;
        int abDestination; // -1: left as it was
        int cfDestination;
    };
    // Oscillator kinds 0, 1, 2 and 5, each with the destination values its route is expected to
    // receive.
    for (const auto c : { Case { 0, 0, 0 }, Case { 1, 6, 0 }, Case { 2, -1, 1 }, Case { 5, -1, 25 } })
    {
        SCOPED_TRACE (c.kind);
        // Panel, views and processor are torn down in that order, each referring to the next.
        panel.reset();
        views.clear();
        processor = std::make_unique<TeskProcessor>();
        auto& p = open (c.kind, 8, 2); // range 2-3: a two-frame range
        // The default sound: LFO 1 feeds slot 1 (to A's scan, at depth 0, so no active modulation), slot 2 feeds from
        // source 2; slot 3 is the first Off slot.
        setParameter (morph::slotParameters (2)[1], 3.0f); // stale destination in the free slot
        setParameter (tesk::slotMute (3), 1.0f);
        setParameter (tesk::slotFxDestination (3), 4.0f);
        const float abBefore = value (morph::slotParameters (2)[1]);

        HostLog log (*processor);
        p.animateButton.onClick();
        // The first parameter of the oscillator kind is its scan, which the route must target.
        const int scan = tesk::oscillatorFirstParams[(size_t) c.kind];
        const auto slot = morph::slotParameters (2);
        // After four fixed writes, the scan moves to 2.5/7, the centre of range 2 to 3; the slot's
        // depth is then zeroed before its other fields change, so its existing source never drives
        // a half-written route.
        std::vector<std::pair<int, float>> expected {
            { 44, 0.25f }, { 47, 0.0f }, { 80, 0.0f }, { 83, 0.0f },
            { scan, 2.5f / 7.0f },
            { slot[2], 0.0f }, { slot[5], 0.0f }, { slot[4], 0.0f }, { slot[6], 0.0f }, { slot[3], (float) c.cfDestination },
        };
        // Only some kinds write this destination; the others leave it as it was.
        if (c.abDestination >= 0)
            expected.push_back ({ slot[1], (float) c.abDestination });
        // The depth is then set to 0.5/7, half the range's width in scan units, and the source is
        // written last.
        expected.push_back ({ slot[2], 0.5f / 7.0f });
        expected.push_back ({ slot[0], 5.0f });

        const auto writes = log.singleGestureWrites();
        ASSERT_EQ (writes.size(), expected.size());
        for (size_t i = 0; i < writes.size(); ++i)
        {
            EXPECT_EQ (writes[i].first, expected[i].first) << "write " << i;
            EXPECT_NEAR (writes[i].second, expected[i].second, 1e-5f) << "write " << i;
        }
        if (c.abDestination < 0)
            EXPECT_EQ (value (slot[1]), abBefore);

        // The route plays the oscillator's own scan, from the sine drawing of LFO 2.
        std::array<float, tesk::numParams> values;
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = value ((int) i);
        EXPECT_EQ (tesk::routeTarget (values, 3), scan);
        // LFO 2's shape must be one sine cycle over 32 points.
        const auto shape = processor->currentShape (1);
        ASSERT_NE (shape, nullptr);
        for (int i = 0; i < 32; ++i)
            EXPECT_NEAR ((*shape)[(size_t) i], std::sin (2.0 * juce::MathConstants<double>::pi * i / 32.0), 1e-6) << i;

        EXPECT_EQ (message(), "Animating with LFO 2 at 0.25 Hz, route 3. Hold a note. Stop added route disables it.");
        EXPECT_EQ (p.addedSlot, 2);
        EXPECT_TRUE (p.stopButton.isEnabled());
    }
}

TEST_F (MorphPanelTest, AnimateLeavesTheSoundsOwnAssignmentsAlone)
{
    struct Case
    {
        const char* name;
        std::function<void (MorphPanelTest&)> arrange;
        juce::String message; // empty: animates
        int lfo, slot;
    };
    // Makes a case that MIDI-maps one LFO's rate, which makes that LFO unusable for Animate.
    const auto mapLfoRate = [] (int lfo) { return [lfo] (MorphPanelTest& t) { t.processor->assignMidi (tesk::rateParams[(size_t) lfo], 20 + lfo, 1); }; };
    // Each case sets up the matrix and expects either the zero-based LFO and slot Animate picks or
    // a refusal; a depth-0 route to the scan does not block it, while any active one does, even
    // behind a full matrix.
    const Case cases[] {
        { "nothing in use", [] (MorphPanelTest&) {}, {}, 0, 0 },
        { "LFO 1 feeds a route", [] (MorphPanelTest& t) { t.setRoute (0, 1, 3, 0.5f); }, {}, 1, 1 },
        { "a route to LFO 1's rate", [] (MorphPanelTest& t) { t.setRoute (0, 2, 21, 0.5f); }, {}, 1, 1 },
        { "LFO 1's rate is MIDI-mapped", mapLfoRate (0), {}, 1, 0 },
        { "LFO 1's playback is MIDI-mapped", [] (MorphPanelTest& t) { t.processor->assignMidi (79, 5, 2); }, {}, 1, 0 },
        { "LFO 1 plays its contour", [] (MorphPanelTest& t) { t.enableBreakpoints (0, true); }, {}, 1, 0 },
        { "slot 1's mute is MIDI-mapped", [] (MorphPanelTest& t) { t.processor->assignMidi (tesk::slotMute (1), 7, 1); }, {}, 0, 1 },
        { "an inactive route to the scan", [] (MorphPanelTest& t) { t.setRoute (4, 6, 0, 0.0f); }, {}, 0, 0 },
        { "every LFO in use",
          [] (MorphPanelTest& t) { t.setRoute (0, 1, 3, 0.5f); t.setRoute (1, 5, 3, 0.5f); t.setRoute (2, 6, 3, 0.5f); },
          nothingFree, -1, -1 },
        { "every other LFO mapped",
          [mapLfoRate] (MorphPanelTest& t) { t.enableBreakpoints (0, true); mapLfoRate (1) (t); mapLfoRate (2) (t); },
          nothingFree, -1, -1 },
        { "every slot holds a route",
          [] (MorphPanelTest& t) { for (int j = 0; j < 12; ++j) t.setRoute (j, 2, 3, 0.1f); }, nothingFree, -1, -1 },
        { "the only Off slot is MIDI-mapped",
          [] (MorphPanelTest& t)
          {
              // Routes fill slots 0 to 10, leaving the twelfth slot, one-based 12, as the only Off
              // slot, and then its FX destination is MIDI-mapped.
              for (int j = 0; j < 11; ++j)
                  t.setRoute (j, 2, 3, 0.1f);
              t.processor->assignMidi (tesk::slotFxDestination (12), 9, 1);
          },
          nothingFree, -1, -1 },
        { "an active route to the scan", [] (MorphPanelTest& t) { t.setRoute (7, 2, 0, -0.2f); }, positionModulated, -1, -1 },
        { "an active route to the scan behind a full matrix",
          [] (MorphPanelTest& t) { for (int j = 0; j < 12; ++j) t.setRoute (j, 1, j == 11 ? 0 : 3, 0.1f); },
          positionModulated, -1, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        panel.reset();
        views.clear();
        processor = std::make_unique<TeskProcessor>();
        auto& p = open (0, 4, 0);
        // Clearing removes the default sound's routes, so the chosen LFO and slot depend only on
        // the case's arrangement.
        clearRoutes();
        c.arrange (*this);
        // A snapshot of LFO 1's contour, which Animate must leave alone whether or not it runs.
        const auto contour = processor->readBreakpoints (0);

        HostLog log (*processor);
        p.animateMorph();
        if (c.message.isNotEmpty())
        {
            EXPECT_EQ (message(), c.message);
            EXPECT_TRUE (log.events.empty());
            EXPECT_EQ (p.addedSlot, -1);
        }
        else
        {
            EXPECT_EQ (p.addedSlot, c.slot);
            EXPECT_EQ (p.addedSource, morph::lfoSources[(size_t) c.lfo]);
            // The slot's source parameter holds the chosen LFO's source value.
            EXPECT_EQ (value (tesk::slotParams[(size_t) c.slot]), (float) morph::lfoSources[(size_t) c.lfo]);
        }
        const auto after = processor->readBreakpoints (0);
        EXPECT_EQ (after.enabled, contour.enabled);
        EXPECT_EQ (after.points[1].y, contour.points[1].y);
    }
}

TEST_F (MorphPanelTest, AnUnbuiltDraftIsNotAnimated)
{
    auto& p = open (0, 4, 0);
    // Changing the count leaves settings not yet built, and Animate must refuse without writing
    // any parameter.
    choose (p.countBox, 2);
    HostLog log (*processor);
    p.animateMorph();
    EXPECT_EQ (message(), "Build your endpoint drafts first, then Animate.");
    EXPECT_TRUE (log.events.empty());
}

TEST_F (MorphPanelTest, TheAddedRouteIsForgottenOnceChangedAndStopWritesOnlyItsSource)
{
    auto& p = open (0, 4, 0);
    // Over the default sound Animate adds its route in slot 2.
    p.animateMorph();
    ASSERT_EQ (p.addedSlot, 2);
    const int source = tesk::slotParams[2];

    {
        HostLog log (*processor);
        // Stop writes one gesture, setting only slot 2's source to Off; destination, depth and the
        // LFO keep their values.
        p.stopButton.onClick();
        const auto writes = log.singleGestureWrites();
        ASSERT_EQ (writes.size(), 1u);
        EXPECT_EQ (writes[0], std::make_pair (source, 0.0f));
        EXPECT_EQ (message(), "Added animation route disabled. Other routes and LFO settings retained.");
        EXPECT_FALSE (p.stopButton.isEnabled());
    }

    struct Change
    {
        const char* name;
        int param;
        float value;
    };
    // Three edits made outside the panel to the added slot: its source, its ext destination and
    // its FX destination.
    for (const auto c : { Change { "another source", source, 2.0f },
                          Change { "another target", tesk::slotExtDestination (3), 9.0f },
                          Change { "a filter-FX target", tesk::slotFxDestination (3), 2.0f } })
    {
        SCOPED_TRACE (c.name);
        // Each pass animates again; the cleanup at the end of the loop returns slot 2 to Off so
        // Animate can reuse it.
        p.animateMorph();
        ASSERT_EQ (p.addedSlot, 2) << message();
        ASSERT_TRUE (p.stopButton.isEnabled());
        setParameter (c.param, c.value); // in the main editor
        p.refresh();
        EXPECT_EQ (p.addedSlot, -1);
        EXPECT_FALSE (p.stopButton.isEnabled());

        // Stop now touches nothing: the slot is someone else's.
        HostLog log (*processor);
        // Once the panel has forgotten the slot, Stop must not write to it.
        p.stopAddedRoute();
        EXPECT_TRUE (log.events.empty());
        setRoute (2, 0.0f, 0.0f, 0.0f);
        setParameter (tesk::slotExtDestination (3), 0.0f);
        setParameter (tesk::slotFxDestination (3), 0.0f);
    }
}

TEST_F (MorphPanelTest, ItsOwnUndoAndRedoKeepTheAddedRouteWithoutReportingAnOutsideChange)
{
    auto& p = open (0, 4, 0);
    p.startWave.loadShape (3);
    p.buildButton.onClick();
    // Range 0 to 1 has no interior, so three in-betweens grow the bank from 4 to 7 frames.
    ASSERT_EQ (processor->currentBank (0)->frames, 7);
    p.animateMorph();
    ASSERT_EQ (p.addedSlot, 2);

    struct Step
    {
        const char* name;
        std::function<void()> run;
        int frames;
    };
    // Steps run in order and build on each other; each expects the frame count left after it, and
    // Redo with nothing to redo leaves 7.
    const Step steps[] {
        { "Undo button", [&] { p.undoButton.onClick(); }, 4 },
        { "Ctrl+Y", [&] { EXPECT_TRUE (p.keyPressed ({ 'Y', juce::ModifierKeys::ctrlModifier, 0 })); }, 7 },
        { "Ctrl+Z", [&] { EXPECT_TRUE (p.keyPressed ({ 'Z', juce::ModifierKeys::ctrlModifier, 0 })); }, 4 },
        { "Ctrl+Shift+Z",
          [&] { EXPECT_TRUE (p.keyPressed ({ 'Z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0 })); }, 7 },
        { "Redo button with nothing to redo", [&] { p.redoButton.onClick(); }, 7 },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        s.run();
        EXPECT_EQ (processor->currentBank (0)->frames, s.frames);
        // The panel's bank pointer follows the processor's after its own undo and redo, which is
        // why refresh does not report an outside change.
        EXPECT_EQ (p.bank, processor->currentBank (0));
        EXPECT_EQ (p.startFrameBox.getNumItems(), s.frames);
        p.refresh();
        EXPECT_NE (message(), tableChanged);
        EXPECT_EQ (p.addedSlot, 2);
        EXPECT_TRUE (p.stopButton.isEnabled());
    }
    // Ctrl+X is not handled, while Escape is and closes the panel like Done, bringing the close
    // count to 2.
    EXPECT_FALSE (p.keyPressed ({ 'X', juce::ModifierKeys::ctrlModifier, 0 }));
    EXPECT_TRUE (p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    p.doneButton.onClick();
    EXPECT_EQ (closes, 2);

    // A change made elsewhere still counts as one, and forgets the route.
    processor->publishBank (0, taggedBank (3));
    p.refresh();
    EXPECT_EQ (message(), tableChanged);
    EXPECT_EQ (p.addedSlot, -1);
}

//======================================================================================================
// Look

// The whole canvas at 100 % and 70 % in a dark and a light theme. Set VINTREL_PICTURES to a folder to also get
// the pictures as PNGs.
TEST_F (MorphPanelTest, PicturesOfTheWholeCanvas)
{
    ui::Look look;
    host.setLookAndFeel (&look);
    auto& p = open (2, 16, 0);
    p.startWave.loadShape (2);
    p.endWave.loadShape (6);
    // Null when the variable is unset, in which case no PNGs are written.
    const char* folder = std::getenv ("VINTREL_PICTURES");
    for (int theme : { 1, 0 })
    {
        ui::setAppearance (theme, 0, false);
        look.refreshColours();
        // Sends the look-and-feel change so the children pick up the refreshed colours.
        host.sendLookAndFeelChange(); // as the editor does on an appearance change
        for (float scale : { 1.0f, 0.7f })
        {
            const auto image = tesk::test::paintComponent (p, scale);
            tesk::test::PixelReader pixels (image);
            // The corner shows the panel's translucent black backdrop at 70 % alpha.
            EXPECT_TRUE (tesk::test::closeTo (pixels.at (20, 20), juce::Colours::black.withAlpha (0.7f), 3));
            // A point inside the card, scaled with the image, must show the palette's surface
            // colour.
            const auto inCard = juce::Point<float> (240.0f, 770.0f) * scale;
            EXPECT_TRUE (tesk::test::closeTo (pixels.at ((int) inCard.x, (int) inCard.y), ui::activePalette.surface, 6));
            // Child bounds are compared unscaled, so every control must sit inside the card
            // rectangle.
            for (auto* child : p.getChildren())
                EXPECT_TRUE (juce::Rectangle<int> (230, 160, 920, 620).contains (child->getBounds())) << child->getComponentID();
            if (folder != nullptr)
                tesk::test::savePng (image, juce::File (folder).getChildFile (
                                                "morph-panel-theme" + juce::String (theme) + "-"
                                                + juce::String (juce::roundToInt (scale * 100)) + ".png"));
        }
        // The message is as legible as the painted texts in every theme.
        EXPECT_GT (tesk::test::PixelReader (tesk::test::paintComponent (p))
                       .countNear ({ 254, 632, 872, 40 }, ui::activePalette.text, 60), 50);
    }
    // The panel is released first because it still draws with the host's look.
    panel.reset();
    host.setLookAndFeel (nullptr);
}
} // namespace
