// Editing on the workshop graph: contour points, drawing strokes, sequencer rows and envelope nodes through
// synthesised mouse events, the six tools, and the conversion between drawing and contour.

#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "workshop/ModulationParameters.h"
#include "workshop/ModulationWorkshop.h"
#include "workshop/WorkshopConversion.h"

using namespace workshoptest;
using tesk::test::leftButton;
using tesk::test::rightButton;

namespace
{
// Fixture for the graph tests: gtest plus the bench, whose processor, automate, value, drawing and
// contourOf these tests use.
struct GraphEditing : testing::Test, ProcessorBench
{
    // Builds a workshop on the bench's processor for one source, with a fixed window and graph
    // size so that plot fractions map to the same pixels in every test.
    std::unique_ptr<ModulationWorkshop> open (int source)
    {
        auto w = std::make_unique<ModulationWorkshop> (*processor, source);
        w->setBounds (0, 0, 1380, 940);
        w->graph.setSize (790, 400);
        return w;
    }

    /** The graph position of plot fractions (nx, ny from the top). */
    static juce::Point<float> at (const ModulationWorkshop& w, float nx, float ny)
    {
        // Maps plot fractions to graph pixels. For example, on a plot starting at x 100 and 600
        // wide, nx 0.5 gives x 400, and ny 0 is the plot's top edge.
        const auto r = w.plot();
        return { r.getX() + nx * r.getWidth(), r.getY() + ny * r.getHeight() };
    }

    /** Where a contour value v sits at time t. */
    static juce::Point<float> point (const ModulationWorkshop& w, float t, float v) { return at (w, t, (1.0f - v) / 2.0f); }

    // Sends a press at the first point, then a drag (kind 1) with the press as origin for each
    // further point, then a button-less release (kind 2) at the last point. The path must not be
    // empty, since its first element is read unchecked. A one-point path is a plain click.
    static void gesture (ModulationWorkshop& w, std::initializer_list<juce::Point<float>> path, juce::ModifierKeys mods = leftButton)
    {
        auto it = path.begin();
        const auto down = *it;
        w.graphEvent (mouseEvent (w.graph, down, mods), 0);
        for (++it; it != path.end(); ++it)
            w.graphEvent (mouseEvent (w.graph, *it, mods, 1, true, down), 1);
        // path.end()[-1] is the last point. The release passes path.size() > 1 where the drags
        // pass true.
        w.graphEvent (mouseEvent (w.graph, path.end()[-1], juce::ModifierKeys(), 1, path.size() > 1, down), 2);
    }

    // Reads back what the processor holds for one LFO's contour; LFO 0 is the default.
    tesk::Breakpoints contour (int lfo = 0) const { return processor->readBreakpoints (lfo); }
};

// Two end points at value 0 with zero curve. The triples are {x, y, curve}, as the curve check in
// DraggedPointsStayInOrder confirms.
tesk::Breakpoints flat()
{
    return contourOf ({ { 0, 0, 0 }, { 1, 0, 0 } });
}
} // namespace

// Runs insert and erase on a copy of a three-point contour, checking the index that insert
// returns, the count, validity and the emptied slot past the end.
TEST (BreakpointsEditing, InsertAndErase)
{
    const auto three = contourOf ({ { 0, 0, 0 }, { 0.5f, 0.2f, 0.3f }, { 1, 0, 0 } });
    struct Case
    {
        const char* what;
        float time, value;
        int index;         // insert's result
        int erased;        // then erase this index
        int count;         // count afterwards
    };
    // Insert puts a new point before any later time and after an equal time, so time 0.5 lands at
    // index 2. It always stays before the end point, so 0.99 also lands at 2. Times 0 and 1 are
    // refused with -1. After an insert, index 0 and index 3 are end points that erase keeps, while
    // index 2 is interior and goes.
    const Case cases[] {
        { "before the interior point", 0.25f, 0.5f, 1, -1, 4 },
        { "equal time goes after", 0.5f, -0.4f, 2, -1, 4 },
        { "never after the last", 0.99f, 2.0f, 2, -1, 4 },
        { "time 0 refused", 0.0f, 0.5f, -1, -1, 3 },
        { "time 1 refused", 1.0f, 0.5f, -1, -1, 3 },
        { "erase the first point", 0.25f, 0.5f, 1, 0, 4 },
        { "erase the last point", 0.25f, 0.5f, 1, 3, 4 },
        { "erase an interior point", 0.25f, 0.5f, 1, 2, 3 },
    };
    for (const auto& c : cases)
    {
        auto b = three;
        EXPECT_EQ (b.insert (c.time, c.value), c.index) << c.what;
        if (c.erased >= 0)
            b.erase (c.erased);
        EXPECT_EQ (b.count, c.count) << c.what;
        EXPECT_TRUE (b.valid()) << c.what;
        // Insert and erase must leave the slot after the last point with x 0.
        EXPECT_EQ (b.points[(size_t) b.count].x, 0.0f) << c.what << ": the slot past the end is empty";
        // The stored value is clamped to [-1, 1], so the 2.0 case reads back 1.0.
        if (c.index > 0 && c.erased < 0)
        {
            EXPECT_EQ (b.points[(size_t) c.index].x, c.time) << c.what;
            EXPECT_EQ (b.points[(size_t) c.index].y, std::clamp (c.value, -1.0f, 1.0f)) << c.what;
        }
    }
    // Index 2 of the untouched three-point contour is its last point, so the count stays 3.
    auto b = three;
    b.erase (2); // the interior point after the erase of "erase an interior point" is the old point 1
    EXPECT_EQ (b.count, 3) << "an end point is never erased";

    // Starting from 2 points, each time i/64 lands at index i, giving 65 points. The 66th insert
    // is refused with -1 and the count is unchanged, so 65 is the limit.
    auto full = flat();
    for (int i = 1; i < 64; ++i)
        ASSERT_EQ (full.insert ((float) i / 64.0f, 0.0f), i);
    EXPECT_EQ (full.count, 65);
    EXPECT_EQ (full.insert (0.5f, 0.0f), -1);
    EXPECT_EQ (full.count, 65);
}

