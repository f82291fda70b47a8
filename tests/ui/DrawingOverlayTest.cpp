// The drawing overlay over a real processor's wave view: which controls it offers for the table as it is, what
// each control and key does to the view, how it follows changes made elsewhere, and how it looks.

#include <gtest/gtest.h>

#include "HostWatch.h"
#include "WaveViewTestSupport.h"
#include "library/BuiltInShapes.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/DrawingOverlay.h"
#include "ui/Fonts.h"
#include "ui/Look.h"

namespace
{
using wavetest::taggedBank;

// Fixture for one overlay at a time over a view built by the ViewFixture base; tests press the
// overlay's controls directly and count its close callbacks in closes.
struct DrawingOverlayTest : wavetest::ViewFixture
{
    std::unique_ptr<DrawingOverlay> overlay;
    int closes = 0;

    // Wraps a fresh view of the given kind in a new overlay over 1380 x 940 inside host; kind 0 is
    // oscillator A, 1 oscillator B, and the negative kinds are motion sources.
    DrawingOverlay& open (int kind)
    {
        auto& view = makeView (kind);
        overlay = std::make_unique<DrawingOverlay> (view);
        overlay->onClose = [this] { ++closes; };
        overlay->setBounds (0, 0, 1380, 940);
        host.addAndMakeVisible (*overlay);
        return *overlay;
    }

    /** An oscillator A overlay over a tagged table with one frame selected. */
    DrawingOverlay& openOver (int frames, int selected)
    {
        // Publishing first means the view is created over the tagged table rather than whatever
        // the processor held before.
        processor->publishBank (0, taggedBank (frames));
        auto& o = open (0);
        o.waveView.selectFrame (selected);
        // Brings the overlay's controls in line with the new selection at once, so the enabled
        // states checked next reflect it.
        o.refresh();
        return o;
    }

