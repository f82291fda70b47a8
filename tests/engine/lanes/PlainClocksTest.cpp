/*
 * Checks the plain modulation path's lane stepping against a one-voice reference that steps each
 * voice's LFO clocks, random hold and sequencer operation for operation. VoiceClocks is that
 * reference: put copies it into one lane of a PlainClocks, caseVoice builds a set with one voice
 * carrying a case's clocks, and holds compares a lane with a reference voice. The first test steps
 * the lanes with advancePlainClocks one step at a time. The second steps a whole sample with
 * advancePlainClocksSample, with the increments changing after the first step. In both, resting
 * voices must keep exactly what was put in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/blocks/OscillatorCore.h"
#include "engine/lanes/PlainClocks.h"
#include "engine/support/SameBits.h"

namespace tesk
{
namespace
{
using testing::sameBits;

/** One voice's clocks as its own modulation step keeps them. */
struct VoiceClocks
{
    // Three LFOs per voice, and only LFO 2 passing one draws a new random value.
    double lfoClocks[3], lfoIncrements[3], lfoPhases[3];
    double sequencerClock, sequencerPosition;
    float randomHold, randomSmooth;
    uint32_t randomState;

    /** The voice's own step, operation for operation. */
    void step (const PlainClockStep& s)
    {
        for (int k = 0; k < 3; ++k)
        {
            // The phase a step reports is the clock before its increment, so the first step
            // reports the clock that was put in.
            lfoPhases[k] = lfoClocks[k];
            const double p = lfoClocks[k] + lfoIncrements[k];
            // A NaN sum compares false and draws nothing, while an infinite one draws.
            if (k == 2 && p >= 1.0)
            {
                // This is a 13, 17, 5 xorshift on the 32-bit state, and a state of zero would stay
                // zero.
                randomState ^= randomState << 13;
                randomState ^= randomState >> 17;
                randomState ^= randomState << 5;
                // Maps the state onto [-1, 1): state 0 gives -1.0, and 2147483648 gives 0.0.
                randomHold = (float) ((double) randomState * (1.0 / 2147483648.0) - 1.0);
            }
            lfoClocks[k] = detail::unitFraction (p);
        }
        // The smooth value moves the fraction `smoothing` of the way toward the hold, whether or
        // not one was drawn this step.
        randomSmooth += (randomHold - randomSmooth) * s.smoothing;
        // The position is taken from the clock before it advances. The clamp bounds it to ±1e12,
        // and a NaN passes through std::clamp because both comparisons fail.
        sequencerPosition = std::clamp (s.transport ? s.transportPosition : sequencerClock, -1e12, 1e12);
        sequencerClock += s.sequencerIncrement;
    }
};

// Writes one voice's clocks into lane `v` and leaves the per-step arrays as the lanes were
// constructed.
void put (PlainClocks& lanes, int v, const VoiceClocks& c)
{
    for (int k = 0; k < 3; ++k)
    {
        lanes.lfoClocks[k][v] = c.lfoClocks[k];
        lanes.lfoIncrements[k][v] = c.lfoIncrements[k];
        lanes.lfoPhases[k][v] = c.lfoPhases[k];
    }
    lanes.sequencerClocks[v] = c.sequencerClock;
    lanes.sequencerPositions[v] = c.sequencerPosition;
    lanes.randomHolds[v] = c.randomHold;
    lanes.randomSmooths[v] = c.randomSmooth;
    lanes.randomStates[v] = c.randomState;
}

/** Voice `v` of a set in which the voice in `slot` takes the case's clocks and the others ordinary ones. */
VoiceClocks caseVoice (int v, int slot, double clock, double increment, double sequencerClock)
{
    VoiceClocks voice;
    const bool odd = v == slot;
    for (int k = 0; k < 3; ++k)
    {
        // Each neighbour gets distinct clocks, and LFO 2's increment of just over 0.3 makes it
        // pass one within four steps. For example, voice 2's LFO 2 goes 0.26, 0.56003, 0.86006 and
        // then reaches 1.16009, which draws.
        voice.lfoClocks[k] = odd ? clock : 0.1 * v + 0.03 * k;
        voice.lfoIncrements[k] = odd ? increment : 1e-5 * (k + 1) + (k == 2 ? 0.3 : 0.0);
        // The phases and the sequencer position start at negative values that a stepped voice
        // overwrites, so a lane left unstepped or stepped from another voice's clocks shows.
        voice.lfoPhases[k] = -1.0 - v;
    }
    voice.sequencerClock = odd ? sequencerClock : 0.5 * v;
    voice.sequencerPosition = -7.0;
    voice.randomHold = 0.25f * (float) v - 0.9f;
    voice.randomSmooth = -0.125f * (float) v;
    // Each voice gets its own state, so a random value drawn from a neighbour's state shows as a
    // mismatch.
    voice.randomState = 0x6D2B79F5u + 977u * (uint32_t) v;
    return voice;
}

