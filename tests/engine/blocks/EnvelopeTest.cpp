#include <gtest/gtest.h>

#include "engine/blocks/Envelope.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace
{
using tesk::Envelope;

static_assert (std::is_trivially_copyable_v<Envelope>, "voices copy their envelopes whole on the audio thread");

struct EnvelopeShape
{
    float attackSeconds = 0.01f;
    float decaySeconds = 0.1f;
    float sustain = 0.5f;
    double rate = 192000.0;
    float attackCurve = 0.0f;
    float decayCurve = 0.0f;
    float releaseCurve = 0.0f;
    bool loop = false;
    float loopStart = 0.0f;
    float loopEnd = 1.0f;
};

float tick (Envelope& envelope, const EnvelopeShape& s)
{
    return envelope.tick (s.attackSeconds, s.decaySeconds, s.sustain, s.rate,
                          s.attackCurve, s.decayCurve, s.releaseCurve, s.loop, s.loopStart, s.loopEnd);
}

Envelope started()
{
    Envelope envelope;
    envelope.stage = Envelope::stageAttack;
    return envelope;
}

// Ticks until the envelope leaves `stage`; returns the number of ticks taken, the last one included.
long ticksWhileIn (Envelope& envelope, const EnvelopeShape& s, int stage, long limit = 10'000'000)
{
    long ticks = 0;

    while (envelope.stage == stage && ticks < limit)
    {
        tick (envelope, s);
        ++ticks;
    }

    return ticks;
}

// What a single-precision accumulator of the same increment needs to reach 1 from `fromLevel`.
long floatAttackTicks (float attackSeconds, double rate, float fromLevel = 0.0f)
{
    const auto increment = (float) (1.0 / ((double) attackSeconds * rate));
    auto level = fromLevel;
    long ticks = 0;

    do
    {
        level += increment;
        ++ticks;
    } while (level < 1.0f);

    return ticks;
}

// What a single-precision countdown of the same step needs to reach 0.
long floatReleaseTicks (float fromLevel, float releaseSeconds, double rate)
{
    const auto step = fromLevel / (float) ((double) releaseSeconds * rate);
    auto level = fromLevel;
    long ticks = 0;

    do
    {
        level -= step;
        ++ticks;
    } while (level > 0.0f);

    return ticks;
}

//==============================================================================
TEST (EnvelopeAttack, PeaksOnTheStepASinglePrecisionSumGives)
{
    struct Case
    {
        float attackSeconds;
        double rate;
        float fromLevel;
    };

    // Each of the later rows differs by one or more steps between a float and a double accumulator.
    const Case cases[] {
        { 0.001f, 192000.0, 0.0f }, // 1/192 per step
        { 0.002f, 192000.0, 0.0f },
        { 0.005f, 192000.0, 0.0f },
        { 0.02f, 176400.0, 0.0f },
        { 0.1f, 192000.0, 0.0f },
        { 0.5f, 192000.0, 0.0f },
        { 0.25f, 176400.0, 0.0f },
        { 0.1f, 192000.0, 0.4f }, // a retriggered voice keeps its level and climbs from there
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "attack " << c.attackSeconds << " s at " << c.rate << " steps/s from "
                                         << c.fromLevel);
        EnvelopeShape shape;
        shape.attackSeconds = c.attackSeconds;
        shape.rate = c.rate;

        auto envelope = started();
        envelope.level = c.fromLevel;

        float previous = envelope.level;
        long ticks = 0;

        while (envelope.stage == Envelope::stageAttack && ticks < 10'000'000)
        {
            const auto out = tick (envelope, shape);
            ++ticks;

            if (envelope.stage == Envelope::stageAttack)
            {
                ASSERT_LT (out, 1.0f);
                ASSERT_GT (out, previous);
                previous = out;
            }
            else
            {
                EXPECT_EQ (out, 1.0f);
            }
        }

        EXPECT_EQ (ticks, floatAttackTicks (c.attackSeconds, c.rate, c.fromLevel));

        // Single-precision drift stays small against the nominal duration.
        const double nominal = (1.0 - c.fromLevel) * c.attackSeconds * c.rate;
        EXPECT_NEAR ((double) ticks, nominal, 0.01 * nominal + 1.0);
        EXPECT_EQ (envelope.level, 1.0f);
        EXPECT_EQ (envelope.stage, Envelope::stageDecay);
    }

    // The shortest attack at 192 kHz, pinned as a number: 1/192 in single precision peaks on step 193.
    EnvelopeShape shortest;
    shortest.attackSeconds = 0.001f;
    shortest.rate = 192000.0;
    auto envelope = started();
    EXPECT_EQ (ticksWhileIn (envelope, shortest, Envelope::stageAttack), 193);
}

