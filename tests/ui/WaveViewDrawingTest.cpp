/*
 * Tests of drawing with the mouse in a WaveView through ViewFixture. Drags change only the view's
 * own copy; the release publishes once, to the processor's bank when kind is at least 0
 * (1024-point frames) or to a motion shape when kind is negative (32 points), posts the committed
 * status and records one undo step. The cases cover filling in skipped points, clamping outside
 * the plot, step sequences, cancelling when the source changed during the gesture, and presses the
 * view refuses. For a view, the bank index is max(kind, 0) and the shape index is -kind - 1, so
 * kind -4 edits shape 3.
 */
#include "WaveViewTestSupport.h"

namespace
{
using wavetest::Frame;
using wavetest::ViewFixture;
using wavetest::frameOf;

// The exact status texts the tests expect after a commit and after a cancel.
const juce::String committed ("Drawing updated. Undo / redo available in Expand.");
const juce::String cancelled ("Drawing cancelled because the source changed.");

using WaveViewDrawing = ViewFixture;
} // namespace

// A fast drag skips most points; every point passed over lies on the line between the two positions.
TEST_F (WaveViewDrawing, AJumpFillsThePointsBetweenOnALine)
{
    auto& view = makeView (0);
    // Four frames whose values stay modest, so the build only shifts the drawn frame by its mean.
    processor->publishBank (0, wavetest::taggedBank (4)); // quiet frames: the normalising build only shifts them
    const auto before = processor->currentBank (0);

    // A press at point 100 with -0.5 and a drag to point 300 with 0.5 give a slope of 1/200 per
    // point; point 200, for instance, sits 0.5 above point 100.
    stroke (view, { pointAt (view, 100, 1024, false, -0.5f), pointAt (view, 300, 1024, false, 0.5f) });
    const auto after = processor->currentBank (0);
    ASSERT_NE (after, before);

    // The build removed the drawn frame's mean: compare differences, which it keeps.
    const auto drawn = frameOf (*after, 0);
    for (int i = 100; i <= 300; ++i)
        ASSERT_NEAR (drawn[(size_t) i] - drawn[100], (i - 100) / 200.0f, 1e-4f) << i;
    // Points outside the stroke keep their stored value, shifted by the same amount; measured from
    // point 100, which was drawn at -0.5, that adds 0.5.
    for (int i : { 0, 99, 301, 700, 1023 })
        EXPECT_NEAR (drawn[(size_t) i] - drawn[100], before->samples[0][i] + 0.5f, 1e-4f) << i;
    EXPECT_NEAR (after->mips[0][0][200], drawn[200], 1e-3f); // the drawn frame's band-limited copies follow it
    // The other frames of the bank are not touched.
    for (int f = 1; f < 4; ++f)
        EXPECT_EQ (frameOf (*after, f), frameOf (*before, f)) << f;
}

// Positions outside the plot clamp: above stores +1, below -1, beyond an edge the end point.
TEST_F (WaveViewDrawing, PositionsOutsideThePlotClamp)
{
    struct Case
    {
        const char* what;
        int pressPoint;
        juce::Point<float> dragTo;
        int point;
        float expected;
    };
    auto& view = makeView (-1);
    // The x of point 5 out of 32, used so the vertical cases drag straight up or down.
    const auto x5 = pointAt (view, 5, 32, false, 0.0f).x;
    const Case cases[] {
        { "above", 5, { x5, -40.0f }, 5, 1.0f },
        { "below", 5, { x5, 400.0f }, 5, -1.0f },
        { "beyond the right edge", 29, { 900.0f, pointAt (view, 0, 32, false, 0.7f).y }, 31, 0.7f },
        { "beyond the left edge", 2, { -300.0f, pointAt (view, 0, 32, false, -0.3f).y }, 0, -0.3f },
    };
    for (const auto& c : cases)
    {
        const auto before = *processor->currentShape (0);
        stroke (view, { pointAt (view, c.pressPoint, 32, false, 0.2f), c.dragTo });
        const auto after = *processor->currentShape (0);
        EXPECT_NEAR (after[(size_t) c.point], c.expected, 1e-5f) << c.what;
        // Only points from the press to the clamped end may change; for example, pressing at 29
        // and ending beyond the right edge may alter 29 to 31 and must leave 0 to 28 as they were.
        const int low = std::min (c.pressPoint, c.point), high = std::max (c.pressPoint, c.point);
        for (int i = 0; i < 32; ++i)
        {
            if (i < low || i > high)
            {
                EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << c.what << " point " << i;
            }
        }
    }
}