::testing::AssertionResult holds (const PlainClocks& lanes, int v, const VoiceClocks& c)
{
    // Float and double fields go through sameBits and the state through plain equality, and the
    // first mismatch is reported with its voice and LFO.
    for (int k = 0; k < 3; ++k)
        if (! sameBits (lanes.lfoClocks[k][v], c.lfoClocks[k]) || ! sameBits (lanes.lfoPhases[k][v], c.lfoPhases[k])
            || ! sameBits (lanes.lfoIncrements[k][v], c.lfoIncrements[k]))
            return ::testing::AssertionFailure() << "voice " << v << " LFO " << k << ": clock " << lanes.lfoClocks[k][v]
                                                 << " expected " << c.lfoClocks[k] << ", phase " << lanes.lfoPhases[k][v]
                                                 << " expected " << c.lfoPhases[k];
    if (! sameBits (lanes.sequencerClocks[v], c.sequencerClock) || ! sameBits (lanes.sequencerPositions[v], c.sequencerPosition))
        return ::testing::AssertionFailure() << "voice " << v << " sequencer " << lanes.sequencerPositions[v]
                                             << " expected " << c.sequencerPosition;
    if (! sameBits (lanes.randomHolds[v], c.randomHold) || ! sameBits (lanes.randomSmooths[v], c.randomSmooth)
        || lanes.randomStates[v] != c.randomState)
        return ::testing::AssertionFailure() << "voice " << v << " random " << lanes.randomHolds[v] << "/"
                                             << lanes.randomSmooths[v] << " expected " << c.randomHold << "/" << c.randomSmooth;
    return ::testing::AssertionSuccess();
}
} // namespace

// The plain modulation path steps every voice's clocks side by side. Each case puts one clock set into
// every voice slot beside ordinary neighbours, steps a few times with some voices resting, and each voice
// must hold what its own step would have left, to the bit, while resting voices keep theirs untouched.
TEST (PlainClocks, LanesStepEachVoiceAsItsOwnStepWouldAndLeaveRestingVoicesAlone)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        double clock, increment, sequencerClock;
    };
    // The clock, increment and sequencer clock go only to the voice in `slot`. They cover values
    // inside the cycle, at and past one, far beyond, negative, a signed zero, NaN, infinite and
    // huge.
    const Case cases[] {
        { "inside the cycle", 0.25, 1e-5, 3.5 },
        { "from zero", 0.0, 2.6e-6, 0.0 },
        { "a tiny clock", 1e-300, 1e-310, 1e-300 },
        { "just below one", 1.0 - 1e-16, 1e-17, 15.99999 },
        { "landing on one", 0.75, 0.25, 16.0 },
        { "passing one", 0.99999, 2e-5, -3.0 },
        { "passing two", 1.5, 0.75, 2e12 },
        { "far beyond", 12345.678, 0.5, -2e12 },
        { "negative", -0.3, 1e-5, -1e-300 },
        { "a negative zero", -0.0, -0.0, -0.0 },
        { "not a number", nan, 1e-5, nan },
        { "infinite", inf, 1e-5, inf },
        { "huge", 1e300, 1e300, -inf },
    };
    const PlainClockStep steps[] {
        { 1.0 / 24000.0, 0.0, false, 0.001f },
        { 3e-5, 7.25, true, 0.5f },
        { 1e-3, 5e12, true, 0.0f },
        { 1e-3, nan, true, 1.0f },
    };
    // Bit v of a mask lets voice v step: all of them, bits 0 to 3, bits 4 to 7, alternating, the
    // two ends, and none.
    const uint32_t activeSets[] { 0xFFu, 0x0Fu, 0xF0u, 0x5Au, 0x81u, 0x00u };

    for (const auto& c : cases)
        for (const auto& step : steps)
            for (uint32_t active : activeSets)
                for (int slot = 0; slot < PlainClocks::voices; ++slot)
                {
                    PlainClocks lanes;
                    VoiceClocks voices[PlainClocks::voices];
                    for (int v = 0; v < PlainClocks::voices; ++v)
                    {
                        voices[v] = caseVoice (v, slot, c.clock, c.increment, c.sequencerClock);
                        put (lanes, v, voices[v]);
                    }
                    // Four steps in a row check that each lane's state also carries correctly into
                    // the next step.
                    for (int n = 0; n < 4; ++n)
                    {
                        advancePlainClocks (lanes, active, step);
                        for (int v = 0; v < PlainClocks::voices; ++v)
                        {
                            // Only active voices step in the reference, so a resting voice's lane
                            // is held to the values put in.
                            if (((active >> v) & 1u) != 0)
                                voices[v].step (step);
                            ASSERT_TRUE (holds (lanes, v, voices[v]))
                                << c.what << ", step " << n << ", active 0x" << std::hex << active << std::dec
                                << ", slot " << slot;
                        }
                    }
                }
}
} // namespace tesk

