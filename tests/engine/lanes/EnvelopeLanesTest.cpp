/*
 * Checks that stepEnvelopeLanes, which ticks up to eight voices' three envelopes at once, matches
 * ticking each Envelope by itself, to the bit. Each case puts one chosen envelope state into one
 * slot, with ordinary neighbours, and mirrors every envelope's level, stage and position into the
 * lanes. Then one lane call is compared with EnvelopeLanes::steps separate tick() calls per
 * envelope. Voices whose bit in the active mask is clear are not ticked by the reference, so
 * matching them proves their lanes stayed unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/blocks/Envelope.h"
#include "engine/lanes/EnvelopeLanes.h"
#include "engine/support/SameBits.h"

namespace tesk
{
namespace
{
using testing::sameBits;
} // namespace

// A sample's envelopes in straight decays and sustains may tick side by side. Each case puts one envelope
// state into every voice slot and every one of the three envelopes, beside ordinary neighbours, and ticks a
// sample in lanes: each step's output, and the level, stage and position after the sample, must be what
// four ticks of the envelope itself leave, to the bit, while resting voices keep their lanes untouched.
TEST (EnvelopeLanes, ASampleInLanesIsFourTicksOfEachEnvelope)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        float decaySeconds, sustain;
        int stage;
        float level;
    };
    // The cases cover decays that meet their sustain at different steps, decays that start below
    // their sustain or end in silence, sustains, and levels that are negative, NaN or infinite.
    const Case cases[] {
        { "decaying", 0.25f, 0.8f, Envelope::stageDecay, 0.95f },
        { "reaching the sustain at a later step", 0.005f, 0.5f, Envelope::stageDecay, 0.5f + 2.5f / 960.0f },
        { "landing on the sustain", 0.005f, 0.0f, Envelope::stageDecay, 2.0f / 960.0f },
        { "reaching the sustain at the first step", 0.005f, 0.6f, Envelope::stageDecay, 0.6001f },
        { "the third envelope still decaying", 0.005f, 0.5f, Envelope::stageDecay, 0.5007f },
        { "a decay below its sustain", 0.4f, 0.7f, Envelope::stageDecay, 0.2f },
        { "a decay to silence", 3.0f, 0.0f, Envelope::stageDecay, 1e-30f },
        { "a full sustain", 0.3f, 1.0f, Envelope::stageDecay, 1.0f },
        { "a sustain", 0.3f, 0.6f, Envelope::stageSustain, 0.6f },
        { "a sustain that moved", 0.3f, 0.25f, Envelope::stageSustain, 0.6f },
        { "a negative level", 0.3f, 0.5f, Envelope::stageDecay, -0.5f },
        { "not a number", 0.3f, 0.5f, Envelope::stageDecay, nan },
        { "infinite", 0.3f, 0.5f, Envelope::stageDecay, inf },
    };
    // Bit v marks voice v as active: all voices, the lower four, an alternating pattern, and only
    // the last.
    const uint32_t activeSets[] { 0xFFu, 0x0Fu, 0xA5u, 0x80u };
    constexpr double rate = 192000.0;

    for (const auto& c : cases)
        for (uint32_t active : activeSets)
            for (int slot = 0; slot < EnvelopeLanes::voices; ++slot)
            {
                Envelope::Settings settings[3];
                EnvelopeLanes::Decay decays[3];
                for (int e = 0; e < 3; ++e)
                {
                    // The three envelopes decay over 1, 2 and 3 times the case's decay time, so at
                    // a given level they reach the sustain at different steps.
                    settings[e] = Envelope::Settings::make (0.005f, c.decaySeconds * (float) (e + 1), c.sustain, rate, 0.0f,
                                                            0.0f, 0.0f, false, 0.0f, 1.0f);
                    const auto& s = settings[e];
                    // The lane stepper reads only these fields, copied from the same Settings the
                    // reference envelope ticks with.
                    decays[e] = { s.decayStep, s.sustain, s.attack, s.decay, s.decayRange, s.attackPlusDecay };
                }
                EnvelopeLanes lanes;
                Envelope envelopes[EnvelopeLanes::voices][3];
                for (int v = 0; v < EnvelopeLanes::voices; ++v)
                    for (int e = 0; e < 3; ++e)
                    {
                        auto& envelope = envelopes[v][e];
                        const bool odd = v == slot;
                        // Neighbours alternate between sustain and decay at distinct levels, so a
                        // value leaking between lanes would show.
                        envelope.stage = odd ? c.stage : (v % 3 == 0 ? Envelope::stageSustain : Envelope::stageDecay);
                        envelope.level = odd ? c.level : 0.9f - 0.01f * (float) v;
                        // Every position starts at -1 in both the lanes and the reference, so the
                        // positions left after the ticks must match.
                        envelope.position = -1.0f;
                        lanes.levels[e][v] = envelope.level;
                        lanes.stages[e][v] = envelope.stage;
                        lanes.positions[e][v] = envelope.position;
                    }
                stepEnvelopeLanes (lanes, active, decays);

                for (int v = 0; v < EnvelopeLanes::voices; ++v)
                {
                    SCOPED_TRACE (::testing::Message() << c.what << ", voice " << v << ", slot " << slot << ", active 0x"
                                                       << std::hex << active);
                    const bool on = ((active >> v) & 1u) != 0;
                    // Inactive voices are not ticked, so their reference envelopes stay as they
                    // were set up.
                    for (int n = 0; n < EnvelopeLanes::steps && on; ++n)
                    {
                        bool allSustained = true;
                        for (int e = 0; e < 3; ++e)
                        {
                            const float output = envelopes[v][e].tick (settings[e]);
                            ASSERT_TRUE (sameBits (lanes.outputs[n][e][v], output)) << "step " << n << " envelope " << e;
                            allSustained = allSustained && envelopes[v][e].stage == Envelope::stageSustain;
                        }
                        // Bit v of sustainedAfter[n] must be set exactly when all three of voice
                        // v's envelopes are sustaining after step n.
                        EXPECT_EQ (((lanes.sustainedAfter[n] >> v) & 1u) != 0, allSustained) << "step " << n;
                    }
                    for (int e = 0; e < 3; ++e)
                    {
                        const auto& envelope = envelopes[v][e];
                        ASSERT_TRUE (sameBits (lanes.levels[e][v], envelope.level) && lanes.stages[e][v] == envelope.stage)
                            << "envelope " << e;
                        if (on)
                        {
                            // Positions are compared only for active voices. After its ticks each
                            // reference envelope's output must equal its level.
                            ASSERT_TRUE (sameBits (lanes.positions[e][v], envelope.position) && sameBits (envelope.output, envelope.level))
                                << "envelope " << e << " position " << lanes.positions[e][v] << " expected " << envelope.position;
                        }
                    }
                }
            }
}
} // namespace tesk