// The sequence shows only its steps, as equal columns; the values beyond them travel unchanged.
TEST_F (WaveViewDrawing, FiveStepsDrawInFiveColumns)
{
    auto& view = makeView (-4);
    // With parameter 89 at 5, the sequence shows five steps, each a fifth of the plot wide.
    setParameter (89, 5.0f);
    tesk::MotionShape values {};
    for (int i = 0; i < 32; ++i)
        values[(size_t) i] = 0.03f * (float) i - 0.5f;
    processor->publishShape (values, 3);
    const auto generation = this->generation();

    const auto p = view.plot();
    const float y = pointAt (view, 0, 5, true, 0.6f).y;
    // The stroke runs from 0.81 to 0.99 of the width, all inside the fifth column, so only index 4
    // takes the release value of -0.4.
    stroke (view, { { p.getX() + 0.81f * p.getWidth(), y },
                    { p.getX() + 0.99f * p.getWidth(), pointAt (view, 0, 5, true, -0.4f).y } });

    EXPECT_EQ (this->generation(), generation + 1);
    auto expected = values;
    expected[4] = -0.4f;
    const auto drawn = *processor->currentShape (3);
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (drawn[(size_t) i], expected[(size_t) i], i == 4 ? 1e-5f : 0.0f) << i;
}