TEST (EnvelopeDecay, FallsToTheSustainLevelInTheDecayTimeAndHoldsIt)
{
    struct Case
    {
        float decaySeconds;
        float sustain;
        float decayCurve;
    };

    const Case cases[] {
        { 0.1f, 0.5f, 0.0f },
        { 0.3f, 0.0f, 0.0f },
        { 0.05f, 0.25f, 1.0f },
        { 0.2f, 0.75f, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "decay " << c.decaySeconds << " s to " << c.sustain << ", curve "
                                         << c.decayCurve);
        EnvelopeShape shape;
        shape.attackSeconds = 0.001f;
        shape.decaySeconds = c.decaySeconds;
        shape.sustain = c.sustain;
        shape.rate = 48000.0;
        shape.decayCurve = c.decayCurve;

        auto envelope = started();
        ticksWhileIn (envelope, shape, Envelope::stageAttack);

        float previous = 1.0f;
        long ticks = 0;

        while (envelope.stage == Envelope::stageDecay && ticks < 10'000'000)
        {
            const auto out = tick (envelope, shape);
            ++ticks;
            ASSERT_LE (out, previous);
            ASSERT_GE (out, c.sustain);
            previous = out;
        }

        const double nominal = c.decaySeconds * shape.rate;
        EXPECT_NEAR ((double) ticks, nominal, 0.01 * nominal + 1.0);
        EXPECT_EQ (envelope.stage, Envelope::stageSustain);

        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (tick (envelope, shape), c.sustain);

        // In sustain the level follows the parameter at once.
        shape.sustain = 0.9f;
        EXPECT_EQ (tick (envelope, shape), 0.9f);
        EXPECT_EQ (envelope.stage, Envelope::stageSustain);
    }
}

TEST (EnvelopeDecay, FullSustainEndsTheDecayAtOnceWhateverItsCurve)
{
    for (const float decayCurve : { 0.0f, 1.0f, -1.0f, 0.5f })
    {
        SCOPED_TRACE (testing::Message() << "decay curve " << decayCurve);
        EnvelopeShape shape;
        shape.attackSeconds = 0.001f;
        shape.decaySeconds = 2.0f;
        shape.sustain = 1.0f;
        shape.decayCurve = decayCurve;

        auto envelope = started();
        ticksWhileIn (envelope, shape, Envelope::stageAttack);
        ASSERT_EQ (envelope.stage, Envelope::stageDecay);

        EXPECT_EQ (tick (envelope, shape), 1.0f);
        EXPECT_EQ (envelope.stage, Envelope::stageSustain);

        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (tick (envelope, shape), 1.0f);
    }
}