TEST_F (GraphEditing, PressesOnTheContourInsertSnapAndMove)
{
    auto w = open (0);
    processor->publishBreakpoints (0, flat());

    // 1/8 cycle snap: 0.30 lands on 0.25 and 0.3125 on 0.375.
    w->snapBox.setSelectedId (3, juce::dontSendNotification);
    // Two clicks on the flat line at snap id 3. Each click is its own undo step, and the second
    // inserted point (index 2) ends up selected.
    gesture (*w, { point (*w, 0.30f, 0.6f) });
    gesture (*w, { point (*w, 0.3125f, -0.6f) });
    auto c = contour();
    ASSERT_EQ (c.count, 4);
    EXPECT_EQ (c.points[1].x, 0.25f);
    EXPECT_FLOAT_EQ (c.points[1].y, 0.6f);
    EXPECT_EQ (c.points[2].x, 0.375f);
    EXPECT_EQ (w->selectedPoint, 2);
    EXPECT_EQ (w->edits.undoSteps().size(), 2u) << "one gesture, one undo step";

    // 12 px from every point adds one; just under 12 px moves the point there.
    w->snapBox.setSelectedId (1, juce::dontSendNotification);
    // A press 11.9 px below point 1 grabs it and moves it. The value falls by 2 * 11.9 / plot
    // height because the range -1..1 spans the whole plot height; for a 300 px plot, 0.6 becomes
    // about 0.5207.
    const auto p1 = point (*w, 0.25f, 0.6f);
    gesture (*w, { p1.translated (0.0f, 11.9f) });
    EXPECT_EQ (contour().count, 4);
    EXPECT_EQ (w->selectedPoint, 1);
    EXPECT_NEAR (contour().points[1].y, 0.6f - 2.0f * 11.9f / w->plot().getHeight(), 1e-5f);
    // Exactly 12 px from the moved point is outside the grab distance, so this click inserts a
    // fifth point.
    gesture (*w, { point (*w, 0.25f, contour().points[1].y).translated (0.0f, 12.0f) });
    EXPECT_EQ (contour().count, 5);
}

