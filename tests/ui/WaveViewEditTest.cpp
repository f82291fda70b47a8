/*
 * Drives a real WaveView's frame edits and shape loads through the shared fixture, then checks the
 * published bank or shape, the selected frame, the status reports and the processor's state
 * generation. FrameOperations republishes a fresh tagged bank for kind 2 before every case, so the
 * cases do not depend on one another. A refused edit must return false and leave the bank,
 * generation, selection and reports untouched. The other tests cover motion views refusing frame
 * operations, shapes loading into oscillator, LFO and step views, and an LFO following a
 * breakpoint contour refusing drawings.
 */
#include "WaveViewTestSupport.h"

#include <functional>

#include "library/BuiltInShapes.h"

namespace
{
using wavetest::Frame;
using wavetest::ViewFixture;
using wavetest::frameOf;
using wavetest::taggedFrame;

// One cycle of a unit sine over the frame's 1024 samples, the frame the "S" token expects from
// insertFrame (false); sample 256 is sin (pi / 2) = 1.
Frame sineFrame()
{
    Frame w {};
    for (int i = 0; i < 1024; ++i)
        w[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / 1024.0);
    return w;
}

// Endpoints for replaceMorphRange: within the +-1.01 the range accepts.
const Frame endA = taggedFrame (9);
// endA peaks at 0.05 × 10 = 0.5. endB is tagged frame 13, with peak 0.7, inverted, so the two
// endpoints differ in both sign and level.
const Frame endB = [] {
    auto w = taggedFrame (13);
    for (auto& v : w)
        v = -v;
    return w;
}();
// Tagged frame 2 peaks at 0.15, but sample 700 is raised to 1.02, just past the 1.01 limit, so a
// range with this endpoint must be refused.
const Frame tooLoud = [] {
    auto w = taggedFrame (2);
    w[700] = 1.02f;
    return w;
}();

using WaveViewEdits = ViewFixture;
} // namespace

