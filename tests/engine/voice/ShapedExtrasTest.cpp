// Oscillators C-F all sounding with shaped phases take a pass of their own through the voices. Random
// sessions seldom give all four a bank, an enable and a shape at once, so these sessions force them: every
// block keeps the four on, over banks of every kind, while the sessions' notes join and leave, their
// shaping, tunes and levels move from block to block (now and then to a neutral shape, which leaves that
// pass), and the phases cross their wraps at every rate. Both engines run in lock step: phases, frequencies
// to the bit (the DC means reach them through FM), the outputs within the tolerance.

#include "engine/support/EquivalenceSupport.h"

#include <cstring>

namespace tesk::testing
{
namespace
{
/** A random session whose C-F are all enabled over a bank, and in most blocks all shaped. */
RandomSession allFourShaped (uint32_t seed, double seconds)
{
    auto session = randomSession (seed, seconds);
    std::mt19937 random (seed * 7919u);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const Bank* banks[] { &basicBank(), &sixteenFrameBank(), &noiseBank() };
    for (auto& extra : session.extras)
        extra = banks[random() % 3];
    for (auto& block : session.blocks)
        for (int j = 0; j < 4; ++j)
        {
            const auto first = (size_t) (97 + 9 * j);
            auto& p = block.parameters;
            p[first + 8] = 1.0f;                                // enabled
            p[first + 7] = std::max (p[first + 7], 0.3f);       // heard in the sum
            if (unit (random) < 0.9f)                           // shaped: a bend and, mostly, a distortion
            {
                p[first + 1] = unit (random) * 2.0f - 1.0f;
                if (p[first + 1] == 0.0f)
                    p[first + 1] = 0.5f;
                p[first + 5] = unit (random) < 0.8f ? unit (random) * 2.0f - 1.0f : 0.0f;
            }
            else                                                // neutral: this sample leaves the shared pass
            {
                p[first + 1] = p[first + 2] = p[first + 5] = 0.0f;
                p[first + 3] = 1.0f;
            }
        }
    return session;
}

/** How a session's voices take oscillators C-F into A and B, held in every block, and which oscillator's
    output a carrier's phase then takes (-1: none). */
struct Interaction
{
    const char* name;
    float sourceA, sourceB, pmA, fmA, pmB, fmB, pairFm;
    int depthRoute;      // an LFO's route into this interaction depth (1-4: 147-150), 0 for none
    bool shapingRoutes;  // LFOs routed into C's bend and distortion, so each voice shapes C its own way
    int reached;
};

/** Route slot `slot` (1-12) from `source` into `target` through its three kinds of destination. */
void routeIntoExtra (equivalence::ParameterValues& p, int slot, float source, int ext, int depth, float amount)
{
    const auto q = (size_t) slotParams[(size_t) (slot - 1)];
    p[q] = source;
    p[q + 1] = 0.0f;
    p[q + 2] = amount;
    p[(size_t) slotExtDestination (slot)] = (float) ext;
    p[(size_t) slotDepthDestination (slot)] = (float) depth;
    p[(size_t) slotFxDestination (slot)] = 0.0f;
    p[(size_t) slotMute (slot)] = 0.0f;
}

/** `how`'s interaction in one block's values. */
void holdInteraction (equivalence::ParameterValues& p, const Interaction& how)
{
    {
        const float held[] { how.sourceA, how.sourceB, how.pmA, how.fmA, how.pmB, how.fmB };
        for (int i = 0; i < 6; ++i)
            p[(size_t) (145 + i)] = held[i];
        p[18] = how.pairFm;
        for (int slot = 1; slot <= 12; ++slot) // no random route into a depth or the pair's FM
            if (routeTarget (p, slot) == 18 || (routeTarget (p, slot) >= 147 && routeTarget (p, slot) <= 150))
                p[(size_t) slotParams[(size_t) (slot - 1)]] = 0.0f;
        if (how.depthRoute > 0)
            routeIntoExtra (p, 1, (float) sourceLfo1, 0, how.depthRoute, 0.8f);
        if (how.shapingRoutes)
        {
            routeIntoExtra (p, 2, (float) sourceLfo2, 2, 0, 0.6f); // C's bend
            routeIntoExtra (p, 3, (float) sourceLfo3, 6, 0, 0.5f); // C's distortion
        }
    }
}

/** allFourShaped with `how`'s interaction in every block: no block moves what decides whether a phase takes
    an oscillator's output. */
RandomSession interacting (uint32_t seed, const Interaction& how, double seconds)
{
    auto session = allFourShaped (seed, seconds);
    for (auto& block : session.blocks)
        holdInteraction (block.parameters, how);
    return session;
}

/** How many layers' voices hold a DC sum or mean of oscillator j other than the reference's, to the bit. */
int differingDcSums (const LockStep& run, int j)
{
    int differing = 0;
    for (int k = 0; k < run.reference->count; ++k)
        for (int v = 0; v < Engine::numVoices; ++v)
        {
            const auto& r = run.reference->engines[(size_t) k].voices[v];
            const auto& o = run.optimised->engines[(size_t) k].extraState;
            differing += sameBits (r.extraDcSums[j], o.dcSum[j][v])
                                 && std::memcmp (&r.extraDcMeans[j], &o.dcMean[j][v], sizeof (float)) == 0
                             ? 0
                             : 1;
        }
    return differing;
}
} // namespace

TEST (ShapedExtras, AllFourShapedMatchTheReference)
{
    const int sessions = underSanitizer ? 2 : 8;
    int audible = 0;
    for (int seed = 301; seed < 301 + sessions; ++seed)
    {
        SCOPED_TRACE (::testing::Message() << "seed " << seed);
        audible += compareSession (allFourShaped ((uint32_t) seed, underSanitizer ? 0.02 : 0.1)) > 1e-3f ? 1 : 0;
    }
    EXPECT_GE (audible, sessions / 2);
}

// An oscillator a carrier's phase takes (as linear FM, or as the PM of the oscillator whose output drives the
// pair's FM) keeps the library's shaping: its outputs, and so its DC sums and means, keep the reference's bits
// block after block. One no phase takes shapes through the lanes; every phase still keeps its bits and the
// sound stays within the tolerance.
TEST (ShapedExtras, OutputsAPhaseTakesKeepTheLibrarysBits)
{
    const Interaction cases[] {
        { "no source", 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0, false, -1 },
        { "C into A at FM 0", 1, 0, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0, false, -1 },
        { "C into A as PM, no pair FM", 1, 0, 0.6f, 0.0f, 0.0f, 0.0f, 0.0f, 0, false, -1 },
        { "C into A as FM", 1, 0, 0.0f, 0.8f, 0.0f, 0.0f, 0.0f, 0, false, 0 },
        { "E into B as FM", 0, 3, 0.0f, 0.0f, 0.4f, 0.5f, 0.0f, 0, false, 2 },
        { "D into A as PM, pair FM", 2, 0, 0.6f, 0.0f, 0.0f, 0.0f, 1.0f, 0, false, 1 },
        { "F into B, FM routed from 0", 0, 4, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4, false, 3 },
        { "C into A as FM, routed shaping", 1, 0, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0, true, 0 },
    };
    const int seeds = underSanitizer ? 1 : 2;
    for (const auto& how : cases)
        for (int seed = 331; seed < 331 + seeds; ++seed)
        {
            SCOPED_TRACE (::testing::Message() << how.name << ", seed " << seed);
            compareSession (interacting ((uint32_t) seed, how, underSanitizer ? 0.02 : 0.1),
                            [&how] (LockStep& run, int64_t)
                            {
                                if (how.reached >= 0)
                                {
                                    ASSERT_EQ (differingDcSums (run, how.reached), 0) << "oscillator " << how.reached;
                                }
                            });
        }
}

// Which of C's values routes move, and what decides whether a phase takes its output, may change mid-note:
// from the block they change in, every voice shapes C as they now say, whatever the blocks before said.
TEST (ShapedExtras, VoicesFollowRoutesAndSourcesThatChangeMidNote)
{
    struct Change
    {
        const char* name;
        Interaction before, after;
    };
    const Interaction heard { "C heard only", 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, false, -1 };
    const Interaction routed { "C heard, routed shaping", 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, true, -1 };
    const Interaction taken { "C into A as FM, routed shaping", 1, 0, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0, true, 0 };
    const Interaction depthRouted { "F into B, FM routed from 0", 0, 4, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4, false, 3 };
    const Change cases[] {
        { "routes into C's shaping begin", heard, routed },
        { "routes into C's shaping end", routed, heard },
        { "C's routed shaping starts to reach A's phase", routed, taken },
        { "a routed FM depth begins", heard, depthRouted },
    };
    const int seeds = underSanitizer ? 1 : 2;
    for (const auto& change : cases)
        for (int seed = 353; seed < 353 + seeds; ++seed)
        {
            SCOPED_TRACE (::testing::Message() << change.name << ", seed " << seed);
            auto session = interacting ((uint32_t) seed, change.before, underSanitizer ? 0.02 : 0.1);
            for (size_t b = session.blocks.size() / 3; b < session.blocks.size(); ++b)
                holdInteraction (session.blocks[b].parameters, change.after);
            compareSession (session);
        }
}
} // namespace tesk::testing
