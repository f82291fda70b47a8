/*
 * Checks the routing tools that connect, edit, mute and disconnect modulation slots and keep an
 * undo history. They run first over a fake that holds the parameters as plain floats and logs
 * every write, then over a real processor's parameter tree. The tools read and write only through
 * the RoutingAccess interface, so a test can change values behind their back to act as host
 * automation, or bump the generation to act as a publish. It then checks whether identity calls
 * are refused and whether the history is dropped. Most cases build a fresh fake and fresh tools,
 * so no earlier edit or history leaks in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "processor/Processor.h"
#include "processor/RoutingTools.h"

namespace
{
// The processor's parameters and generation as plain values, with a log of every write.
struct FakeAccess final : tesk::RoutingAccess
{
    FakeAccess()
    {
        // Every parameter starts at its spec default; the expectations below rely on this default
        // routing leaving slot 2 as the first free slot.
        for (int p = 0; p < tesk::numParams; ++p)
            values[(size_t) p] = tesk::specs[(size_t) p].defaultValue;
    }
    float currentValue (tesk::Param p) const override { return values[(size_t) p]; }
    // Each write is logged as (parameter index, value) in call order, so a test can check the
    // exact sequence a tool writes and that a refused call writes nothing.
    void writeValue (tesk::Param p, float v) override
    {
        values[(size_t) p] = v;
        writes.push_back ({ p, v });
    }
    uint32_t stateGeneration() const override { return generation; }

    std::array<float, tesk::numParams> values {};
    std::vector<std::pair<int, float>> writes;
    // Starts at 13, the same value the parameter-tree test gives its atomic counter; tests pass
    // gen() as the generation a caller last saw.
    uint32_t generation = 13;
};

// Parameters, generation and the tools over them.
struct Bench
{
    // access must be declared before tools: members are built in declaration order, and tools is
    // handed a reference to access.
    FakeAccess access;
    tesk::RoutingTools tools { access };

    int gen() const { return (int) access.generation; }
    // Reaches a slot member through the same slot/member mapping the tools use, but bypasses
    // writeValue, so the change is not logged, as with host automation.
    float& value (int slot, int member) { return access.values[(size_t) tesk::routingParameter (slot, member)]; }
    // Gives slots 0 to 11 sources 1 to 12 (s never reaches 14, so the modulo never wraps), leaving
    // no slot with a zero source and so none free.
    void useAllSlots()
    {
        for (int s = 0; s < 12; ++s)
            value (s, tesk::routeSource) = 1.0f + (float) (s % 14);
    }
};

struct Routing : testing::Test, Bench
{
};

// Target numbers as the tools take them; lfoRate is refused while the parameter at index 46 is
// non-zero.
constexpr int aScan = 0, lfoRate = 30, cScanTarget = 97;
} // namespace

TEST_F (Routing, ConnectRefusesInvalidRequests)
{
    struct Case
    {
        int source, target;
        float lfo1Clock;
        int expected;
    } cases[] {
        { 0, aScan, 0.0f, -2 },   { 15, aScan, 0.0f, -2 },   { 3, 16, 0.0f, -2 }, // 16 ("route") is no target
        { 3, -1, 0.0f, -2 },      { 3, lfoRate, 1.0f, -2 },  { 3, lfoRate, 0.5f, -2 },
        { 3, lfoRate, 0.0f, 2 },  { 14, aScan, 0.0f, 2 },
    };
    for (const auto& c : cases)
    {
        FakeAccess fresh;
        // Index 46 acts as the LFO 1 clock: 1.0 or 0.5 makes lfoRate refused, 0.0 lets it connect.
        // Sources 0 and 15 and targets -1 and 16 are always refused. A refusal returns -2 and
        // writes nothing.
        fresh.values[46] = c.lfo1Clock;
        tesk::RoutingTools t (fresh);
        EXPECT_EQ (t.connect (c.source, c.target), c.expected) << c.source << " -> " << c.target;
        if (c.expected < 0)
        {
            EXPECT_TRUE (fresh.writes.empty());
        }
    }
}

TEST_F (Routing, ConnectWritesTheSlotInItsFixedOrderAsOneStep)
{
    // Slot 2 still counts as free with a destination set; the checks below show connect leaves
    // this 5 in place.
    value (2, tesk::routeDestination) = 5.0f;
    const int slot = tools.connect (6, tesk::modulationTargets[30]); // a C-F target, k = 30
    ASSERT_EQ (slot, 2);

    // k = 30 falls in the ext-destination band and is written as k - 23 = 7 to parameter 135. Slot
    // 2's depth (39) is zeroed first, parameters 165, 333 and 153 are zeroed, the ext destination
    // is written, depth is set to 0.15, and the source (37) comes last.
    const std::vector<std::pair<int, float>> expected {
        { 39, 0.0f }, { 165, 0.0f }, { 333, 0.0f }, { 153, 0.0f }, { 135, 7.0f }, { 39, 0.15f }, { 37, 6.0f },
    };
    EXPECT_EQ (access.writes, expected);
    // The plain destination still reads 5, yet resolvedTarget gives the C-F target, so a non-zero
    // ext destination outranks it.
    EXPECT_EQ (value (2, tesk::routeDestination), 5.0f);
    EXPECT_EQ (tesk::RoutingTools::resolvedTarget (tools.snapshot(), 2), tesk::modulationTargets[30]);
    // All seven writes form a single undo step.
    EXPECT_EQ (tools.undoSteps().size(), 1u);
    EXPECT_TRUE (tools.routeMatches (2, 6, tesk::modulationTargets[30], gen()));

    // Each kind of destination lands in its own parameter, the others cleared.
    struct Case
    {
        int k;
        int member;
        float written;
    } kinds[] { { 0, tesk::routeDestination, 0.0f }, { 23, tesk::routeDestination, 23.0f }, { 24, tesk::routeExtDestination, 1.0f },
                { 56, tesk::routeDepthDestination, 1.0f }, { 59, tesk::routeDepthDestination, 4.0f }, { 60, tesk::routeFxDestination, 1.0f },
                { 79, tesk::routeFxDestination, 20.0f } };
    // From the table: k 0 to 23 go to routeDestination as k itself, k from 24 to
    // routeExtDestination as k - 23, k 56 to 59 to routeDepthDestination as k - 55, and k 60 to 79
    // to routeFxDestination as k - 59.
    for (const auto& c : kinds)
    {
        FakeAccess fresh;
        tesk::RoutingTools t (fresh);
        const int target = tesk::modulationTargets[(size_t) c.k];
        const int s = t.connect (9, target);
        ASSERT_EQ (s, 2) << c.k;
        EXPECT_EQ (fresh.values[(size_t) tesk::routingParameter (s, c.member)], c.written) << c.k;
        EXPECT_EQ (tesk::RoutingTools::resolvedTarget (t.snapshot(), s), target) << c.k;
    }
}

TEST_F (Routing, ConnectFindsAnExistingRouteOrReportsNoFreeSlot)
{
    const int slot = tools.connect (5, cScanTarget);
    ASSERT_GE (slot, 0);
    tools.setMuted (slot, true, 5, cScanTarget, gen());
    const auto steps = tools.undoSteps().size();
    access.writes.clear();

    // Connecting a pair that is already routed returns its slot without writing, without adding a
    // step and without unmuting it.
    EXPECT_EQ (tools.connect (5, cScanTarget), slot);
    EXPECT_TRUE (access.writes.empty());
    EXPECT_EQ (tools.undoSteps().size(), steps);
    EXPECT_EQ (value (slot, tesk::routeMute), 1.0f);

    useAllSlots();
    const auto before = tools.snapshot();
    access.writes.clear();
    // With all 12 slots holding sources, connect returns -1 and the snapshot stays as it was.
    EXPECT_EQ (tools.connect (14, 150), -1);
    EXPECT_TRUE (access.writes.empty());
    EXPECT_EQ (tools.snapshot(), before);
}

TEST_F (Routing, UndoAndRedoAConnection)
{
    // Slot 2 gets a destination, a depth and a mute before connecting, so undo has to put back
    // more than the source.
    value (2, tesk::routeDestination) = 5.0f;
    value (2, tesk::routeDepth) = -0.5f;
    value (2, tesk::routeMute) = 1.0f;
    const auto before = tools.snapshot();
    const int slot = tools.connect (4, 290);
    const auto after = tools.snapshot();
    ASSERT_EQ (slot, 2);

    ASSERT_TRUE (tools.canUndo());
    access.writes.clear();
    ASSERT_TRUE (tools.undo());
    // Undo restores the whole earlier state, including depth -0.5 and mute 1.
    EXPECT_EQ (tools.snapshot(), before);
    // The slot is switched off first and its source written last.
    ASSERT_FALSE (access.writes.empty());
    EXPECT_EQ (access.writes.front(), std::make_pair (37, 0.0f));
    EXPECT_EQ (access.writes.back(), std::make_pair (37, 0.0f));
    EXPECT_FALSE (tools.canUndo());

    ASSERT_TRUE (tools.redo());
    EXPECT_EQ (tools.snapshot(), after);
    // Redo repeats the connect's own values, so depth is 0.15 again, not the -0.5 held before.
    EXPECT_EQ (value (2, tesk::routeDepth), 0.15f);
    EXPECT_FALSE (tools.canRedo());
    EXPECT_TRUE (tools.canUndo());
}

TEST_F (Routing, HistoryKeepsTheLatest64Steps)
{
    // Seventy edits of parameter 33, slot 0's depth, write 0.01 up to 0.70.
    for (int i = 0; i < 70; ++i)
        tools.editParameter (33, (float) (i + 1) / 100.0f);
    ASSERT_EQ (tools.undoSteps().size(), 64u);
    // Of 70 steps the first six are dropped, so the oldest kept step is the seventh edit, which
    // wrote 0.07.
    EXPECT_EQ (tools.undoSteps().front().after[2], 0.07f);
    int undone = 0;
    while (tools.undo())
        ++undone;
    EXPECT_EQ (undone, 64);
    // Undoing all 64 kept steps goes back to the value before the seventh edit, which is the sixth
    // edit's 0.06.
    EXPECT_EQ (value (0, tesk::routeDepth), 0.06f);
}

TEST_F (Routing, ChangesOutsideAnEditDropTheHistory)
{
    struct Case
    {
        const char* name;
        std::function<void (Bench&)> between;
        bool kept;
    } cases[] {
        { "nothing", [] (Bench&) {}, true },
        { "host automation of a depth", [] (Bench& r) { r.value (4, tesk::routeDepth) = 0.3f; }, false },
        { "a publish", [] (Bench& r) { ++r.access.generation; }, false },
        { "a change to another parameter", [] (Bench& r) { r.access.values[43] = -3.0f; }, true },
        { "a routing value becoming NaN", [] (Bench& r) { r.value (7, tesk::routeMute) = NAN; }, false },
    };
    // Host automation of a routing depth, a generation bump, or a routing value turning NaN each
    // drop both undo and redo history. A change to parameter 43, or no change, keeps the history.
    for (const auto& c : cases)
    {
        Bench r;
        r.tools.editParameter (33, 0.5f);
        r.tools.undo();
        r.tools.editParameter (36, 0.25f);
        r.tools.undo(); // one undo step and one redo step
        c.between (r);
        EXPECT_EQ (r.tools.canUndo() || r.tools.canRedo(), c.kept) << c.name;
        EXPECT_EQ (r.tools.redoSteps().size(), c.kept ? 1u : 0u) << c.name;
    }
}

TEST_F (Routing, GestureOutcomes)
{
    struct Case
    {
        const char* name;
        int parameter;
        std::function<void (Bench&)> during;
        size_t undo, redo;
    } cases[] {
        { "named depth changed", 36, [] (Bench& r) { r.access.writeValue (36, 0.4f); }, 2, 0 },
        { "another slot's source changed too", 36,
          [] (Bench& r)
          {
              r.access.writeValue (36, 0.4f);
              r.access.writeValue (34, 5.0f);
          },
          0, 0 },
        { "any parameter, two changed", -1,
          [] (Bench& r)
          {
              r.access.writeValue (36, 0.4f);
              r.access.writeValue (34, 5.0f);
          },
          2, 0 },
        { "nothing changed keeps the redo step", 36, [] (Bench&) {}, 1, 1 },
        { "a publish during the gesture", 36,
          [] (Bench& r)
          {
              r.access.writeValue (36, 0.4f);
              ++r.access.generation;
          },
          0, 0 },
    };
    for (const auto& c : cases)
    {
        // Two edits followed by one undo leave one undo step and one redo step, so each case shows
        // what a gesture does to both.
        Bench r;
        r.tools.editParameter (33, 0.5f);
        r.tools.editParameter (33, 0.6f);
        r.tools.undo(); // one undo step, one redo step
        // A change confined to the named parameter adds one step and clears redo. A change to
        // another slot's parameter as well drops all history. Passing -1 lets any parameters
        // change and records them as one step. No change keeps the redo step. A generation bump
        // during the gesture drops everything.
        r.tools.beginEdit (c.parameter);
        EXPECT_FALSE (r.tools.canUndo()) << c.name; // nothing answers while a gesture is open
        EXPECT_FALSE (r.tools.undo()) << c.name;
        EXPECT_FALSE (r.tools.historyCurrent()) << c.name;
        c.during (r);
        r.tools.endEdit();
        EXPECT_EQ (r.tools.undoSteps().size(), c.undo) << c.name;
        EXPECT_EQ (r.tools.redoSteps().size(), c.redo) << c.name;
        // Whatever the case, after endEdit the confirmed routing equals the present one and the
        // history generation equals the current counter.
        EXPECT_EQ (r.tools.confirmedRouting(), r.tools.snapshot()) << c.name;
        EXPECT_EQ (r.tools.historyGeneration(), r.access.generation) << c.name;

        // Closing again does nothing; a new gesture closes an open one first (edits do not nest).
        r.tools.endEdit();
        EXPECT_EQ (r.tools.undoSteps().size(), c.undo) << c.name;
    }

    // Opening a gesture on 36 while the one on 33 is open closes it first, so the write to 33
    // already counts as a step.
    tools.beginEdit (33);
    access.writeValue (33, 0.9f);
    tools.beginEdit (36);
    EXPECT_EQ (tools.undoSteps().size(), 1u);
    EXPECT_TRUE (tools.editing());
    tools.endEdit();
    EXPECT_FALSE (tools.editing());
}

TEST_F (Routing, EditParameterChecksItsInput)
{
    struct Case
    {
        int parameter;
        float value;
        bool applied;
    } cases[] {
        { 33, 1.0f, true },  { 33, -1.0f, true },  { 33, 1.0001f, false }, { 33, NAN, false },
        { 33, INFINITY, false }, { 43, -6.0f, false }, { 342, 20.0f, true }, { 342, 21.0f, false },
        { -1, 0.0f, false },  { 343, 0.0f, false },
    };
    // Parameter 33 takes finite values in [-1, 1] only, and 342 takes 20 but not 21. Indices -1
    // and 343 are refused, and so is 43 with -6. An applied edit writes and adds exactly one step;
    // a refused one does neither.
    for (const auto& c : cases)
    {
        FakeAccess fresh;
        tesk::RoutingTools t (fresh);
        t.editParameter (c.parameter, c.value);
        EXPECT_EQ (! fresh.writes.empty(), c.applied) << c.parameter << " " << c.value;
        EXPECT_EQ (t.undoSteps().size(), c.applied ? 1u : 0u) << c.parameter << " " << c.value;
    }
}

TEST_F (Routing, RouteIdentityOperations)
{
    const int slot = tools.connect (3, 305);
    ASSERT_GE (slot, 0);
    // Collects members 1 to 6 of a slot, which disconnect must leave unchanged.
    const auto untouched = [&] (int s)
    {
        std::vector<float> v;
        for (int m = 1; m < 7; ++m)
            v.push_back (value (s, m));
        return v;
    };

    // Each call names the slot, the source and target the caller believes it holds, and the
    // generation it saw. Any mismatch refuses the call without touching the depth, as does slot 12
    // or -1, or an amount outside [-1, 1] or not finite.
    EXPECT_TRUE (tools.setAmount (slot, 1.0f, 3, 305, gen()));
    EXPECT_EQ (value (slot, tesk::routeDepth), 1.0f);
    EXPECT_TRUE (tools.setAmount (slot, -1.0f, 3, 305, gen()));
    EXPECT_EQ (value (slot, tesk::routeDepth), -1.0f);
    for (float bad : { 1.0001f, -1.0001f, NAN, INFINITY })
        EXPECT_FALSE (tools.setAmount (slot, bad, 3, 305, gen())) << bad;
    EXPECT_FALSE (tools.setAmount (slot, 0.5f, 3, 305, gen() + 1));
    EXPECT_FALSE (tools.setAmount (slot, 0.5f, 4, 305, gen()));
    EXPECT_FALSE (tools.setAmount (slot, 0.5f, 3, 306, gen()));
    EXPECT_FALSE (tools.setAmount (12, 0.5f, 3, 305, gen()));
    EXPECT_FALSE (tools.setAmount (-1, 0.5f, 3, 305, gen()));
    EXPECT_EQ (value (slot, tesk::routeDepth), -1.0f);

    EXPECT_TRUE (tools.setMuted (slot, true, 3, 305, gen()));
    EXPECT_EQ (value (slot, tesk::routeMute), 1.0f);
    // A stale generation refuses an unmute just as it refuses an amount.
    EXPECT_FALSE (tools.setMuted (slot, false, 3, 305, gen() - 1));
    EXPECT_EQ (value (slot, tesk::routeMute), 1.0f);

    const auto others = untouched (slot);
    // Disconnect writes only the source. Afterwards the identity no longer matches, a second
    // disconnect is refused and connect reuses the same slot.
    EXPECT_TRUE (tools.disconnect (slot, 3, 305, gen()));
    EXPECT_EQ (value (slot, tesk::routeSource), 0.0f);
    EXPECT_EQ (untouched (slot), others);
    EXPECT_FALSE (tools.routeMatches (slot, 3, 305, gen()));
    EXPECT_FALSE (tools.disconnect (slot, 3, 305, gen()));
    EXPECT_EQ (tools.connect (3, 305), slot); // free again
}

TEST_F (Routing, IdentityComparesTheGenerationAsTheUnsignedCounter)
{
    // The int a caller passes is compared as the same 32 bits: 0xffffffff matches -1 and
    // 0x80000000 matches INT_MIN, while 0 matches neither.
    access.generation = 0xffffffffu;
    tools.historyCurrent();
    EXPECT_TRUE (tools.routeMatches (0, 1, 0, -1)); // slot 1 defaults: LFO 1 to "aScan"
    access.generation = 0x80000000u;
    EXPECT_TRUE (tools.routeMatches (0, 1, 0, std::numeric_limits<int>::min()));
    EXPECT_FALSE (tools.routeMatches (0, 1, 0, 0));
}

TEST_F (Routing, NonFiniteRouteValuesCountAsZero)
{
    // Slot 0's NaN source counts as 0, so its default route no longer matches and connect (2, 20)
    // takes slot 0. Slot 1's source 1e30 is finite, so slot 1 stays occupied.
    value (0, tesk::routeSource) = NAN;
    value (1, tesk::routeSource) = 1e30f;
    value (1, tesk::routeFxDestination) = -INFINITY;
    EXPECT_EQ (tesk::wholeRouteValue (NAN), 0);
    EXPECT_EQ (tesk::wholeRouteValue (-INFINITY), 0);
    // Conversion truncates toward zero: -2.7 gives -2, not -3.
    EXPECT_EQ (tesk::wholeRouteValue (-2.7f), -2);
    EXPECT_FALSE (tools.routeMatches (0, 1, 0, gen()));
    // The infinite filter-FX destination counts as none: slot 2's own destination ("aBend") holds.
    EXPECT_EQ (tesk::RoutingTools::resolvedTarget (tools.snapshot(), 1), 1);
    EXPECT_EQ (tools.connect (2, 20), 0); // slot 1, with a NaN source, is free
}

// The processor's own access: every write is one host gesture through the normalised range.
TEST (RoutingParameterTree, WritesAreHostGesturesAndUndoRestoresTheTree)
{
    TeskProcessor processor;
    std::atomic<uint32_t> generation { 13 };
    // The atomic counter serves as the generation for identity checks, here 13.
    tesk::ParameterTreeRouting access (processor.parameters, generation);
    tesk::RoutingTools tools (access);

    // Counts value changes and gesture begins and ends on the one parameter it is attached to,
    // "depth3", the depth of slot index 2.
    struct Counter final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
        int changes = 0, begins = 0, ends = 0;
    } counter;
    auto* depth = processor.parameters.getParameter ("depth3");
    depth->addListener (&counter);

    // Target 18 lands in dst3 as 13. The depth sees two gestures, one per write: 0 first, then
    // 0.15.
    const int slot = tools.connect (7, 18);
    ASSERT_EQ (slot, 2);
    EXPECT_EQ (counter.begins, 2); // depth 0, then 0.15
    EXPECT_EQ (counter.ends, 2);
    // The normalised round trip turns 0.15 into the nearest value the range gives back.
    EXPECT_NEAR (processor.parameters.getRawParameterValue ("depth3")->load(), 0.15f, 1e-6f);
    EXPECT_EQ (processor.parameters.getRawParameterValue ("src3")->load(), 7.0f);
    EXPECT_EQ (processor.parameters.getRawParameterValue ("dst3")->load(), 13.0f);
    EXPECT_TRUE (tools.routeMatches (slot, 7, 18, 13));

    ASSERT_TRUE (tools.undo());
    EXPECT_EQ (processor.parameters.getRawParameterValue ("src3")->load(), 0.0f);
    EXPECT_EQ (processor.parameters.getRawParameterValue ("depth3")->load(), 0.0f);
    EXPECT_TRUE (tools.canRedo());
    ASSERT_TRUE (tools.redo());
    EXPECT_TRUE (tools.routeMatches (slot, 7, 18, 13));
    // Removed before the end of scope because counter, declared after processor, is destroyed
    // first.
    depth->removeListener (&counter);
}