TEST_F (GraphEditing, DraggedPointsStayInOrder)
{
    auto w = open (1);
    processor->publishBreakpoints (1, contourOf ({ { 0, 0, 0 }, { 0.3f, 0.5f, 0.4f }, { 0.6f, -0.5f, 0 }, { 1, 0, 0 } }));
    w->selectSource (1);

    // The interior point keeps index 1. Its time stops at its neighbour's 0.6, while its value
    // follows the pointer to 0.2.
    gesture (*w, { point (*w, 0.3f, 0.5f), point (*w, 0.9f, 0.2f) }); // past its neighbour at 0.6
    auto c = contour (1);
    EXPECT_EQ (c.points[1].x, 0.6f);
    EXPECT_FLOAT_EQ (c.points[1].y, 0.2f);
    EXPECT_EQ (c.points[1].curve, 0.4f) << "a move keeps the curve";

    // Dragging an end point changes only its value: x stays 0 and 1 while y reaches -1 and 1. Each
    // drag is one undo step, three in all.
    gesture (*w, { point (*w, 0.0f, 0.0f), point (*w, 0.4f, -1.0f) });
    gesture (*w, { point (*w, 1.0f, 0.0f), point (*w, 0.1f, 1.0f) });
    c = contour (1);
    EXPECT_EQ (c.points[0].x, 0.0f);
    EXPECT_EQ (c.points[0].y, -1.0f);
    EXPECT_EQ (c.points[3].x, 1.0f);
    EXPECT_EQ (c.points[3].y, 1.0f);
    EXPECT_EQ (w->edits.undoSteps().size(), 3u);

    // A right press on an end point removes nothing; on an empty spot it removes the selected interior point.
    gesture (*w, { point (*w, 1.0f, 1.0f) }, rightButton);
    EXPECT_EQ (contour (1).count, 4);
    // Selecting index 2 (0.6, -0.5) directly. The right press away from every point then removes
    // it, leaving the moved point at 0.6 as index 1.
    w->selectedPoint = 2;
    gesture (*w, { point (*w, 0.3f, -0.9f) }, rightButton);
    EXPECT_EQ (contour (1).count, 3);
    EXPECT_EQ (contour (1).points[1].x, 0.6f);
}

TEST_F (GraphEditing, AFastStrokeFillsTheDrawingAsOneStep)
{
    auto w = open (2);
    processor->publishShape (tesk::MotionShape {}, 2);
    w->selectSource (2);
    // Entry i's centre is at (i + 0.5) / 32; ny 0 means +1 and ny 1 means -1. With only two drag
    // points, entries 2..12 are filled linearly as 1 - 2(j - 2)/10, so entry 7 is 0. Entries 1 and
    // 13 stay untouched.
    gesture (*w, { at (*w, 2.5f / 32.0f, 0.0f), at (*w, 12.5f / 32.0f, 1.0f) }); // from +1 at index 2 to -1 at 12
    const auto d = drawing (2);
    for (int j = 2; j <= 12; ++j)
        EXPECT_NEAR (d[(size_t) j], 1.0f - 2.0f * (float) (j - 2) / 10.0f, 1e-5f) << j;
    EXPECT_EQ (d[1], 0.0f);
    EXPECT_EQ (d[13], 0.0f);
    EXPECT_EQ (w->edits.undoSteps().size(), 1u);
    w->undoEdit();
    EXPECT_EQ (drawing (2), tesk::MotionShape {});
}

// With 8 steps, step(i) is the centre of step i. Ties start on steps 1 and 2, and gate 5 starts at
// 0.2.
TEST_F (GraphEditing, SequencerRowsTieAndGate)
{
    automate (tesk::seqStepsParam, 8.0f);
    automate (tesk::seqTieParam (1), 1.0f);
    automate (tesk::seqTieParam (2), 1.0f);
    automate (tesk::seqGateParam (5), 0.2f);
    auto w = open (3);
    const auto step = [] (int i) { return ((float) i + 0.5f) / 8.0f; };

    // A tied step pressed in the TIE row unties it and every step the drag crosses.
    gesture (*w, { at (*w, step (1), 0.95f), at (*w, step (4), 0.95f) });
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (value (tesk::seqTieParam (i)), 0.0f) << i;
    // An untied step pressed ties every step the drag crosses.
    gesture (*w, { at (*w, step (3), 0.95f), at (*w, step (5), 0.2f) });
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (value (tesk::seqTieParam (i)), i >= 3 && i <= 5 ? 1.0f : 0.0f) << i;

    // A drag from the GATE row up into the VALUE row keeps writing gates, at 1; values do not move.
    const auto stepsBefore = drawing (3);
    // Gate 6 is clamped to 1 where the drag ends in the VALUE row. The step values and the drawing
    // are unchanged, and step 6 becomes the selected step.
    gesture (*w, { at (*w, step (5), 0.6f), at (*w, step (6), 0.1f) });
    EXPECT_EQ (value (tesk::seqGateParam (6)), 1.0f);
    EXPECT_NEAR (value (tesk::seqGateParam (5)), 0.4f, 1e-3f); // 0.6 of the plot: 0.4 of the band's height
    EXPECT_EQ (drawing (3), stepsBefore);
    EXPECT_EQ (w->selectedStep, 6);
    EXPECT_EQ (w->edits.undoSteps().size(), 3u);
}