    ~DrawingOverlayTest() override
    {
        // The owner takes the view back before the overlay goes, as the editor does.
        if (overlay != nullptr)
            host.addAndMakeVisible (overlay->waveView);
        overlay.reset();
    }
};

// The cases show a 16-frame ceiling: add and duplicate go dark at 16 frames and delete at one.
// Thirteen frames take three blends but not four. A morph from the last of eight frames is
// refused, while one from frame 6 is allowed.
TEST_F (DrawingOverlayTest, FrameLimitsEnableOnlyTheEditsTheViewWouldAccept)
{
    struct Case
    {
        const char* name;
        int frames, selected, count;
        bool add, remove, morph;
    };
    const Case cases[] {
        { "sixteen frames", 16, 0, 1, false, true, false },
        { "one frame", 1, 0, 1, true, false, false },
        { "thirteen frames, three blends", 13, 0, 3, true, true, true },
        { "thirteen frames, four blends", 13, 0, 4, true, true, false },
        { "last frame, one blend", 8, 7, 1, true, true, false },
        { "next to last frame", 8, 6, 1, true, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& o = openOver (c.frames, c.selected);
        o.morphCount.setSelectedId (c.count, juce::sendNotificationSync); // refreshes at once, no tick needed
        EXPECT_EQ (o.addFrame.isEnabled(), c.add);
        EXPECT_EQ (o.duplicateFrame.isEnabled(), c.add);
        EXPECT_EQ (o.deleteFrame.isEnabled(), c.remove);
        EXPECT_EQ (o.morphFrames.isEnabled(), c.morph);

        // What the overlay offers is what the view accepts.
        EXPECT_EQ (o.waveView.morphFrames (c.count, 1, false), c.morph);
        // Gives the view back to host before the overlay goes, as the destructor does, and clears
        // the fixture's views so the next case opens over a fresh one.
        host.addAndMakeVisible (o.waveView);
        overlay.reset();
        views.clear();
    }
}

// Four tagged frames with frame 1 selected: a linear two-blend morph inserts frames 1/3 and 2/3 of
// the way from frame 1 to frame 2, making six, checked every 64th sample. Add, duplicate and
// delete then go 7, 8, 7, and undo and redo step over the delete only.
TEST_F (DrawingOverlayTest, ButtonsEditTheTableThroughTheView)
{
    auto& o = openOver (4, 1);
    const auto before = processor->currentBank (0);

    o.morphStyle.setSelectedId (1, juce::sendNotificationSync); // linear
    o.morphCount.setSelectedId (2, juce::sendNotificationSync);
    o.morphMatchLevel.setToggleState (true, juce::sendNotificationSync);
    o.morphFrames.onClick();
    auto bank = processor->currentBank (0);
    ASSERT_EQ (bank->frames, 6);
    const auto a = wavetest::frameOf (*before, 1), b = wavetest::frameOf (*before, 2);
    for (int k = 1; k <= 2; ++k)
    {
        const auto expected = tesk::morphFrame (a, b, (float) k / 3.0f, 0, true);
        const auto got = wavetest::frameOf (*bank, 1 + k);
        for (size_t i = 0; i < 1024; i += 64)
            ASSERT_NEAR (got[i], expected[i], 1e-6f) << "frame " << 1 + k << " sample " << i;
    }
    EXPECT_EQ (o.workshopFrame.getNumItems(), 6);
    EXPECT_TRUE (o.waveUndo.isEnabled());

    o.addFrame.onClick();
    EXPECT_EQ (processor->currentBank (0)->frames, 7);
    o.duplicateFrame.onClick();
    EXPECT_EQ (processor->currentBank (0)->frames, 8);
    o.deleteFrame.onClick();
    EXPECT_EQ (processor->currentBank (0)->frames, 7);
    EXPECT_EQ (o.workshopFrame.getText(), "Frame " + juce::String (o.waveView.selectedFrame() + 1) + " / 7");

    o.waveUndo.onClick();
    EXPECT_EQ (processor->currentBank (0)->frames, 8);
    EXPECT_TRUE (o.waveRedo.isEnabled());
    o.waveRedo.onClick();
    EXPECT_EQ (processor->currentBank (0)->frames, 7);
    EXPECT_FALSE (o.waveRedo.isEnabled());
}

// The box returns to no selection after a load, so choosing the same item again still sends a
// change; each undo restores tagged frame 1 for the next round.
TEST_F (DrawingOverlayTest, ALoadedShapeClearsTheBoxSoTheSameShapeLoadsAgain)
{
    auto& o = openOver (3, 1);
    // Reference for item id 4: library shape index 3 sampled at phase i / 1024.
    const auto squareAt = [&] (int i) { return tesk::waveShapes (3, i / 1024.0); };

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        o.workshopShape.setSelectedId (4, juce::sendNotificationSync); // "Square"
        EXPECT_EQ (o.workshopShape.getSelectedId(), 0);
        EXPECT_EQ (o.workshopShape.getText(), "");
        const auto bank = processor->currentBank (0);
        EXPECT_NEAR (bank->samples[1][100], squareAt (100), 0.05f);
        EXPECT_NEAR (bank->samples[1][700], squareAt (700), 0.05f);
        o.waveUndo.onClick();
        EXPECT_NEAR (processor->currentBank (0)->samples[1][100], wavetest::taggedFrame (1)[100], 1e-6f);
    }
    EXPECT_EQ (o.workshopShape.getTextWhenNothingSelected(), "Load shape...");
}

// The scan value is frame index over frames - 1: 2 / 7 on eight frames is index 2, shown as Frame
// 3 after one refresh, and choosing item 6 writes 5 / 7 within one gesture.
TEST_F (DrawingOverlayTest, FrameBoxNamesFramesAndFollowsTheScanWithinOneRefresh)
{
    auto& o = openOver (8, 0);
    ASSERT_EQ (o.workshopFrame.getNumItems(), 8);
    EXPECT_EQ (o.workshopFrame.getItemText (2), "Frame 3 / 8");

    setParameter (0, 2.0f / 7.0f); // automation of oscillator A's scan
    o.refresh();
    EXPECT_EQ (o.workshopFrame.getText(), "Frame 3 / 8");

    // Choosing a frame moves the scan onto it in one host gesture.
    tesk::test::HostWatch watch (parameter (0));
    o.workshopFrame.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_NEAR (value (0), 5.0f / 7.0f, 1e-6f);
    EXPECT_EQ (watch.begins, 1);
    EXPECT_EQ (watch.ends, 1);
    EXPECT_EQ (o.workshopFrame.getText(), "Frame 6 / 8");
}

TEST_F (DrawingOverlayTest, AFactoryLoadRebuildsTheFrameBoxAndGreysOutTheHistory)
{
    // The table before the load must differ in size from the loaded one, or a stale box would pass.
    const int frames = [] { auto other = std::make_unique<TeskProcessor>(); other->factory (0); return other->currentBank (0)->frames; }();
    // Starting at 2 frames would reach 3 after one add and equal a 3-frame factory table, so that
    // case starts at 4 and ends at 5.
    auto& o = openOver (frames == 3 ? 4 : 2, 0);
    // Add, undo and add again give the history the load must grey out; redo is checked while it is
    // available.
    o.addFrame.onClick();
    o.waveUndo.onClick();
    ASSERT_TRUE (o.waveRedo.isEnabled());
    o.addFrame.onClick();
    ASSERT_TRUE (o.waveUndo.isEnabled());
    ASSERT_NE (o.workshopFrame.getNumItems(), frames);

    // The load goes to the processor directly, so the overlay only learns of it on refresh.
    processor->factory (0);
    ASSERT_EQ (processor->currentBank (0)->frames, frames);
    o.refresh();
    EXPECT_FALSE (o.waveUndo.isEnabled());
    EXPECT_FALSE (o.waveRedo.isEnabled());
    ASSERT_EQ (o.workshopFrame.getNumItems(), frames);
    EXPECT_EQ (o.workshopFrame.getItemText (0), "Frame 1 / " + juce::String (frames));

    // A publication from outside with the same count still renames nothing wrongly and keeps the selection.
    processor->publishBank (0, taggedBank (frames));
    o.refresh();
    EXPECT_EQ (o.workshopFrame.getNumItems(), frames);
    EXPECT_EQ (o.workshopFrame.getSelectedId(), o.waveView.selectedFrame() + 1);
}

// Each case starts at 3 frames with an add ready to redo: add, undo, add, Ctrl+Z. A redo key goes
// to 4 and turns redo off; any other key leaves 3 with redo on.
TEST_F (DrawingOverlayTest, KeysUndoRedoAndClose)
{
    using juce::ModifierKeys;
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        bool consumed;
        int framesAfter; // after one add (4 frames) and its undo (3 frames)
        int closes;
    };
    const Case cases[] {
        { "Ctrl+Z undoes", { 'Z', ModifierKeys::ctrlModifier, 0 }, true, 3, 0 },
        { "Ctrl+Y redoes", { 'Y', ModifierKeys::ctrlModifier, 0 }, true, 4, 0 },
        { "Ctrl+Shift+Z redoes", { 'Z', ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier, 0 }, true, 4, 0 },
        { "lower-case key code", { 'y', ModifierKeys::ctrlModifier, 0 }, true, 4, 0 },
        { "Z alone is not ours", { 'Z', {}, 'z' }, false, 3, 0 },
        { "Ctrl+X is not ours", { 'X', ModifierKeys::ctrlModifier, 0 }, false, 3, 0 },
        { "Escape closes", juce::KeyPress (juce::KeyPress::escapeKey), true, 3, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& o = openOver (3, 0);
        closes = 0;
        o.addFrame.onClick();
        o.waveUndo.onClick();
        o.addFrame.onClick();
        EXPECT_TRUE (o.keyPressed ({ 'Z', ModifierKeys::ctrlModifier, 0 }));
        ASSERT_EQ (processor->currentBank (0)->frames, 3);

        EXPECT_EQ (o.keyPressed (c.key), c.consumed);
        EXPECT_EQ (processor->currentBank (0)->frames, c.framesAfter);
        EXPECT_EQ (o.waveRedo.isEnabled(), c.framesAfter == 3);
        EXPECT_EQ (closes, c.closes);
        host.addAndMakeVisible (o.waveView);
        overlay.reset();
        views.clear();
    }
}

// Done calls onClose once; with the callback cleared, Done and Escape change nothing, and Escape
// still counts as handled.
TEST_F (DrawingOverlayTest, DoneCallsOnCloseAndAnEmptyCallbackIsHarmless)
{
    auto& o = openOver (2, 0);
    o.closeDrawing.onClick();
    EXPECT_EQ (closes, 1);
    o.onClose = nullptr;
    o.closeDrawing.onClick();
    EXPECT_TRUE (o.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
}

// The title's last inked column in the overlay's own painting (children left out).
int titleRight (DrawingOverlay& o)
{
    // Paints just the overlay into a transparent image and keeps the rightmost column from x 254
    // to 793 with text-coloured ink in rows 182 to 211; -1 if none.
    juce::Image image (juce::Image::ARGB, 1380, 940, true);
    {
        juce::Graphics g (image);
        o.paint (g);
    }
    tesk::test::PixelReader pixels (image);
    int right = -1;
    for (int x = 254; x < 794; ++x)
        if (pixels.countNear ({ x, 182, 1, 30 }, ui::activePalette.text, 60) > 0)
            right = x;
    return right;
}

int hintInk (DrawingOverlay& o, int y)
{
    // Counts pixels within 40 of dim text in an 872 x 24 strip from x 254 at row y of the
    // overlay's own painting.
    juce::Image image (juce::Image::ARGB, 1380, 940, true);
    {
        juce::Graphics g (image);
        o.paint (g);
    }
    return tesk::test::PixelReader (image).countNear ({ 254, y, 872, 24 }, ui::activePalette.dimText, 40);
}

// Oscillator B keeps the frame and morph controls; the LFO and sequencer hide them, and the wave
// view grows 36 pixels upward, its bottom staying at 690 (352 + 338, 316 + 374).
TEST_F (DrawingOverlayTest, MotionViewsHideTheOscillatorControlsAndShowTheirOwnTexts)
{
    struct Case
    {
        int kind;
        const char* title;
        bool oscillator;
        const char* firstShape;
    };
    const Case cases[] {
        { 1, "OSCILLATOR B / WAVETABLE EDITOR", true, tesk::waveShapes.names[0] },
        { -2, "LFO / SHAPE EDITOR", false, tesk::motionShapes.names[0] },
        { -4, "SEQUENCER / SHAPE EDITOR", false, tesk::motionShapes.names[0] },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        auto& o = open (c.kind);
        for (auto* control : { (juce::Component*) &o.workshopFrame, (juce::Component*) &o.addFrame,
                               (juce::Component*) &o.duplicateFrame, (juce::Component*) &o.deleteFrame,
                               (juce::Component*) &o.morphFrames, (juce::Component*) &o.morphCount,
                               (juce::Component*) &o.morphStyle, (juce::Component*) &o.morphMatchLevel })
            EXPECT_EQ (control->isVisible(), c.oscillator) << control->getComponentID();
        EXPECT_TRUE (o.workshopShape.isVisible());
        EXPECT_EQ (o.workshopShape.getItemText (0), juce::String (c.firstShape));
        EXPECT_EQ (o.waveView.getBounds(), c.oscillator ? juce::Rectangle<int> (254, 352, 872, 338)
                                                        : juce::Rectangle<int> (254, 316, 872, 374));
        EXPECT_EQ (o.waveView.getParentComponent(), &o);

        // The title starts at x 254, so its right edge is 254 plus its width in the 18-point bold
        // font, within 4 pixels.
        const int expectedRight = 254 + ui::font (18.0f, juce::Font::bold).getStringWidth (c.title);
        EXPECT_NEAR (titleRight (o), expectedRight, 4);
        // The first hint sits above the wave view: at 318 for an oscillator, at 279 for a motion source.
        EXPECT_EQ (hintInk (o, 318) > 50, c.oscillator);
        EXPECT_EQ (hintInk (o, 279) > 50, ! c.oscillator);

        // A shape loads into an LFO's drawing as well.
        if (c.kind == -2)
        {
            o.workshopShape.setSelectedId (4, juce::sendNotificationSync);
            // Kind -2 reads shape slot -(-2) - 1 = 1; item id 4 is library index 3, compared at
            // phase 8 / 32.
            const auto shape = processor->currentShape (-c.kind - 1);
            ASSERT_NE (shape, nullptr);
            EXPECT_NEAR ((*shape)[8], tesk::motionShapes (3, 8 / 32.0), 1e-5f);
            EXPECT_TRUE (o.waveUndo.isEnabled());
        }
        host.addAndMakeVisible (o.waveView);
        overlay.reset();
        views.clear();
    }
}

// The whole canvas at 100 % and 70 %: the backdrop dims, the card and its controls sit inside it. Set
// VINTREL_PICTURES to a folder to also get the pictures as PNGs.
TEST_F (DrawingOverlayTest, PicturesOfTheWholeCanvas)
{
    // Set on host, whose children without a look of their own draw with it; cleared at the end
    // before this local look is destroyed.
    ui::Look look;
    host.setLookAndFeel (&look);
    auto& o = openOver (8, 2);
    const char* folder = std::getenv ("VINTREL_PICTURES");
    for (float scale : { 1.0f, 0.7f })
    {
        // Painted at the given scale, so canvas points are multiplied by it: the card point (240,
        // 760) becomes (168, 532) at 70 %.
        const auto image = tesk::test::paintComponent (o, scale);
        tesk::test::PixelReader pixels (image);
        EXPECT_TRUE (tesk::test::closeTo (pixels.at (20, 20), juce::Colours::black.withAlpha (0.7f), 3));
        const auto inCard = juce::Point<float> (240.0f, 760.0f) * scale;
        EXPECT_TRUE (tesk::test::closeTo (pixels.at ((int) inCard.x, (int) inCard.y), ui::activePalette.surface, 6));
        // Every control lies inside the card.
        for (auto* child : o.getChildren())
            EXPECT_TRUE (juce::Rectangle<int> (230, 166, 920, 608).contains (child->getBounds())) << child->getComponentID();
        if (folder != nullptr)
            tesk::test::savePng (image, juce::File (folder).getChildFile (
                                            "drawing-overlay-" + juce::String (juce::roundToInt (scale * 100)) + ".png"));
    }
    host.addAndMakeVisible (o.waveView);
    overlay.reset();
    host.setLookAndFeel (nullptr);
}
} // namespace