//==============================================================================
TEST (EnvelopeCurves, HalfwayThroughEachStage)
{
    // At 64 steps per second over 1 s stages with sustain 0.5 every level step (1/64 up, 0.5/64 down) is
    // exact in float, so the halfway points are exact and only pow's last-bit rounding is left: hence
    // the 1e-6 relative tolerance.
    struct Case
    {
        const char* what;
        int stage;
        float curve;
        float expected;
    };

    const Case cases[] {
        { "straight attack", Envelope::stageAttack, 0.0f, 0.5f },
        { "slow-starting attack", Envelope::stageAttack, 1.0f, 0.0625f },
        { "fast-starting attack", Envelope::stageAttack, -1.0f, 0.840896f },
        { "straight decay", Envelope::stageDecay, 0.0f, 0.5f + 0.5f * 0.5f },
        { "decay curve 1", Envelope::stageDecay, 1.0f, 0.5f + 0.5f * 0.0625f },
        { "decay curve -1", Envelope::stageDecay, -1.0f, 0.5f + 0.5f * 0.840896f },
        { "decay curve 0.5", Envelope::stageDecay, 0.5f, 0.5f + 0.5f * 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EnvelopeShape shape;
        shape.attackSeconds = 1.0f;
        shape.decaySeconds = 1.0f;
        shape.sustain = 0.5f;
        shape.rate = 64.0;
        (c.stage == Envelope::stageAttack ? shape.attackCurve : shape.decayCurve) = c.curve;

        auto envelope = started();
        const int ticks = c.stage == Envelope::stageAttack ? 32 : 64 + 32;
        float out = 0.0f;

        for (int i = 0; i < ticks; ++i)
            out = tick (envelope, shape);

        ASSERT_EQ (envelope.stage, c.stage);
        EXPECT_NEAR (out, c.expected, 1e-6f * c.expected);
    }
}

TEST (EnvelopeCurves, ReleaseBendsTheFractionOfTheLevelLeftFromTheOutputAtRelease)
{
    // Halfway through the release the level is half its start, to within the float drift of the
    // countdown (a few ulps per step, raised to the fourth power by curve 1): 1e-3 relative.
    struct Case
    {
        const char* what;
        float sustain;
        float attackCurve;
        float releaseCurve;
        bool releaseInAttack; // released halfway up the attack instead of in sustain
        float expectedHalfway;
    };

    const Case cases[] {
        { "from sustain 0.8, curve 1", 0.8f, 0.0f, 1.0f, false, 0.8f * 0.0625f },
        { "from sustain 0.8, curve -1", 0.8f, 0.0f, -1.0f, false, 0.8f * 0.840896f },
        { "from sustain 0.6, straight", 0.6f, 0.0f, 0.0f, false, 0.3f },
        // Bent attack: the release starts at the heard 0.0625, not at the linear level 0.5.
        { "from a bent attack, straight release", 0.5f, 1.0f, 0.0f, true, 0.0625f * 0.5f },
        { "from a bent attack, release curve 1", 0.5f, 1.0f, 1.0f, true, 0.0625f * 0.0625f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EnvelopeShape shape;
        shape.attackSeconds = 1.0f;
        shape.decaySeconds = 0.01f;
        shape.sustain = c.sustain;
        shape.rate = 64.0;
        shape.attackCurve = c.attackCurve;
        shape.releaseCurve = c.releaseCurve;

        auto envelope = started();
        float before = 0.0f;

        if (c.releaseInAttack)
        {
            for (int i = 0; i < 32; ++i)
                before = tick (envelope, shape);
        }
        else
        {
            while (envelope.stage != Envelope::stageSustain)
                before = tick (envelope, shape);
        }

        const float releaseSeconds = 1.0f;
        const double releaseRate = 400.0;
        shape.rate = releaseRate;
        envelope.release (releaseSeconds, releaseRate);
        ASSERT_EQ (envelope.stage, Envelope::stageRelease);

        // No jump: the first release step moves the output by at most one step's worth.
        const auto first = tick (envelope, shape);
        EXPECT_NEAR (first, before, 5.0f * before / (float) (releaseSeconds * releaseRate));

        float out = first;

        for (int i = 1; i < 200; ++i)
            out = tick (envelope, shape);

        EXPECT_NEAR (out, c.expectedHalfway, 1e-3f * c.expectedHalfway);
        EXPECT_NEAR (envelope.position, 3.5f, 1e-3f);

        const auto remaining = ticksWhileIn (envelope, shape, Envelope::stageRelease);
        EXPECT_NEAR ((double) remaining, 200.0, 0.01 * 200.0 + 1.0);
        EXPECT_EQ (envelope.output, 0.0f);
    }
}

//==============================================================================
TEST (EnvelopeLinear, StraightCurvesOutputTheLevelThroughAWholeNote)
{
    EnvelopeShape shape;
    shape.attackSeconds = 0.01f;
    shape.decaySeconds = 0.02f;
    shape.sustain = 0.6f;
    shape.rate = 48000.0;

    auto envelope = started();
    std::vector<int> stagesSeen;

    for (int i = 0; i < 2400; ++i)
    {
        const auto out = tick (envelope, shape);
        ASSERT_EQ (out, envelope.level) << "tick " << i;

        if (stagesSeen.empty() || stagesSeen.back() != envelope.stage)
            stagesSeen.push_back (envelope.stage);
    }

    ASSERT_EQ (envelope.stage, Envelope::stageSustain);
    ASSERT_EQ (envelope.level, 0.6f);

    const float releaseSeconds = 0.5f;
    const double nominalTicks = releaseSeconds * shape.rate;
    envelope.release (releaseSeconds, shape.rate);

    long ticks = 0;

    while (envelope.stage == Envelope::stageRelease)
    {
        const auto out = tick (envelope, shape);
        ++ticks;
        ASSERT_EQ (out, envelope.level) << "tick " << ticks;
        // A straight line from 0.6 to 0, to within the float drift of the countdown.
        ASSERT_NEAR (out, std::max (0.0, 0.6 * (1.0 - (double) ticks / nominalTicks)), 0.6 * 0.01);

        if (stagesSeen.back() != envelope.stage)
            stagesSeen.push_back (envelope.stage);
    }

    EXPECT_EQ (ticks, floatReleaseTicks (0.6f, releaseSeconds, shape.rate));
    EXPECT_EQ (stagesSeen, (std::vector<int> { 1, 2, 3, 4, 0 }));
    EXPECT_EQ (tick (envelope, shape), 0.0f);
}

TEST (EnvelopeRelease, ReachesZeroOnTheStepASinglePrecisionCountdownGives)
{
    // Nominally r seconds; the float step drifts by up to about 1 %, so the count is compared with a
    // countdown done the same way and the drift is bounded separately.
    struct Case
    {
        float fromLevel;
        float releaseSeconds;
        double rate;
    };

    const Case cases[] {
        { 0.6f, 0.5f, 192000.0 },
        { 1.0f, 0.005f, 192000.0 },
        { 0.3f, 0.3f, 176400.0 },
        { 0.8f, 1.0f, 192000.0 },
        { 0.6f, 4.0f, 192000.0 },
        { 0.05f, 2.0f, 48000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "from " << c.fromLevel << " over " << c.releaseSeconds << " s at "
                                         << c.rate);
        EnvelopeShape shape;
        shape.sustain = c.fromLevel;
        shape.rate = c.rate;

        auto envelope = started();
        envelope.level = c.fromLevel;
        envelope.stage = Envelope::stageSustain;
        tick (envelope, shape);

        envelope.release (c.releaseSeconds, c.rate);
        const auto ticks = ticksWhileIn (envelope, shape, Envelope::stageRelease);

        EXPECT_EQ (ticks, floatReleaseTicks (c.fromLevel, c.releaseSeconds, c.rate));
        const double nominal = c.releaseSeconds * c.rate;
        EXPECT_NEAR ((double) ticks, nominal, 0.012 * nominal + 1.0);
        EXPECT_EQ (envelope.stage, Envelope::stageIdle);
        EXPECT_EQ (envelope.level, 0.0f);
        EXPECT_EQ (envelope.position, 4.0f);
    }
}

TEST (EnvelopeRelease, LeavesIdleAndReleasingEnvelopesAlone)
{
    EnvelopeShape shape;

    Envelope idle;
    idle.release (0.2f, shape.rate);
    EXPECT_EQ (idle.stage, Envelope::stageIdle);
    EXPECT_EQ (tick (idle, shape), 0.0f);
    EXPECT_EQ (idle.position, 4.0f);

    // A second release must not restart the fall from the current level with a new time.
    auto releasing = started();
    releasing.level = 0.8f;
    releasing.stage = Envelope::stageSustain;
    releasing.release (1.0f, shape.rate);
    const auto firstStep = releasing.releaseStep;

    for (int i = 0; i < 1000; ++i)
        tick (releasing, shape);

    releasing.release (0.005f, shape.rate);
    EXPECT_EQ (releasing.releaseStep, firstStep);
    EXPECT_EQ (releasing.releaseLevel, 0.8f);

    // Released before the first attack step: nothing to fall from, idle on the next step.
    auto silent = started();
    silent.release (0.5f, shape.rate);
    EXPECT_EQ (tick (silent, shape), 0.0f);
    EXPECT_EQ (silent.stage, Envelope::stageIdle);
}

TEST (EnvelopePosition, RunsThroughTheDisplayRangesOfANote)
{
    EnvelopeShape shape;
    shape.attackSeconds = 0.01f;
    shape.decaySeconds = 0.03f;
    shape.sustain = 0.5f;
    shape.rate = 48000.0;
    shape.decayCurve = 0.7f; // the display follows the linear level whatever the curves

    auto envelope = started();
    float previous = 0.0f;

    while (envelope.stage != Envelope::stageSustain)
    {
        tick (envelope, shape);

        if (envelope.stage == Envelope::stageSustain)
            break;

        ASSERT_GE (envelope.position, previous);
        ASSERT_LE (envelope.position, 1.0f + 1e-6f);
        previous = envelope.position;
    }

    // Attack and decay share the 0-1 range in proportion to their times.
    EXPECT_NEAR (previous, 1.0f, 1e-3f);
    EXPECT_EQ (envelope.position, 2.0f);

    envelope.release (0.01f, shape.rate);
    previous = 3.0f;

    while (envelope.stage == Envelope::stageRelease)
    {
        tick (envelope, shape);
        ASSERT_GE (envelope.position, previous);
        ASSERT_LE (envelope.position, 4.0f);
        previous = envelope.position;
    }

    EXPECT_EQ (envelope.position, 4.0f);

    // The attack-to-decay boundary sits at attack / (attack + decay).
    auto atPeak = started();
    ticksWhileIn (atPeak, shape, Envelope::stageAttack);
    EXPECT_NEAR (atPeak.position, 0.25f, 1e-6f);
}

//==============================================================================
// Ticks of a looping envelope at which the loop clock jumped back.
std::vector<long> loopJumps (Envelope& envelope, const EnvelopeShape& shape, long ticks, std::vector<float>* outputs = nullptr)
{
    std::vector<long> jumps;

    for (long i = 0; i < ticks; ++i)
    {
        const auto before = envelope.loopTime;
        const auto out = tick (envelope, shape);

        if (outputs != nullptr)
            outputs->push_back (out);

        if (envelope.loopTime < before)
            jumps.push_back (i);
    }

    return jumps;
}

TEST (EnvelopeLoop, RepeatsItsRegionWithThePeriodOfTheRegionLength)
{
    struct Case
    {
        float attackSeconds;
        float decaySeconds;
        float loopStart;
        float loopEnd;
        double expectedPeriodSeconds;
    };

    const Case cases[] {
        { 0.1f, 0.1f, 0.5f, 1.0f, 0.1 },     // the decay from the peak, again and again
        { 0.1f, 0.1f, 0.0f, 1.0f, 0.2 },     // the whole attack and decay
        { 0.05f, 0.35f, 0.25f, 0.75f, 0.2 }, // a region across the attack-decay boundary
        { 1.0f, 1.0f, 0.99f, 0.01f, 0.002 }, // crossed: the end is raised to start + 0.1 % of 2 s
        { 0.2f, 0.2f, -0.5f, 0.005f, 0.004 }, // out of range: start 0, end 1 % of the total
        { 0.2f, 0.2f, 0.5f, 2.0f, 0.2 },     // out of range: end held at 1
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "attack " << c.attackSeconds << ", decay " << c.decaySeconds
                                         << ", loop " << c.loopStart << " to " << c.loopEnd);
        EnvelopeShape shape;
        shape.attackSeconds = c.attackSeconds;
        shape.decaySeconds = c.decaySeconds;
        shape.sustain = 0.3f;
        shape.rate = 12000.0;
        shape.loop = true;
        shape.loopStart = c.loopStart;
        shape.loopEnd = c.loopEnd;

        const double total = (double) c.attackSeconds + (double) c.decaySeconds;
        const double start = total * std::clamp ((double) c.loopStart, 0.0, 0.99);
        auto envelope = started();

        const auto jumps = loopJumps (envelope, shape, (long) ((start + 4.5 * c.expectedPeriodSeconds) * shape.rate));
        ASSERT_EQ (jumps.size(), 4u);

        // The mean period is the region length; single periods round to whole steps.
        const double periodTicks = c.expectedPeriodSeconds * shape.rate;
        const double meanPeriod = double (jumps.back() - jumps.front()) / double (jumps.size() - 1);
        EXPECT_NEAR (meanPeriod, periodTicks, 1e-3 * periodTicks + 0.01);

        for (size_t i = 1; i < jumps.size(); ++i)
            ASSERT_LE (std::abs ((double) (jumps[i] - jumps[i - 1]) - periodTicks), 1.0);

        // The first jump comes when the clock reaches the loop end.
        EXPECT_NEAR ((double) jumps.front(), (start + c.expectedPeriodSeconds) * shape.rate, 1.0);

        // Looping never settles into sustain, and the display stays inside attack and decay.
        EXPECT_TRUE (envelope.looped);
        EXPECT_NE (envelope.stage, Envelope::stageSustain);
        EXPECT_GE (envelope.position, (float) (start / total) - 1e-6f);
        EXPECT_LE (envelope.position, 1.0f);
    }
}

TEST (EnvelopeLoop, HalfAttackHalfDecayRegionReplaysTheDecayFromThePeak)
{
    // attack 0.1 s, decay 0.1 s, loop 0.5-1: after the first 0.2 s the decay repeats every 0.1 s.
    EnvelopeShape shape;
    shape.attackSeconds = 0.1f;
    shape.decaySeconds = 0.1f;
    shape.sustain = 0.25f;
    shape.rate = 10000.0;
    shape.decayCurve = 1.0f;
    shape.loop = true;
    shape.loopStart = 0.5f;
    shape.loopEnd = 1.0f;

    auto envelope = started();
    std::vector<float> outputs;
    loopJumps (envelope, shape, 8000, &outputs);

    // The first pass rises through the attack to the peak at 0.1 s.
    EXPECT_NEAR (outputs[499], 0.5f, 1e-3f);
    EXPECT_NEAR (outputs[998], 1.0f, 1e-3f);

    // From there on each 0.1 s repeats the one before: a decay from the peak to the sustain level.
    for (size_t i = 1000; i + 1000 < outputs.size(); ++i)
        ASSERT_NEAR (outputs[i + 1000], outputs[i], 4e-3f) << "tick " << i;

    for (size_t period = 1; period < 7; ++period)
    {
        const auto begin = period * 1000;
        EXPECT_GT (outputs[begin], 0.98f);
        // Halfway down the bent decay: 0.25 + 0.75 x 0.5^4.
        EXPECT_NEAR (outputs[begin + 499], 0.25f + 0.75f * 0.0625f, 2e-3f);
        EXPECT_LT (outputs[begin + 998], 0.2501f);
    }
}

TEST (EnvelopeLoop, ReleaseWhileLoopingContinuesFromTheLoopedOutput)
{
    struct Case
    {
        const char* what;
        long ticksBeforeRelease;
        float releaseCurve;
    };

    // Loop over the middle of a 0.1 s attack and 0.1 s decay at 10 k steps per second.
    const Case cases[] {
        { "in the attack, second pass", 1750, 0.0f },
        { "in the decay, curved release", 1200, 1.0f },
        { "in the first attack", 300, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EnvelopeShape shape;
        shape.attackSeconds = 0.1f;
        shape.decaySeconds = 0.1f;
        shape.sustain = 0.2f;
        shape.rate = 10000.0;
        shape.attackCurve = 1.0f;
        shape.decayCurve = -0.5f;
        shape.releaseCurve = c.releaseCurve;
        shape.loop = true;
        shape.loopStart = 0.25f;
        shape.loopEnd = 0.75f;

        auto envelope = started();
        float before = 0.0f;

        for (long i = 0; i < c.ticksBeforeRelease; ++i)
            before = tick (envelope, shape);

        ASSERT_TRUE (envelope.looped);
        const float releaseSeconds = 0.05f;
        envelope.release (releaseSeconds, shape.rate);
        EXPECT_EQ (envelope.releaseOutput, before);
        EXPECT_EQ (envelope.releaseLevel, before);

        // The loop switch stays on in release; it must not pull the envelope back into the loop.
        const auto first = tick (envelope, shape);
        EXPECT_EQ (envelope.stage, Envelope::stageRelease);
        EXPECT_LE (first, before);
        EXPECT_NEAR (first, before, 5.0f * before / (float) (releaseSeconds * shape.rate));

        float previous = first;
        long ticks = 1;

        while (envelope.stage == Envelope::stageRelease && ticks < 100000)
        {
            const auto out = tick (envelope, shape);
            ++ticks;
            ASSERT_LE (out, previous);
            ASSERT_GE (envelope.position, 3.0f);
            ASSERT_LE (envelope.position, 4.0f);
            previous = out;
        }

        EXPECT_EQ (ticks, floatReleaseTicks (before, releaseSeconds, shape.rate));
        EXPECT_EQ (envelope.stage, Envelope::stageIdle);
        EXPECT_EQ (envelope.output, 0.0f);
        EXPECT_EQ (envelope.position, 4.0f);
    }
}

TEST (EnvelopeLoop, SwitchingTheLoopOnAndOffMidNote)
{
    EnvelopeShape shape;
    shape.attackSeconds = 0.01f;
    shape.decaySeconds = 0.1f;
    shape.sustain = 0.4f;
    shape.rate = 10000.0;

    // On in sustain, never looped yet: the loop clock starts at 0, so the attack starts again.
    auto envelope = started();

    for (int i = 0; i < 2000; ++i)
        tick (envelope, shape);

    ASSERT_EQ (envelope.stage, Envelope::stageSustain);
    shape.loop = true;
    EXPECT_NEAR (tick (envelope, shape), 0.01f, 1e-5f);
    EXPECT_EQ (envelope.stage, Envelope::stageAttack);

    // Off in the middle of the decay: the plain stages carry on from the current level.
    for (int i = 0; i < 600; ++i)
        tick (envelope, shape);

    ASSERT_EQ (envelope.stage, Envelope::stageDecay);
    const auto levelAtSwitch = envelope.level;
    shape.loop = false;
    const auto next = tick (envelope, shape);
    EXPECT_LT (next, levelAtSwitch);
    EXPECT_NEAR (next, levelAtSwitch, 1e-3f);

    const auto rest = ticksWhileIn (envelope, shape, Envelope::stageDecay);
    const double expectedRest = (levelAtSwitch - shape.sustain) / (1.0 - shape.sustain) * shape.decaySeconds * shape.rate;
    EXPECT_NEAR ((double) rest, expectedRest, 0.01 * expectedRest + 2.0);
    EXPECT_EQ (envelope.stage, Envelope::stageSustain);
}

TEST (EnvelopeRange, OutputStaysFiniteAndWithinZeroToOneAtTheParameterExtremes)
{
    struct Case
    {
        float attackSeconds;
        float decaySeconds;
        float sustain;
        float curve;
        float loopStart;
        float loopEnd;
    };

    const Case cases[] {
        { 0.001f, 0.005f, 0.0f, 1.0f, 0.0f, 0.01f },
        { 0.001f, 0.005f, 1.0f, -1.0f, 0.99f, 1.0f },
        { 2.0f, 3.0f, 0.5f, 1.0f, 0.99f, 0.01f },
        { 0.001f, 3.0f, 0.0f, -1.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        for (const bool loop : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "attack " << c.attackSeconds << ", decay " << c.decaySeconds
                                             << ", sustain " << c.sustain << ", curve " << c.curve << ", loop " << loop);
            EnvelopeShape shape { c.attackSeconds, c.decaySeconds, c.sustain, 48000.0, c.curve, -c.curve, c.curve,
                          loop, c.loopStart, c.loopEnd };
            auto envelope = started();

            for (int i = 0; i < 5000; ++i)
            {
                const auto out = tick (envelope, shape);
                ASSERT_TRUE (std::isfinite (out));
                ASSERT_GE (out, 0.0f);
                ASSERT_LE (out, 1.0f);
                ASSERT_TRUE (std::isfinite (envelope.position));
            }

            envelope.release (0.005f, shape.rate);

            for (int i = 0; i < 300 && envelope.stage != Envelope::stageIdle; ++i)
            {
                const auto out = tick (envelope, shape);
                ASSERT_TRUE (std::isfinite (out));
                ASSERT_GE (out, 0.0f);
                ASSERT_LE (out, 1.0f);
            }

            EXPECT_EQ (envelope.stage, Envelope::stageIdle);
        }
    }
}
} // namespace