// Every frame operation on a bank of tagged frames: the frames after it, the frame selected, the report.
// Refusals change nothing and say nothing.
TEST_F (WaveViewEdits, FrameOperations)
{
    struct Case
    {
        const char* what;
        // Number of tagged frames published, and the frame selected, before the edit runs.
        int frames;
        int selected;
        // Returns the view's own result: true when the edit was made.
        std::function<bool (WaveView&)> edit;
        // Frame layout after the edit: a digit names a former frame, "S" the sine, "A"/"B" the range's
        // endpoints, "m" a morph frame; empty when refused.
        std::vector<std::string> layout;
        // Expected selection after a successful edit; not read for refusals.
        int selectedAfter;
        // The single report expected from a successful edit; nullptr for refusals, where no report
        // may appear.
        const char* status;
        // The morph frames' endpoints, count, style and level matching.
        Frame from = {}, to = {};
        // Passed to tesk::morphFrame for each "m" token; cases without morph frames keep 0 and
        // false.
        int style = 0;
        bool match = false;
    };
    // Worked counts: "three morph frames" puts three frames between frames 2 and 3 of 4, giving 7,
    // with selection staying on 2. "morph range" replaces frames 1..2 of 4 with A, five morphs and
    // B: 4 − 2 + 7 = 9, and selection moves to A at 1. The refusals sit just past 16: 16 + 1, 14 +
    // 3, 4 − 1 + 14 and 4 − 4 + 17 all make 17.
    const Case cases[] {
        { "sine inserted", 5, 3, [] (WaveView& v) { return v.insertFrame (false); },
          { "0", "1", "2", "3", "S", "4" }, 4, "Sine frame added." },
        { "frame duplicated", 5, 3, [] (WaveView& v) { return v.insertFrame (true); },
          { "0", "1", "2", "3", "3", "4" }, 4, "Frame duplicated." },
        { "last frame deleted", 4, 3, [] (WaveView& v) { return v.deleteFrame(); }, { "0", "1", "2" }, 2, "Frame deleted." },
        { "inner frame deleted", 4, 1, [] (WaveView& v) { return v.deleteFrame(); }, { "0", "2", "3" }, 1, "Frame deleted." },
        { "three morph frames", 4, 2, [] (WaveView& v) { return v.morphFrames (3, 1, false); },
          { "0", "1", "2", "m", "m", "m", "3" }, 2, "Morph frames inserted before the next frame.", taggedFrame (2), taggedFrame (3), 1 },
        { "matched morph frame", 2, 0, [] (WaveView& v) { return v.morphFrames (1, 0, true); },
          { "0", "m", "1" }, 0, "Morph frames inserted before the next frame.", taggedFrame (0), taggedFrame (1), 0, true },
        { "morph range", 4, 0, [] (WaveView& v) { return v.replaceMorphRange (1, 2, endA, endB, 5, 0, false); },
          { "0", "A", "m", "m", "m", "m", "m", "B", "3" }, 1, "Morph built. Play a note and move Morph Position.", endA, endB, 0 },
        { "morph range to sixteen", 14, 0, [] (WaveView& v) { return v.replaceMorphRange (0, 13, endA, endB, 14, 3, false); },
          { "A", "m", "m", "m", "m", "m", "m", "m", "m", "m", "m", "m", "m", "m", "m", "B" }, 0,
          "Morph built. Play a note and move Morph Position.", endA, endB, 3 },

        { "insert into sixteen", 16, 3, [] (WaveView& v) { return v.insertFrame (false); }, {}, 0, nullptr },
        { "duplicate into sixteen", 16, 3, [] (WaveView& v) { return v.insertFrame (true); }, {}, 0, nullptr },
        { "delete the only frame", 1, 0, [] (WaveView& v) { return v.deleteFrame(); }, {}, 0, nullptr },
        { "morph beyond sixteen", 14, 2, [] (WaveView& v) { return v.morphFrames (3, 0, false); }, {}, 0, nullptr },
        { "morph after the last frame", 4, 3, [] (WaveView& v) { return v.morphFrames (1, 0, false); }, {}, 0, nullptr },
        { "morph of no frames", 4, 1, [] (WaveView& v) { return v.morphFrames (0, 0, false); }, {}, 0, nullptr },
        { "morph style 4", 4, 1, [] (WaveView& v) { return v.morphFrames (1, 4, false); }, {}, 0, nullptr },
        { "morph style -1", 4, 1, [] (WaveView& v) { return v.morphFrames (1, -1, false); }, {}, 0, nullptr },
        { "range with a loud sample", 4, 0, [] (WaveView& v) { return v.replaceMorphRange (1, 2, endA, tooLoud, 5, 0, false); }, {}, 0, nullptr },
        { "range with a NaN", 4, 0, [] (WaveView& v) {
              // Works on a copy so the shared endA stays finite for later cases. A NaN at sample 3
              // must be refused just as a too-loud sample is.
              auto w = endA;
              w[3] = std::numeric_limits<float>::quiet_NaN();
              return v.replaceMorphRange (1, 2, w, endB, 5, 0, false); }, {}, 0, nullptr },
        { "range beyond sixteen", 4, 0, [] (WaveView& v) { return v.replaceMorphRange (1, 1, endA, endB, 12, 0, false); }, {}, 0, nullptr },
        { "range of 15 frames", 4, 0, [] (WaveView& v) { return v.replaceMorphRange (0, 3, endA, endB, 15, 0, false); }, {}, 0, nullptr },
        { "range past the end", 4, 0, [] (WaveView& v) { return v.replaceMorphRange (2, 4, endA, endB, 1, 0, false); }, {}, 0, nullptr },
        { "range reversed", 4, 0, [] (WaveView& v) { return v.replaceMorphRange (2, 1, endA, endB, 1, 0, false); }, {}, 0, nullptr },
        { "range before the start", 4, 0, [] (WaveView& v) { return v.replaceMorphRange (-1, 1, endA, endB, 1, 0, false); }, {}, 0, nullptr },
        { "range style 4", 4, 0, [] (WaveView& v) { return v.replaceMorphRange (1, 2, endA, endB, 1, 4, false); }, {}, 0, nullptr },
    };

    // One kind-2 view serves every case; only the bank it shows is replaced.
    auto& view = makeView (2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh bank per case, so a successful edit in one case cannot change the next case's
        // starting frames.
        processor->publishBank (2, wavetest::taggedBank (c.frames));
        view.selectFrame (c.selected);
        // Stops the case if the selection did not take, since every later check assumes it.
        ASSERT_EQ (view.selectedFrame(), c.selected);
        // The bank published before the edit; after a refusal, the current bank must still equal
        // it.
        const auto before = processor->currentBank (2);
        // A refusal must not advance the generation.
        const auto generation = this->generation();
        // Cleared so the checks below see only this edit's reports.
        statuses.clear();

        const bool made = c.edit (view);
        // An empty layout marks a case the view must refuse.
        if (c.layout.empty())
        {
            EXPECT_FALSE (made);
            EXPECT_EQ (processor->currentBank (2), before);
            EXPECT_EQ (this->generation(), generation);
            EXPECT_EQ (view.selectedFrame(), c.selected);
            EXPECT_TRUE (statuses.empty());
            continue;
        }

        ASSERT_TRUE (made);
        const auto after = processor->currentBank (2);
        // Stops here on a wrong frame count, so the layout lookup below cannot run past its end.
        ASSERT_EQ (after->frames, (int) c.layout.size());
        EXPECT_EQ (view.selectedFrame(), c.selectedAfter);
        EXPECT_EQ (statuses, std::vector<juce::String> { c.status });
        EXPECT_TRUE (view.canUndo());

        // The morph count sets each morph frame's position k / (morphs + 1). Three morphs take
        // 1/4, 2/4 and 3/4; the five in "morph range" take 1/6 through 5/6.
        const int morphs = (int) std::count (c.layout.begin(), c.layout.end(), "m");
        // k counts the morph frames met so far; it is pre-incremented before use, so the first
        // morph frame gets position 1 / (morphs + 1).
        for (int f = 0, k = 0; f < after->frames; ++f)
        {
            const auto& token = c.layout[(size_t) f];
            Frame expected;
            if (token == "S")
                expected = sineFrame();
            else if (token == "A")
                expected = endA;
            else if (token == "B")
                expected = endB;
            else if (token == "m")
                expected = tesk::morphFrame (c.from, c.to, (float) ++k / (float) (morphs + 1), c.style, c.match);
            else
                expected = taggedFrame (std::stoi (token));
            // Exact equality: kept frames must be copied bit for bit, and morph frames must match
            // tesk::morphFrame's output exactly.
            EXPECT_EQ (frameOf (*after, f), expected) << "frame " << f << " should be " << token;
        }
        // The band-limited copies were rebuilt with the frames: level 0 keeps every harmonic of a frame.
        for (int f = 0; f < after->frames; ++f)
            EXPECT_NEAR (after->mips[f][0][256], after->samples[f][256], 1e-4f) << "frame " << f;
    }
}

