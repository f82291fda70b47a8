// The engine skips the white-noise draws of steps in which no voice can hear them, owing them instead, and
// catches the chain up with a jump before the first step that sounds noise again. The jump must land where
// the single steps would; an engine that turns its noise on after a long silent stretch (by the level, by a
// route mid-note, after a reset, or as unison layers that join as copies of the main engine) must render
// the plain engine's bits and stand at its place in the chain after every sample.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/blocks/NoiseJump.h"
#include "engine/lanes/PairLanes.h"
#include "engine/support/EquivalenceSupport.h"
#include "engine/support/SideBySide.h"

namespace tesk::testing
{
namespace
{
uint32_t stepOnce (uint32_t x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

uint32_t stepOneByOne (uint32_t state, uint64_t draws)
{
    for (uint64_t k = 0; k < draws; ++k)
        state = stepOnce (state);
    return state;
}

TEST (NoiseDraws, JumpLandsWhereTheSingleStepsDo)
{
    const uint32_t seeds[] { detail::NoiseChain::seed, 1u, 0x80000000u, 0xdeadbeefu, 0xffffffffu };
    const uint64_t jumps[] { 0, 1, 2, 7, 8, 15, 16, 17, 31, 32, 33, 1000, 4096, (1u << 20) + 3, 5'000'011 };
    for (const uint32_t seed : seeds)
        for (const uint64_t k : jumps)
            EXPECT_EQ (detail::jumpNoise (seed, k), stepOneByOne (seed, k)) << "seed " << seed << ", " << k << " draws";

    // The chain's period is 2^32 - 1, so whole periods past any start are no move at all: these reach the
    // matrices of the highest powers, which single steps could not check in time.
    constexpr uint64_t period = 0xffffffffull;
    const struct
    {
        uint64_t draws;
        uint64_t same; // draws that land on the same state
    } wrapped[] { { period, 0 }, { period + 6, 6 }, { period * 0x80000001ull, 0 }, { period * 12345 + 777, 777 },
                  { period * 0xfffffffeull + 40, 40 } };
    for (const uint32_t seed : seeds)
        for (const auto& w : wrapped)
            EXPECT_EQ (detail::jumpNoise (seed, w.draws), stepOneByOne (seed, w.same))
                << "seed " << seed << ", " << w.draws << " draws";
}

TEST (NoiseDraws, AChainThatOwesDrawsReadsAsOneThatDrew)
{
    // Steps of one to eight voices, heard or not, against a chain that draws every step.
    detail::NoiseChain owing;
    uint32_t drawing = detail::NoiseChain::seed;
    uint32_t pattern = 0x2545f491u;
    int owedSteps = 0;
    for (int step = 0; step < 400; ++step)
    {
        pattern = stepOnce (pattern);
        const int count = 1 + (int) (pattern % 8);
        // Long quiet runs as well as single ones.
        const bool heard = (step / 40) % 2 == 0 ? (pattern >> 8) % 3 == 0 : (pattern >> 8) % 5 == 0;
        alignas (32) float expected[detail::pairLanes], got[detail::pairLanes];
        std::memset (got, 0x7f, sizeof (got));
        drawing = detail::drawNoiseLanes (drawing, expected, count);
        detail::drawNoiseLanes (owing, got, count, heard);
        owedSteps += heard ? 0 : 1;
        ASSERT_EQ (owing.current(), drawing) << "step " << step;
        for (int i = 0; i < detail::pairLanes; ++i)
        {
            const float want = heard ? expected[i] : 0.0f;
            ASSERT_EQ (std::memcmp (&got[i], &want, sizeof (float)), 0) << "step " << step << ", lane " << i;
        }
        // A copy carries the debt; settling it gives the place the owing chain reads.
        auto copy = owing;
        EXPECT_EQ (copy.settled(), drawing);
        EXPECT_EQ (copy.owed, 0u);
        EXPECT_TRUE (copy == owing);
    }
    EXPECT_GT (owedSteps, 100);
}

// Lanes with levels of their own: voice by voice a lane at +0 or -0 owes its draw, and a later heard lane
// settles the debt first. Every level pattern of every lane count, from a chain that owes and from one that
// does not: the heard lanes' noise and the chain's place are the voice-by-voice ones, and every quiet
// lane's noise is a draw in [-1, 1] or 0 (its level makes it a zero either way).
TEST (NoiseDraws, LanesWithTheirOwnLevelsDrawAsVoiceByVoice)
{
    const float heardLevels[] { 0.25f, -1.0f, std::nanf ("") };
    for (const uint64_t debt : { uint64_t { 0 }, uint64_t { 5 } })
        for (int count = 0; count <= detail::pairLanes; ++count)
            for (uint32_t pattern = 0; pattern < (1u << count); ++pattern)
            {
                alignas (32) float level[detail::pairLanes];
                for (int i = 0; i < detail::pairLanes; ++i)
                    level[i] = ((pattern >> i) & 1u) != 0 ? heardLevels[i % 3] : (i % 2 == 0 ? 0.0f : -0.0f);
                detail::NoiseChain lanes { 0x9e3779b9u, debt }, voices = lanes;
                alignas (32) float got[detail::pairLanes], want[detail::pairLanes] {};
                std::memset (got, 0x7f, sizeof (got));
                detail::drawNoiseLanes (lanes, got, count, level);
                for (int i = 0; i < count; ++i)
                {
                    if (level[i] == 0.0f)
                    {
                        voices.owe (1);
                        continue;
                    }
                    voices.state = stepOnce (voices.settled());
                    want[i] = (float) ((double) voices.state / 2147483648.0 - 1.0);
                }
                ASSERT_EQ (lanes.current(), voices.current()) << count << " lanes, pattern " << pattern;
                for (int i = 0; i < detail::pairLanes; ++i)
                {
                    const bool heard = i < count && level[i] != 0.0f;
                    if (heard || i >= count)
                    {
                        ASSERT_EQ (std::memcmp (&got[i], &want[i], sizeof (float)), 0)
                            << count << " lanes, pattern " << pattern << ", lane " << i;
                    }
                    else
                    {
                        ASSERT_TRUE (got[i] >= -1.0f && got[i] <= 1.0f) << "lane " << i;
                    }
                }
            }
}

// ---- whole engines --------------------------------------------------------------------------------------

constexpr int quietSamples = 3000; // the noise stays silent this long, long past any single step's debt
constexpr int loudSamples = 2000;

struct NoiseSession
{
    const char* name;
    int voices = 8;           // notes struck, one every 37 samples
    bool generalStep = false; // a bent modulator sends the pair through the general step
    float quietLevel = 0.0f;  // the noise level until it comes on
    bool byRoute = false;     // LFO 2 routes into the noise level from quietSamples on, its own level kept
    bool routeOff = false;    // the route goes again half-way through the loud stretch, the level comes on
    bool reset = false;       // both engines are prepared anew at the end of the quiet stretch
    bool filtered = false;    // filter 1 on: the plain pair's filtered voices finish one by one
    bool ringRoute = false;   // LFO 2 routes into the ring throughout: the general step mixes voice by voice
};

template <typename E>
void setUpNoiseSession (E& engine, const NoiseSession& s)
{
    engine.prepare (48000.0);
    auto& p = engine.parameters;
    p[43] = -6.0f;
    p[15] = 0.5f;
    p[21] = s.quietLevel; // no noise
    p[44] = 7.0f;         // LFO 2 swings the routed level through 0 several times a second
    p[25] = 0.005f;
    if (s.generalStep)
        p[9] = 0.4f;
    if (s.ringRoute)
    {
        const auto slot = (size_t) slotParams[1];
        p[slot] = (float) sourceLfo2;
        p[slot + 1] = 14.0f; // the ring
        p[slot + 2] = 0.2f;
    }
    if (s.filtered)
    {
        p[288] = 1.0f;
        p[290] = 2500.0f;
    }
}

template <typename E>
void strikeNoiseNotes (E& engine, const NoiseSession& s, int n)
{
    if (n % 37 == 0 && n / 37 < s.voices)
        engine.midi (juce::MidiMessage::noteOn (1, 40 + 5 * (n / 37), (juce::uint8) 100));
}

/** The session's changes at sample `n`; without `noise` the level and route stay out, the rest happens. */
template <typename E>
void change (E& engine, const NoiseSession& s, int n, bool noise = true)
{
    auto& p = engine.parameters;
    const auto slot = (size_t) slotParams[0];
    if (n == quietSamples)
    {
        if (s.reset)
        {
            engine.prepare (48000.0);
            for (int k = 0; k < s.voices; ++k)
                engine.midi (juce::MidiMessage::noteOn (1, 40 + 5 * k, (juce::uint8) 100));
        }
        if (! noise)
            return;
        if (s.byRoute)
        {
            p[slot] = (float) sourceLfo2;
            p[slot + 1] = 20.0f; // the noise level
            p[slot + 2] = 0.3f;
        }
        else
        {
            p[21] = 0.25f;
        }
    }
    if (noise && s.routeOff && n == quietSamples + loudSamples / 2)
    {
        p[slot] = 0.0f;
        p[21] = 0.2f;
    }
}

TEST (NoiseDraws, NoiseTurnedOnAfterASilentStretchKeepsThePlainEnginesBits)
{
    const NoiseSession sessions[] {
        { .name = "by the level, the plain pair, every voice" },
        { .name = "by the level, the plain pair, three voices", .voices = 3 },
        { .name = "by the level, the plain pair, filtered voices", .filtered = true },
        { .name = "from a level of -0, the plain pair", .quietLevel = -0.0f },
        { .name = "by the level, the general step, every voice", .generalStep = true },
        { .name = "by the level, the general step, five voices", .voices = 5, .generalStep = true },
        { .name = "from a level of -0, the general step", .generalStep = true, .quietLevel = -0.0f },
        { .name = "by a route mid-note, every voice", .byRoute = true },
        { .name = "by a route mid-note, four voices", .voices = 4, .byRoute = true },
        { .name = "by a route, then the route goes and the level comes", .voices = 6, .byRoute = true, .routeOff = true },
        { .name = "after a reset", .reset = true },
        { .name = "by the level, a route into the ring, every voice", .ringRoute = true },
        { .name = "by the level, a route into the ring, five voices", .voices = 5, .ringRoute = true },
        { .name = "by a route mid-note beside a route into the ring", .byRoute = true, .ringRoute = true },
    };
    for (const auto& s : sessions)
    {
        SCOPED_TRACE (s.name);
        SideBySide engines;
        engines.both ([&s] (auto& e) { setUpNoiseSession (e, s); });
        auto noiseless = std::make_unique<Engine>(); // the same session with the noise left out
        setUpNoiseSession (*noiseless, s);
        int differingOutputs = 0, firstOffChain = -1; // the chain or a voice's pair state
        uint64_t owedBeforeNoise = 0;
        float quietPeak = 0.0f, noiseHeard = 0.0f, largestOutputDifference = 0.0f;
        for (int n = 0; n < quietSamples + loudSamples; ++n)
        {
            engines.both ([&] (auto& e) {
                strikeNoiseNotes (e, s, n);
                change (e, s, n);
            });
            strikeNoiseNotes (*noiseless, s, n);
            change (*noiseless, s, n, false);
            if (n == quietSamples - 1)
                owedBeforeNoise = engines.optimised->randomState.owed;
            const float expected = engines.plain->sample (basicBank(), basicBank(), nullptr);
            const float out = engines.optimised->sample (basicBank(), basicBank(), nullptr);
            noiseHeard = std::max (noiseHeard, std::abs (out - noiseless->sample (basicBank(), basicBank(), nullptr)));
            // The voices' oversampled sum keeps its bits; the decimated output is held to the tolerance.
            differingOutputs += sameValue (engines.plain->lastOutput, engines.optimised->lastOutput) ? 0 : 1;
            largestOutputDifference = std::max (largestOutputDifference, std::abs (expected - out));
            bool sameState = engines.optimised->randomState.current() == engines.plain->randomState;
            for (int v = 0; v < Engine::numVoices; ++v)
                sameState = sameState && engines.samePairState (v);
            if (firstOffChain < 0 && ! sameState)
                firstOffChain = n;
            if (n < quietSamples)
                quietPeak = std::max (quietPeak, std::abs (out));
        }
        EXPECT_EQ (differingOutputs, 0);
        EXPECT_LE (largestOutputDifference, outputTolerance);
        EXPECT_EQ (firstOffChain, -1);
        // The quiet stretch owed its draws (every voice, every step), and the noise then sounded.
        EXPECT_GT (owedBeforeNoise, 1000u);
        EXPECT_GT (quietPeak, 0.01f);
        EXPECT_GT (noiseHeard, 0.01f);
    }
}
TEST (NoiseDraws, UnisonLayersJoiningAsCopiesCarryTheDebt)
{
    // Layers join as copies of the main engine part-way through a note: with the noise coming on as they
    // join, or after they have owed draws of their own for a while.
    const struct
    {
        const char* name;
        int joinAt;
        int noiseAt;
    } cases[] { { "the noise comes on as the layers join", 2500, 2500 },
                { "the layers join silent, the noise comes later", 1500, 3500 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LockStep run;
        auto setUp = [] (auto& rig)
        {
            rig.snapshot = defaultParameterValues();
            rig.snapshot[43] = -6.0f;
            rig.snapshot[21] = 0.0f;
            rig.snapshot[94] = equivalence::unisonVoicesFor (1);
            rig.bankA = rig.bankB = &basicBank();
            rig.prepare (48000.0);
            rig.sync();
            for (int k = 0; k < 8; ++k)
                rig.midi (juce::MidiMessage::noteOn (1, 45 + 4 * k, (juce::uint8) 100));
        };
        setUp (*run.reference);
        setUp (*run.optimised);
        juce::ScopedNoDenormals noDenormals;
        int differing = 0, offChain = 0;
        uint64_t owedAtJoin = 0;
        for (int n = 0; n < 5000; ++n)
        {
            for (auto* snapshot : { &run.reference->snapshot, &run.optimised->snapshot })
            {
                if (n == c.joinAt)
                    (*snapshot)[94] = equivalence::unisonVoicesFor (7);
                if (n == c.noiseAt)
                    (*snapshot)[21] = 0.25f;
            }
            if (n == c.joinAt || n == c.noiseAt)
            {
                owedAtJoin = n == c.joinAt ? run.optimised->engines[0].randomState.owed : owedAtJoin;
                run.reference->sync();
                run.optimised->sync();
            }
            run.reference->sample();
            run.optimised->sample();
            run.compareSample();
            for (int k = 0; k < run.optimised->count; ++k)
            {
                const auto& r = run.reference->engines[(size_t) k];
                const auto& o = run.optimised->engines[(size_t) k];
                differing += sameValue (r.lastOutput, o.lastOutput) ? 0 : 1;
                offChain += o.randomState.current() == r.randomState ? 0 : 1;
            }
        }
        EXPECT_EQ (run.optimised->count, 7);
        EXPECT_GT (owedAtJoin, 1000u);
        EXPECT_EQ (differing, 0);
        EXPECT_EQ (offChain, 0);
        run.expectEquivalent();
    }
}
} // namespace
} // namespace tesk::testing