TEST_F (GraphEditing, EnvelopeNodesFollowThePressTimeScale)
{
    const int base = tesk::envelopeBaseOf (5);
    automate (base, 0.5f);
    automate (base + 1, 0.5f);
    automate (base + 2, 0.5f);
    automate (base + 3, 0.5f);
    auto w = open (5);
    // The plot spans 1.12 times the sum of A, D, one unit and base + 3. If each of these reads
    // 0.5, span is 2.8.
    const float a = value (base), d = value (base + 1), span = (a + d + 1.0f + value (base + 3)) * 1.12f;

    // Press on the decay node and drag: D = tau - A and S = 1 - ny.
    const auto node = at (*w, (a + d) / span, 1.0f - value (base + 2));
    gesture (*w, { node, at (*w, 0.6f, 0.25f) });
    // The span is the one taken at the press, not recomputed as D changes. So nx 0.6 gives D = 0.6
    // * span - A, for example 1.68 - 0.5 = 1.18. A is untouched, and after the release no drag
    // target is left.
    EXPECT_NEAR (value (base + 1), 0.6f * span - a, 1e-4f);
    EXPECT_NEAR (value (base + 2), 0.75f, 1e-4f);
    EXPECT_EQ (value (base), a);
    EXPECT_EQ (w->edits.undoSteps().size(), 1u);
    EXPECT_EQ (w->dragTarget, -1);
}

TEST_F (GraphEditing, SequencerToolsMoveTheFirstStepsOnly)
{
    automate (tesk::seqStepsParam, 4.0f);
    tesk::MotionShape steps {};
    for (int i = 0; i < 32; ++i)
    {
        // Every entry and row value differs across the first steps, so each moved value can be
        // traced back to its origin.
        steps[(size_t) i] = (float) i / 40.0f;
        automate (tesk::seqGateParam (i), (float) (i % 5) / 5.0f);
        automate (tesk::seqChanceParam (i), (float) (i % 3) / 3.0f);
        automate (tesk::seqTieParam (i), (float) (i % 2));
    }
    processor->publishShape (steps, 3);
    auto w = open (3);
    // Reads all 32 values of one per-step parameter family, given its index function.
    const auto row = [this] (auto param) { std::vector<float> v; for (int i = 0; i < 32; ++i) v.push_back (value (param (i))); return v; };
    const auto gates = row (tesk::seqGateParam), chances = row (tesk::seqChanceParam), ties = row (tesk::seqTieParam);

    w->tool (2); // "Shift <"
    for (int i = 0; i < 32; ++i)
    {
        // Only the first 4 (active) steps rotate one place left, so step 3 takes step 0's values.
        // Gates, chances and ties move together with the step values, and steps 4..31 are
        // unchanged.
        const int from = i < 4 ? (i + 1) % 4 : i;
        EXPECT_EQ (drawing (3)[(size_t) i], steps[(size_t) from]) << i;
        EXPECT_EQ (value (tesk::seqGateParam (i)), gates[(size_t) from]) << i;
        EXPECT_EQ (value (tesk::seqChanceParam (i)), chances[(size_t) from]) << i;
        EXPECT_EQ (value (tesk::seqTieParam (i)), ties[(size_t) from]) << i;
    }
    EXPECT_EQ (w->edits.undoSteps().size(), 1u);

    w->tool (4); // "Randomize"
    for (int i = 0; i < 32; ++i)
    {
        // The randomize tool rewrites only the 4 active steps, with values in [-1, 1). The two
        // tools give two undo steps, and two undos restore both the steps and the gates.
        const float v = drawing (3)[(size_t) i];
        if (i < 4)
            EXPECT_TRUE (v >= -1.0f && v < 1.0f) << i;
        else
            EXPECT_EQ (v, steps[(size_t) i]) << i;
    }
    EXPECT_EQ (w->edits.undoSteps().size(), 2u);
    w->undoEdit();
    w->undoEdit();
    EXPECT_EQ (drawing (3), steps);
    EXPECT_EQ (value (tesk::seqGateParam (0)), gates[0]);
}