// Whatever replaced the source during the gesture, the release publishes nothing.
TEST_F (WaveViewDrawing, AReleaseAfterTheSourceChangedPublishesNothing)
{
    struct Case
    {
        const char* what;
        int kind;
        std::function<void (ViewFixture&, WaveView&)> change;
    };
    const Case cases[] {
        { "factory sound loaded", 0, [] (ViewFixture& f, WaveView&) { f.processor->factory (0); } },
        { "sequence loaded by another view", -4, [] (ViewFixture& f, WaveView&) { f.makeView (-4).applyShape (3); } },
        { "bank undone elsewhere", 2, [] (ViewFixture& f, WaveView&) {
              auto& other = f.makeView (2);
              other.insertFrame (false);
              other.undo(); } },
        { "kind switched", 1, [] (ViewFixture&, WaveView& v) { v.kind = 3; } },
        { "contour switched on", -2, [] (ViewFixture& f, WaveView&) { f.enableBreakpoints (1, true); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& view = makeView (c.kind);
        const int n = c.kind >= 0 ? 1024 : 32;
        view.mouseDown (mouse (view, pointAt (view, 3, n, c.kind == -4, 0.4f)));
        view.mouseDrag (mouse (view, pointAt (view, 6, n, c.kind == -4, -0.4f)));
        c.change (*this, view);

        const auto generation = this->generation();
        // Compares by pointer: a publication would replace the current object, so an unchanged
        // pointer means nothing was published.
        const auto bank = processor->currentBank (std::max (view.kind, 0));
        const auto shape = processor->currentShape (std::max (-view.kind - 1, 0));
        // Cleared so that only the release's status is checked.
        statuses.clear();
        view.mouseUp (mouse (view, pointAt (view, 6, n, c.kind == -4, -0.4f)));
        EXPECT_EQ (this->generation(), generation);
        EXPECT_EQ (processor->currentBank (std::max (view.kind, 0)), bank);
        EXPECT_EQ (processor->currentShape (std::max (-view.kind - 1, 0)), shape);
        EXPECT_EQ (statuses, std::vector<juce::String> { cancelled });
        // A cancelled gesture leaves no undo step either.
        EXPECT_FALSE (view.canUndo());
    }
}

// A frame drawn flat at 0.5 has a mean of 0.5, which the build removes, so the stored frame and
// its band-limited copy are zero everywhere.
TEST_F (WaveViewDrawing, AFrameDrawnAtHalfIsPublishedAsSilence)
{
    auto& view = makeView (0);
    const auto p = view.plot();
    const float y = pointAt (view, 0, 1024, false, 0.5f).y;
    // Starting just inside the left edge and ending past the right edge makes the stroke cover all
    // 1024 points, the end clamping to the last one.
    stroke (view, { { p.getX() + 0.1f, y }, { p.getRight() + 50.0f, y } });
    const auto bank = processor->currentBank (0);
    for (int i = 0; i < 1024; ++i)
    {
        ASSERT_NEAR (bank->samples[0][i], 0.0f, 1e-6f) << i;
        ASSERT_NEAR (bank->mips[0][0][i], 0.0f, 1e-6f) << i;
    }
}

// Drags only draw into the view's own copy: the release publishes once and records one step.
TEST_F (WaveViewDrawing, OneGestureIsOnePublicationAndOneUndoStep)
{
    for (int kind : { 1, -3 })
    {
        auto& view = makeView (kind);
        const int n = kind >= 0 ? 1024 : 32;
        // Copies frames 0 to 3 of bank 1 as one range of floats, or all 32 values of shape 2.
        const auto before = kind >= 0 ? std::vector<float> (&processor->currentBank (1)->samples[0][0], &processor->currentBank (1)->samples[4][0])
                                      : std::vector<float> (processor->currentShape (2)->begin(), processor->currentShape (2)->end());
        const auto generation = this->generation();

        view.mouseDown (mouse (view, pointAt (view, 1, n, false, 0.1f)));
        for (int step = 2; step < 30; ++step)
            view.mouseDrag (mouse (view, pointAt (view, step, n, false, step % 2 ? 0.3f : -0.3f)));
        EXPECT_EQ (this->generation(), generation);
        // Edits wait for the gesture to end.
        EXPECT_FALSE (view.applyShape (1));
        EXPECT_EQ (view.insertFrame (false), false);
        view.mouseUp (mouse (view, pointAt (view, 29, n, false, 0.3f)));

        EXPECT_EQ (this->generation(), generation + 1) << kind;
        EXPECT_EQ (lastStatus(), committed);
        ASSERT_TRUE (view.canUndo());
        // One undo restores the state from before the gesture and uses up the only step.
        view.undo();
        EXPECT_FALSE (view.canUndo());
        const auto restored = kind >= 0 ? std::vector<float> (&processor->currentBank (1)->samples[0][0], &processor->currentBank (1)->samples[4][0])
                                        : std::vector<float> (processor->currentShape (2)->begin(), processor->currentShape (2)->end());
        EXPECT_EQ (restored, before) << kind;
    }
}

// A press the view does not take (another button, outside the plot) starts nothing: its drag and release
// do nothing either.
TEST_F (WaveViewDrawing, RefusedPressesLeaveTheViewIdle)
{
    auto& view = makeView (0);
    const auto inside = pointAt (view, 500, 1024, false, 0.5f);
    const juce::Point<float> header { 200.0f, 10.0f };
    const juce::Point<float> marker { 200.0f, 120.0f };
    // Each press comes with the value given as stroke's third argument; none of these presses may
    // publish or post a status.
    for (auto press : { std::pair { inside, false }, std::pair { header, true }, std::pair { marker, true } })
    {
        const auto generation = this->generation();
        stroke (view, { press.first, pointAt (view, 600, 1024, false, -0.5f) }, press.second);
        EXPECT_EQ (this->generation(), generation);
        EXPECT_TRUE (statuses.empty());
        // applyShape succeeding shows that no gesture was left open.
        EXPECT_TRUE (view.applyShape (1)); // not stuck in a gesture
        // Clears the status from applyShape so the next press starts with an empty list.
        statuses.clear();
    }
}