namespace tesk
{
// A sample whose voices all step four times may step their clocks through the whole sample at once. Each
// case puts one clock set into every voice slot beside ordinary neighbours and steps a sample that way, the
// increments changing after the first step as a voice's begin changes them: every voice must hold what four
// steps of its own would have left, each step's phases and random values must be those of that step, and
// resting voices keep theirs untouched.
TEST (PlainClocks, ASampleSteppedAtOnceIsFourStepsOfEachVoice)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        double clock, increment, laterIncrement, sequencerClock;
    };
    // `laterIncrement` takes over from the second step. It lets a wrap past one, a fall below zero
    // or a NaN arrive mid-sample rather than at the first step.
    const Case cases[] {
        { "inside the cycle", 0.25, 1e-5, 1e-5, 3.5 },
        { "from zero", 0.0, 2.6e-6, 2.6e-6, 0.0 },
        { "a tiny clock", 1e-300, 1e-310, 1e-310, 1e-300 },
        { "just below one", 1.0 - 1e-16, 1e-17, 1e-17, 15.99999 },
        { "landing on one at the first step", 0.75, 0.25, 1e-5, 16.0 },
        { "landing on one at a later step", 0.9, 1e-5, 0.05, 16.0 },
        { "passing one twice", 0.6, 0.3, 0.3, -3.0 },
        { "passing two", 1.5, 0.75, 0.75, 2e12 },
        { "a later increment past two", 0.5, 1e-5, 2.5, 2e12 },
        { "far beyond", 12345.678, 0.5, 0.5, -2e12 },
        { "negative", -0.3, 1e-5, 1e-5, -1e-300 },
        { "falling below zero later", 0.1, 1e-5, -0.2, 1.0 },
        { "a negative zero", -0.0, -0.0, -0.0, -0.0 },
        { "not a number", nan, 1e-5, 1e-5, nan },
        { "a later increment not a number", 0.5, 1e-5, nan, 0.5 },
        { "infinite", inf, 1e-5, 1e-5, inf },
        { "huge", 1e300, 1e300, 1e300, -inf },
    };
    // The transport is off in every step here, so each position comes from the sequencer clock.
    const PlainClockStep steps[] {
        { 1.0 / 24000.0, 0.0, false, 0.001f },
        { 3e-5, 0.0, false, 0.5f },
        { 1e-3, 0.0, false, 1.0f },
    };
    const uint32_t activeSets[] { 0xFFu, 0x0Fu, 0xF0u, 0x5Au, 0x81u, 0x00u };

    for (const auto& c : cases)
        for (const auto& step : steps)
            for (uint32_t active : activeSets)
                for (int slot = 0; slot < PlainClocks::voices; ++slot)
                    for (const bool keepSteps : { true, false })
                    {
                        PlainClocks lanes;
                        VoiceClocks voices[PlainClocks::voices];
                        // One set of later increments is shared by all voices, so the case's later
                        // increment is used only when its slot is 0, and other slots get ordinary
                        // ones.
                        double later[3];
                        for (int k = 0; k < 3; ++k)
                            later[k] = slot == 0 ? c.laterIncrement : 2e-5 * (k + 1) + (k == 2 ? 0.31 : 0.0);
                        for (int v = 0; v < PlainClocks::voices; ++v)
                        {
                            voices[v] = caseVoice (v, slot, c.clock, c.increment, c.sequencerClock);
                            put (lanes, v, voices[v]);
                        }
                        // With `keepSteps` false, only the last step's phases are checked per
                        // step, and no per-step random values are.
                        advancePlainClocksSample (lanes, active, step, later, keepSteps);

                        for (int v = 0; v < PlainClocks::voices; ++v)
                        {
                            const bool on = ((active >> v) & 1u) != 0;
                            for (int n = 0; n < PlainClocks::steps && on; ++n)
                            {
                                // From the second step on, the reference runs on the later
                                // increments, just as the lanes are handed them.
                                if (n == 1)
                                    for (int k = 0; k < 3; ++k)
                                        voices[v].lfoIncrements[k] = later[k];
                                voices[v].step (step);
                                // The last step's phases are checked either way.
                                const bool kept = keepSteps || n == PlainClocks::steps - 1;
                                for (int k = 0; k < 3 && kept; ++k)
                                    ASSERT_TRUE (sameBits (lanes.stepLfoPhases[n][k][v], voices[v].lfoPhases[k]))
                                        << c.what << ", step " << n << ", LFO " << k << ", voice " << v << ", slot " << slot;
                                if (keepSteps)
                                {
                                    ASSERT_TRUE (sameBits (lanes.stepRandomHolds[n][v], voices[v].randomHold)
                                                 && sameBits (lanes.stepRandomSmooths[n][v], voices[v].randomSmooth))
                                        << c.what << ", step " << n << ", voice " << v << ", slot " << slot;
                                }
                            }
                            // holds also compares the increments, so an active voice's lanes must
                            // end with the later ones, while a resting voice keeps its first.
                            ASSERT_TRUE (holds (lanes, v, voices[v]))
                                << c.what << ", active 0x" << std::hex << active << std::dec << ", slot " << slot
                                << (keepSteps ? ", keeping steps" : "");
                        }
                    }
}
} // namespace tesk