TEST_F (WaveViewEdits, MotionViewsRefuseFrameOperations)
{
    // Kind -1 is a motion drawing. It has no frames, so it reports 0 frames, selection 0, and
    // refuses all four frame operations silently.
    auto& view = makeView (-1);
    const auto generation = this->generation();
    EXPECT_EQ (view.frameCount(), 0);
    EXPECT_EQ (view.selectedFrame(), 0);
    EXPECT_FALSE (view.insertFrame (false));
    EXPECT_FALSE (view.deleteFrame());
    EXPECT_FALSE (view.morphFrames (1, 0, false));
    EXPECT_FALSE (view.replaceMorphRange (0, 0, endA, endB, 1, 0, false));
    // No refusal may advance the generation.
    EXPECT_EQ (this->generation(), generation);
    EXPECT_TRUE (statuses.empty());
}

TEST_F (WaveViewEdits, ShapesLoadIntoViews)
{
    // The fixture gives each view the size its kind has in the editor.
    auto& osc = makeView (0);
    auto& lfo = makeView (-2);
    auto& steps = makeView (-4);

    for (auto* view : { &osc, &lfo, &steps })
        for (int shape : { 10, -1 })
        {
            const auto generation = this->generation();
            // Shapes 10 and −1 are refused by every kind of view, with no change to the
            // generation.
            EXPECT_FALSE (view->applyShape (shape)) << view->kind << " " << shape;
            EXPECT_EQ (this->generation(), generation);
        }
    EXPECT_TRUE (statuses.empty());

    // The drawings take the listed values at i / 32.
    struct MotionCase
    {
        int shape;
        std::function<float (int)> expected;
    };
    // Worked levels: "Steps 4" holds four equal levels, −1, −1/3, 1/3 and 1, for 8 values each;
    // "Square" holds 1 for the first half and −1 for the second.
    const MotionCase motions[] {
        { 5, [] (int i) { return i < 8 ? -1.0f : i < 16 ? -1.0f / 3.0f : i < 24 ? 1.0f / 3.0f : 1.0f; } }, // "Steps 4"
        { 4, [] (int i) { return i < 16 ? 1.0f : -1.0f; } },                                              // "Square"
    };
    for (const auto& m : motions)
    {
        ASSERT_TRUE (lfo.applyShape (m.shape));
        EXPECT_EQ (lastStatus(), "Motion shape loaded. Draw to customise; Undo to restore.");
        // View kind −2 writes motion shape −(−2) − 1 = 1.
        const auto shape = *processor->currentShape (1);
        for (int i = 0; i < 32; ++i)
            EXPECT_NEAR (shape[(size_t) i], m.expected (i), 1e-6f) << tesk::motionShapes.names[(size_t) m.shape] << " " << i;
    }

    // Five steps repeat their pattern over all 32 values.
    setParameter (89, 5.0f);
    // With parameter 89 set to 5, the step view's value i is shape 2 at phase (i % 5) / 5, so the
    // pattern repeats every five values.
    ASSERT_TRUE (steps.applyShape (2));
    const auto sequence = *processor->currentShape (3);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (sequence[(size_t) i], tesk::motionShapes (2, (i % 5) / 5.0)) << i;
    // Worked value: 7 % 5 = 2, so phase 0.4, where shape 2 gives −0.2.
    EXPECT_EQ (sequence[7], -0.2f);

    // "Pulse 12.5%" (+1 for 0-127, -1 after) loses its mean of -0.75 and is scaled back to unity peak;
    // only the selected frame changes.
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (tesk::waveShapes (5, i / 1024.0), i < 128 ? 1.0f : -1.0f) << i;
    const auto before = processor->currentBank (0);
    osc.selectFrame (2);
    // Worked numbers: the mean is (128 × 1 + 896 × −1) / 1024 = −0.75. Removing it gives 1.75 and
    // −0.25, and dividing by the 1.75 peak gives 1 and −1/7.
    ASSERT_TRUE (osc.applyShape (5));
    EXPECT_EQ (lastStatus(), "Shape loaded into selected frame. Other frames preserved.");
    const auto after = processor->currentBank (0);
    for (int i = 0; i < 1024; ++i)
        ASSERT_NEAR (after->samples[2][i], i < 128 ? 1.0f : -1.0f / 7.0f, 1e-6f) << i;
    for (int f : { 0, 1, 3 })
        EXPECT_EQ (frameOf (*after, f), frameOf (*before, f)) << f;
    // Loading a shape keeps the selection on frame 2.
    EXPECT_EQ (osc.selectedFrame(), 2);
}

TEST_F (WaveViewEdits, ALfoFollowingItsContourRefusesDrawingShapes)
{
    auto& view = makeView (-3);
    // View −3 shows motion shape 2, so it is LFO 2's contour that is published enabled here.
    enableBreakpoints (2, true);
    const auto generation = this->generation();
    EXPECT_FALSE (view.applyShape (0));
    EXPECT_EQ (lastStatus(), "Use Expand and convert to drawing before loading a drawing shape.");
    // The refused load leaves no undo step.
    EXPECT_FALSE (view.canUndo());

    statuses.clear();
    // A two-point drag across the plot is refused with a single report and, as checked below, no
    // publication.
    stroke (view, { pointAt (view, 10, 32, false, 0.5f), pointAt (view, 20, 32, false, -0.5f) });
    EXPECT_EQ (statuses, std::vector<juce::String> { "Use Expand to edit breakpoints or explicitly convert to drawing." });
    EXPECT_EQ (this->generation(), generation);

    // The other LFOs and the sequence do not follow LFO 3's contour.
    auto& other = makeView (-1);
    // View −1 shows shape 0, whose contour was never enabled, so it still accepts a drawing shape.
    EXPECT_TRUE (other.applyShape (0));
}