TEST_F (GraphEditing, LfoAndEnvelopeTools)
{
    // ramp[i] = (i - 16)/16 runs from -1 at entry 0 to 0.9375 at entry 31, so ramp[4] is -0.75 and
    // ramp[8] is -0.5.
    tesk::MotionShape ramp {};
    for (int i = 0; i < 32; ++i)
        ramp[(size_t) i] = (float) (i - 16) / 16.0f;
    processor->publishShape (ramp, 0);
    auto w = open (0);
    struct Case { int tool; int index; float expected; };
    // The expected values, traced: tool 0 turns -0.75 into 0.75. Tool 1 brings entry 31 round to
    // entry 0. Tool 2 is a wrapped 1-2-1 average at entry 0. Tools 3 and 4 keep the sign of -0.5
    // and raise its magnitude to the powers 0.75 and 4/3. Tool 5 gives 1 at entry 8.
    for (const auto& c : { Case { 0, 4, 0.75f }, Case { 1, 0, ramp[31] }, Case { 2, 0, (ramp[31] + 2.0f * ramp[0] + ramp[1]) / 4.0f },
                           Case { 3, 8, -std::pow (0.5f, 0.75f) }, Case { 4, 8, -std::pow (0.5f, 4.0f / 3.0f) }, Case { 5, 8, 1.0f } })
    {
        // Republishing before each tool makes each case start from the plain ramp.
        processor->publishShape (ramp, 0);
        w->tool (c.tool);
        EXPECT_NEAR (drawing (0)[(size_t) c.index], c.expected, 1e-6f) << c.tool;
    }

    const int curves = tesk::curveBaseOf (6);
    for (int i = 0; i < 3; ++i)
        automate (curves + i, 0.5f);
    auto e = open (6);
    // On envelope source 6, tool 0 sets all three curve parameters from 0.5 to 0 in a single undo
    // step.
    e->tool (0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (value (curves + i), 0.0f);
    EXPECT_EQ (e->edits.undoSteps().size(), 1u);
}

TEST_F (GraphEditing, ConversionBothWays)
{
    tesk::MotionShape d {};
    d[0] = -0.5f;
    d[31] = 0.75f;
    processor->publishShape (d, 0);
    // The drawing holds -0.5 at entry 0 and 0.75 at entry 31. Each mode starts from a disabled
    // flat contour and a fresh workshop.
    for (const auto& [mode, closing] : { std::pair { 3.0f, 0.75f }, { 1.0f, -0.5f } })
    {
        auto off = flat();
        off.enabled = false; // drawing mode
        processor->publishBreakpoints (0, off);
        automate (tesk::lfoModeParam (0), mode);
        auto w = open (0);
        w->convertMode();
        const auto c = contour();
        EXPECT_TRUE (c.enabled);
        // The conversion gives one point per entry at time i/32 plus a closing point at 1. Mode 3
        // closes on entry 31 (0.75), and mode 1 closes on entry 0 (-0.5).
        ASSERT_EQ (c.count, 33);
        EXPECT_EQ (c.points[31].x, 31.0f / 32.0f);
        EXPECT_EQ (c.points[32].x, 1.0f);
        EXPECT_EQ (c.points[32].y, closing) << mode;
        EXPECT_EQ (w->edits.undoSteps().size(), 1u);
    }

    // To a drawing: only a "Convert" for the same source and sound of a workshop that still exists.
    const auto three = contourOf ({ { 0, -1, 0.5f }, { 0.4f, 1, 2.0f }, { 1, -0.2f, 0 } });
    processor->publishBreakpoints (0, three);
    auto w = std::make_unique<ModulationWorkshop> (*processor, 0);
    // A question records the workshop, its source and the state generation at the time it was
    // asked.
    const auto ask = [&] { return tesk::ConversionQuestion { w.get(), w->source, processor->stateGeneration.load() }; };

    auto question = ask();
    // Four answers that must all leave the contour enabled, as checked below: a cancel, an answer
    // after the shape was republished, an answer after switching source, and an answer with no
    // workshop.
    tesk::conversionAnswered (question, 0); // "Cancel"
    question = ask();
    processor->publishShape (d, 0);
    tesk::conversionAnswered (question, 1); // the sound changed
    question = ask();
    w->selectSource (1);
    tesk::conversionAnswered (question, 1); // another source
    w->selectSource (0);
    question = ask();
    question.workshop = nullptr;            // the workshop closed
    tesk::conversionAnswered (question, 1);
    EXPECT_TRUE (contour().enabled);

    // A fresh question answered 1 turns the contour off but keeps its 3 points. Entry 0 reads -1,
    // and entry 16 (time 0.5), inside the segment from 0.4, reads 1.
    tesk::conversionAnswered (ask(), 1);
    const auto after = contour();
    EXPECT_FALSE (after.enabled);
    EXPECT_EQ (after.count, 3);
    EXPECT_EQ (drawing (0)[0], -1.0f);
    EXPECT_EQ (drawing (0)[16], 1.0f) << "a hold segment keeps its value";
    EXPECT_EQ (w->edits.undoSteps().size(), 1u);
    // The conversion is one undo step, and undoing it restores the enabled contour with every x, y
    // and curve exactly as before.
    w->undoEdit();
    const auto back = contour();
    EXPECT_TRUE (back.enabled);
    ASSERT_EQ (back.count, 3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE (back.points[i].x == three.points[i].x && back.points[i].y == three.points[i].y && back.points[i].curve == three.points[i].curve) << i;
}
