// The default sound's A/B pair runs its voices in lanes. Every lane must give the bits of the plain voice-by-
// voice step: held here against the plain reference engine while phases are thrown to the edges of their
// range (around 0 and 1, negative, huge, NaN, infinite), with folding, scans between frames, filtered voices
// beside unfiltered ones, steals and voices stopping part-way through a sample; and the AVX2 lanes against
// the one-by-one way a machine without them takes, over edge values and a random sweep.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/lanes/PairLanes.h"
#include "engine/lanes/PairReadLanes.h"
#include "engine/support/EquivalenceSupport.h"
#include "engine/support/Numbers.h"
#include "engine/support/SideBySide.h"

namespace tesk::testing
{
namespace
{

struct EdgeCase
{
    const char* name;
    double phases[8];  // thrown into A's phase of voice v, and into B's of voice 7 - v
    float route;       // 0: B modulates A, 1: A modulates B
    float fold;        // both oscillators
    float scan;        // between two of the sixteen frames
    bool filterFades = false; // the filter is switched off under the sounding voices and a new note comes
    bool releaseSome = false; // voices 1 and 4 end (short release) part-way through later samples
    bool steal = false;       // a ninth note steals a sounding voice, which fades from its last output
    bool bendModulator = false; // the modulator bends its phase: the general step, beside the same edges
};

template <typename E>
void setUpEdgeCase (E& engine, const EdgeCase& c)
{
    engine.prepare (48000.0);
    engine.parameters[16] = c.route;
    engine.parameters[4] = engine.parameters[12] = c.fold;
    engine.parameters[0] = c.scan;
    engine.parameters[8] = 1.0f - c.scan;
    engine.parameters[15] = 0.5f; // B heard too
    engine.parameters[17] = 0.7f; // the modulator moves the carrier's phase
    engine.parameters[18] = 1.5f; // and its frequency, less its DC mean
    engine.parameters[19] = 0.3f; // ring
    engine.parameters[20] = 0.3f; // the sub sounds
    engine.parameters[21] = 0.1f; // noise
    engine.parameters[25] = 0.005f; // the shortest release
    engine.parameters[288] = c.filterFades ? 1.0f : 0.0f;
    engine.parameters[290] = 1500.0f;
    if (c.bendModulator)
        engine.parameters[c.route < 0.5f ? 9 : 1] = 0.4f;
    for (int n = 0; n < Engine::numVoices; ++n) // low and high notes: levels between rows, and none
        engine.midi (juce::MidiMessage::noteOn (1, 30 + 9 * n, (juce::uint8) (60 + 8 * n)));
}

template <typename E>
void laterEvents (E& engine, const EdgeCase& c, int n)
{
    if (n == 300 && c.filterFades)
    {
        engine.parameters[288] = 0.0f;
        engine.midi (juce::MidiMessage::noteOn (1, 90, (juce::uint8) 100));
    }
    if (n == 500 && c.releaseSome)
    {
        engine.midi (juce::MidiMessage::noteOff (1, 39));
        engine.midi (juce::MidiMessage::noteOff (1, 66));
    }
    if (n == 900 && c.steal)
        engine.midi (juce::MidiMessage::noteOn (1, 100, (juce::uint8) 100));
}

/** One sample of both engines on the sixteen-frame banks; counts a differing output, and each voice whose
    pair state differs. */
void compareSample (SideBySide& engines, int64_t& differing, int64_t& differingState, float& peak)
{
    const auto& banks = sixteenFrameBanks();
    engines.plain->sample (*banks[1], *banks[2], nullptr);
    engines.optimised->sample (*banks[1], *banks[2], nullptr);
    const auto& p = *engines.plain;
    const auto& o = *engines.optimised;
    differing += sameValue (p.lastOutput, o.lastOutput) ? 0 : 1;
    peak = std::max (peak, std::abs (o.lastOutput));
    for (int v = 0; v < Engine::numVoices; ++v)
        differingState += engines.samePairState (v) ? 0 : 1;
}

/** Renders `samples` samples of both engines, `before (n)` doing what happens before sample n, and expects
    every output and every voice's pair state to be the plain engine's bits, with some sound. */
template <typename Before>
void expectPlainStepBits (SideBySide& engines, int samples, Before&& before)
{
    int64_t differing = 0, differingState = 0;
    float peak = 0.0f;
    for (int n = 0; n < samples; ++n)
    {
        before (n);
        compareSample (engines, differing, differingState, peak);
    }
    EXPECT_EQ (differing, 0);
    EXPECT_EQ (differingState, 0);
    EXPECT_GT (peak, 0.05f);
}

TEST (PairLanes, LanesGiveThePlainStepsBitsAtTheEdges)
{
    const double justBelowOne = std::nextafter (1.0, 0.0);
    const EdgeCase cases[] {
        { "around 0 and 1", { 0.0, -0.0, justBelowOne, 1.0e-300, -1.0e-18, 1.0, 0.5, 1.0 - 1e-12 }, 0.0f, 0.0f, 0.0f },
        { "around 0 and 1, A modulating", { 0.0, -0.0, justBelowOne, 1.0e-300, -1.0e-18, 1.0, 0.5, 1.0 - 1e-12 }, 1.0f,
          0.0f, 0.0f },
        { "far out", { 1.75, -0.25, 3.5, -7.125, 1.0e300, -1.0e300, 2.0, 123456.789 }, 0.0f, 0.0f, 0.0f },
        { "not finite", { nan, inf, -inf, 0.25, nan, 0.75, -inf, inf }, 1.0f, 0.0f, 0.0f },
        { "folded between frames", { 0.1, 0.9, 0.3, 0.6, 0.0, 0.45, 0.99, 0.01 }, 0.0f, 0.7f, 0.37f },
        { "filtered beside unfiltered", { 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8 }, 0.0f, 0.0f, 0.5f, true },
        { "voices stopping", { 0.9, 0.8, -0.0, 0.6, 1.5, 0.4, 0.3, 0.2 }, 1.0f, 0.2f, 0.0f, false, true },
        { "steal", { 0.9, 0.8, -0.0, 0.6, 1.5, 0.4, 0.3, 0.2 }, 0.0f, 0.0f, 0.0f, false, false, true },
        { "general step at the edges", { 0.0, -0.0, justBelowOne, -1.0e-18, nan, inf, 3.5, -0.25 }, 0.0f, 0.3f, 0.37f,
          false, false, false, true },
        { "general step, A modulating, filters fading, voices stopping", { 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8 }, 1.0f,
          0.0f, 0.5f, true, true, false, true },
        { "general step, steal", { 0.9, 0.8, -0.0, 0.6, 1.5, 0.4, 0.3, 0.2 }, 0.0f, 0.0f, 0.0f, false, false, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SideBySide engines;
        engines.both ([&c] (auto& e) { setUpEdgeCase (e, c); });
        expectPlainStepBits (engines, 2400, [&] (int n) {
            if (n == 200)
            {
                for (int v = 0; v < Engine::numVoices; ++v)
                {
                    engines.plain->voices[v].phaseA = engines.optimised->pairState.phaseA[v] = c.phases[v];
                    engines.plain->voices[7 - v].phaseB = engines.optimised->pairState.phaseB[7 - v] = c.phases[v];
                }
            }
            engines.both ([&c, n] (auto& e) { laterEvents (e, c, n); });
        });
    }
}

// A voice is filtered while the frame switches a filter on or one of its own filters still fades out. The
// lanes keep which voices they found dry; a filter that comes back on, or fades while the general step runs
// (a bent modulator), must be seen at once, by voices that keep sounding and by ones started in idle slots.
TEST (PairLanes, FiltersSwitchedOnAndOffMidNoteKeepThePlainStepsBits)
{
    struct Event
    {
        int sample;
        int param;    // -1: a note-on of note `value` into a slot left idle by two releases at sample 200
        float value;
    };
    struct Case
    {
        const char* name;
        float route;
        std::vector<Event> events;
        std::vector<int> dryBefore; // samples before which every filter has faded out completely
    };
    // While the first route slot sends velocity to A's scan, each voice reads a frame of its own: the general step.
    const int routeSource = slotParams[0];
    const Case cases[] {
        { "filter 1 on and off twice", 0.0f,
          { { 300, 288, 1.0f }, { 310, 288, 0.0f }, { 4000, 288, 1.0f }, { 4010, 288, 0.0f } }, { 4000 } },
        { "filter 2 on and off twice, A modulating", 1.0f,
          { { 300, 295, 1.0f }, { 310, 295, 0.0f }, { 4000, 295, 1.0f }, { 4010, 295, 0.0f } }, { 4000 } },
        { "switched off under the general step, faded under the lanes", 0.0f,
          { { 300, 288, 1.0f }, { 310, 288, 0.0f }, { 3990, routeSource, 3.0f }, { 4000, 288, 1.0f },
            { 4010, 288, 0.0f }, { 4030, routeSource, 0.0f } },
          { 3990 } },
        { "idle slots restarted while their filter fades", 0.0f,
          { { 300, 288, 1.0f }, { 310, 288, 0.0f }, { 4000, 288, 1.0f }, { 4004, -1, 45.0f }, { 4010, 288, 0.0f },
            { 4020, -1, 47.0f } },
          { 4000 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SideBySide engines;
        const EdgeCase plainSound { "", {}, c.route, 0.0f, 0.3f };
        engines.both ([&plainSound, routeSource] (auto& e) {
            setUpEdgeCase (e, plainSound);
            e.parameters[(size_t) routeSource] = 0.0f; // off until an event
            e.parameters[(size_t) routeSource + 2] = 0.01f;
        });
        expectPlainStepBits (engines, 4800, [&] (int n) {
            if (n == 200)
                engines.both ([] (auto& e) {
                    e.midi (juce::MidiMessage::noteOff (1, 39));
                    e.midi (juce::MidiMessage::noteOff (1, 66));
                });
            for (int dry : c.dryBefore)
            {
                if (n != dry)
                    continue;
                for (const auto& voice : engines.optimised->voices)
                    for (const auto& filter : voice.filters)
                    {
                        EXPECT_EQ (filter.wet, 0.0f) << "the case needs every filter faded by sample " << dry;
                    }
            }
            for (const auto& e : c.events)
                if (e.sample == n)
                    engines.both ([&e] (auto& engine) {
                        if (e.param < 0)
                            engine.midi (juce::MidiMessage::noteOn (1, (int) e.value, (juce::uint8) 90));
                        else
                            engine.parameters[(size_t) e.param] = e.value;
                    });
        });
    }
}

// While every voice sounds, the lanes keep what they staged for the reads (scans, folds, band-limited levels,
// zero modulation) from step to step. Each value must go stale the moment its input moves mid-note: the
// frame's scan or fold under automation, a voice's frequency (bend, tune), the rate, the voice set (slots
// falling idle and restruck, a steal), an extra oscillator's modulation coming and going. The events come
// once the set-up's scans and folds have settled, so that the steps before them do hold their reads.
TEST (PairLanes, HeldReadsFollowEveryInputThatMovesMidNote)
{
    using M = juce::MidiMessage;
    constexpr int settled = 3200, later = 4000, total = 4800;
    struct Event
    {
        int sample;
        int param;    // -1: the MIDI message below; -2: a new rate of `value` Hz, the chord struck again
        float value;
        M message {};
    };
    struct Case
    {
        const char* name;
        float route;
        std::vector<Event> events;
    };
    const Case cases[] {
        { "A's scan and B's fold automated", 0.0f, { { settled, 0, 0.81f }, { later, 12, 0.6f } } },
        { "B's scan and A's fold automated, A modulating", 1.0f, { { settled, 8, 0.05f }, { later, 4, 0.9f } } },
        { "bend up and back", 0.0f,
          { { settled, -1, 0.0f, M::pitchWheel (1, 16000) }, { later, -1, 0.0f, M::pitchWheel (1, 8192) } } },
        { "A's tune moved", 1.0f, { { settled, 6, -5.0f } } },
        { "B's tune moved", 0.0f, { { settled, 14, 7.0f } } },
        { "new rate", 0.0f, { { settled, -2, 96000.0f } } },
        { "slots falling idle and restruck", 0.0f,
          { { settled, -1, 0.0f, M::noteOff (1, 39) }, { settled + 1, -1, 0.0f, M::noteOff (1, 93) },
            { later, -1, 0.0f, M::noteOn (1, 41, (juce::uint8) 80) }, { later, -1, 0.0f, M::noteOn (1, 95, (juce::uint8) 40) } } },
        { "steal", 1.0f, { { settled, -1, 0.0f, M::noteOn (1, 101, (juce::uint8) 30) } } },
        { "oscillator C modulating A and B, then neither", 0.0f,
          { { settled, 145, 1.0f }, { settled, 146, 1.0f }, { later, 145, 0.0f }, { later, 146, 0.0f } } },
    };
    const auto& banks = sixteenFrameBanks();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SideBySide engines;
        const EdgeCase sound { "", {}, c.route, 0.4f, 0.3f };
        engines.both ([&sound, &banks] (auto& e) {
            setUpEdgeCase (e, sound);
            e.extraBanks[0] = banks[3];
            e.parameters[97 + 8] = 1.0f; // C sounds, and moves A and B only where chosen as a source
            e.parameters[97 + 7] = 0.2f;
            e.parameters[147] = 0.3f; // depths of C's phase and linear FM, for A, then B
            e.parameters[148] = 0.2f;
            e.parameters[149] = 0.25f;
            e.parameters[150] = 0.15f;
        });
        expectPlainStepBits (engines, total, [&] (int n) {
            for (const auto& e : c.events)
                if (e.sample == n)
                    engines.both ([&e] (auto& engine) {
                        if (e.param == -1)
                        {
                            engine.midi (e.message);
                        }
                        else if (e.param == -2)
                        {
                            engine.prepare ((double) e.value);
                            for (int v = 0; v < Engine::numVoices; ++v)
                                engine.midi (M::noteOn (1, 30 + 9 * v, (juce::uint8) (60 + 8 * v)));
                        }
                        else
                        {
                            engine.parameters[(size_t) e.param] = e.value;
                        }
                    });
        });
    }
}

// The noise draws run as one chain in a vector register on an AVX2 machine; the chain's states and each
// draw's scaling must be the one-by-one way's bits for any state (0 stays 0; the top bit set; all ones),
// for every lane count, with the lanes past the count silent.
TEST (PairLanes, WideNoiseDrawsGiveTheOneByOneBits)
{
    std::mt19937 random (77u);
    std::vector<uint32_t> states { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 2463534242u };
    for (int i = 0; i < 200; ++i)
        states.push_back ((uint32_t) random());
    for (const uint32_t start : states)
        for (int count = 0; count <= detail::pairLanes; ++count)
        {
            float wide[detail::pairLanes], oneByOne[detail::pairLanes];
            std::fill (std::begin (wide), std::end (wide), 9.0f);
            std::fill (std::begin (oneByOne), std::end (oneByOne), 9.0f);
            const uint32_t wideEnd = detail::drawNoiseLanes (start, wide, count);
            const uint32_t oneByOneEnd = detail::drawNoiseLanesOneByOne (start, oneByOne, count);
            ASSERT_EQ (wideEnd, oneByOneEnd) << "state " << start << ", " << count << " lanes";
            for (int i = 0; i < detail::pairLanes; ++i)
            {
                ASSERT_TRUE (sameValue (wide[i], oneByOne[i])) << "state " << start << ", lane " << i << " of " << count;
                if (i >= count)
                {
                    ASSERT_EQ (wide[i], 0.0f);
                }
                else
                {
                    ASSERT_TRUE (wide[i] >= -1.0f && wide[i] <= 1.0f);
                }
            }
        }
}

// The points of both reads run in AVX2 lanes; each lane's point, and so both reads' outputs, must be the
// one-by-one way's bits for phases and modulation at the edges (signed zeros, wraps, huge, not finite).
TEST (PairLanes, WidePairReadsGiveTheOneByOneBits)
{
    const double phaseEdges[] { 0.0, -0.0, 1.0, std::nextafter (1.0, 0.0), -1.0e-18, 1.0e300, nan, inf, -inf, 0.25 };
    const float floatEdges[] { 0.0f, -0.0f, 1.0f, -1.0f, 1.0e-30f, 3.0e38f, 0.5f, -0.75f, 1.0e-7f, 2.5f };
    constexpr int edgeCount = (int) std::size (phaseEdges);
    const auto& banks = sixteenFrameBanks();
    std::mt19937 random (99u);
    std::uniform_real_distribution<double> unit (-1.0, 2.0);
    for (int shift = 0; shift < 2 * edgeCount; ++shift)
    {
        const bool edges = shift < edgeCount;
        alignas (32) double modulatorPhase[8], carrierPhase[8];
        alignas (32) float modulatorPm[8], carrierPm[8];
        detail::ReadLanes reads[2][2]; // [way][modulator, carrier]
        for (int i = 0; i < 8; ++i)
        {
            modulatorPhase[i] = edges ? phaseEdges[(shift + i) % edgeCount] : unit (random);
            carrierPhase[i] = edges ? phaseEdges[(shift + 3 * i + 1) % edgeCount] : unit (random);
            modulatorPm[i] = edges ? floatEdges[(shift + 2 * i) % edgeCount] : (float) unit (random);
            carrierPm[i] = edges ? floatEdges[(shift + i + 5) % edgeCount] : (float) unit (random);
            for (auto& way : reads)
                for (int o = 0; o < 2; ++o)
                    way[o].stage (i, 0.5, 0.1f + 0.11f * (float) i, 0.4f * (float) (i + o), (float) (i % 3) * 0.3f);
        }
        const float depth = edges ? floatEdges[shift % edgeCount] : 0.7f;
        const detail::PairReadPoints points { modulatorPhase, carrierPhase, modulatorPm, carrierPm, depth };
        detail::HeldRows rows[2][2];
        detail::readPairInLanes (*banks[1], reads[0][0], rows[0][0], *banks[2], reads[0][1], rows[0][1], points);
        detail::readPairInLanesOneByOne (*banks[1], reads[1][0], rows[1][0], *banks[2], reads[1][1], rows[1][1], points);
        for (int o = 0; o < 2; ++o)
            for (int i = 0; i < 8; ++i)
            {
                ASSERT_TRUE (sameValue (reads[0][o].q[i], reads[1][o].q[i])) << "shift " << shift << ", lane " << i;
                ASSERT_TRUE (sameValue (reads[0][o].output[i], reads[1][o].output[i])) << "shift " << shift << ", lane " << i;
            }
        if (! edges)
            for (int i = 0; i < 8; ++i) // running phases: a plain step's carrier point
            {
                ASSERT_EQ (reads[0][1].q[i], (double) (depth * reads[0][0].output[i] + carrierPm[i]) + carrierPhase[i]);
            }
    }
}

/** A whole number below `range` from any value (a non-finite one gives 7). */
int whole (double x, int range)
{
    return std::isfinite (x) ? (int) std::fmod (x * range, (double) range) : 7;
}

/** A step's state and lanes. */
struct Step
{
    detail::PairLaneState state;
    detail::PairLanes lanes;
};

/** A step filled with values from `pick`, each lane on its own. */
template <typename Pick>
Step fill (Pick&& pick)
{
    Step step;
    std::memset (&step, 0, sizeof (step));
    auto& state = step.state;
    auto& lanes = step.lanes;
    for (int i = 0; i < detail::pairLanes; ++i)
    {
        state.phaseA[i] = pick (0, i);
        state.phaseB[i] = pick (1, i);
        state.subPhase[i] = pick (2, i);
        state.modulatorDcSum[i] = pick (3, i);
        state.modulatorDcCount[i] = std::abs (whole (pick (4, i), 1000));
        state.modulatorDcMean[i] = (float) pick (5, i);
        state.declickRemaining[i] = whole (pick (6, i), 600); // negative ones too
        state.declickStart[i] = (float) pick (7, i);
        lanes.frequencyA[i] = std::abs (pick (8, i)) * 20000.0;
        lanes.frequencyB[i] = std::abs (pick (9, i)) * 20000.0;
        lanes.subStep[i] = std::abs (pick (10, i)) * 0.05;
        const float floats[] { (float) pick (11, i), (float) pick (12, i), (float) pick (13, i), (float) pick (14, i),
                               (float) pick (15, i), (float) pick (16, i), (float) pick (17, i), (float) pick (18, i) };
        lanes.oA[i] = floats[0];
        lanes.oB[i] = floats[1];
        lanes.fmA[i] = floats[2];
        lanes.fmB[i] = floats[3];
        lanes.noise[i] = floats[4];
        lanes.sub[i] = floats[5];
        lanes.extras[i] = floats[6];
        lanes.gain[i] = floats[7];
    }
    return step;
}

/** Steps `start` both ways, with each lane's own mix values from `mix` if given, else the settings'. */
::testing::AssertionResult bothWaysAgree (const Step& start, const detail::PairStepSettings& settings,
                                          const detail::PairLaneMix* mix = nullptr)
{
    auto wide = start, oneByOne = start;
    if (mix != nullptr)
    {
        detail::stepPairLanes (wide.state, wide.lanes, settings, *mix);
        detail::stepPairLanesOneByOne (oneByOne.state, oneByOne.lanes, settings, *mix);
    }
    else
    {
        detail::stepPairLanes (wide.state, wide.lanes, settings);
        detail::stepPairLanesOneByOne (oneByOne.state, oneByOne.lanes, settings);
    }
    // Same operations in the same order: the same bits, NaNs aside, whose payload the operand order picks.
    const auto& w = wide.state;
    const auto& o = oneByOne.state;
    for (int i = 0; i < detail::pairLanes; ++i)
    {
        const double doubles[][2] { { w.phaseA[i], o.phaseA[i] }, { w.phaseB[i], o.phaseB[i] },
                                    { w.subPhase[i], o.subPhase[i] }, { w.modulatorDcSum[i], o.modulatorDcSum[i] } };
        const float floats[][2] { { w.modulatorDcMean[i], o.modulatorDcMean[i] }, { wide.lanes.x[i], oneByOne.lanes.x[i] },
                                  { wide.lanes.output[i], oneByOne.lanes.output[i] } };
        for (const auto& d : doubles)
            if (! sameValue (d[0], d[1]))
                return ::testing::AssertionFailure() << "lane " << i << ": " << d[0] << " vs " << d[1];
        for (const auto& f : floats)
            if (! sameValue (f[0], f[1]))
                return ::testing::AssertionFailure() << "lane " << i << ": " << f[0] << " vs " << f[1];
        if (w.modulatorDcCount[i] != o.modulatorDcCount[i] || w.declickRemaining[i] != o.declickRemaining[i])
            return ::testing::AssertionFailure() << "lane " << i << ": counts";
    }
    return ::testing::AssertionSuccess();
}

TEST (PairLanes, WideLanesGiveTheOneByOneBits)
{
    const double edges[] { 0.0, -0.0, 1.0, std::nextafter (1.0, 0.0), 1.0e-300, -1.0e-18, 1.999, -0.5,
                           1.0e300, nan, inf, -inf, 0.25, 0.75 };
    constexpr int edgeCount = (int) std::size (edges);
    const detail::PairStepSettings settings[] {
        { 192000.0, 0.8f, 0.3f, 1.0f, 0.5f, 0.1f, 576, true },
        { 192000.0, 0.8f, 0.3f, 1.0f, 0.5f, 0.1f, 576, false },
        { 88200.0 * 4.0, -1.5f, 1.0f, 0.0f, 2.0f, 0.0f, 1, true },
        { 96000.0 * 4.0, 0.0f, 0.0f, 0.7f, 0.7f, 1.0f, 1152, false },
    };
    for (const auto& s : settings)
    {
        // Every edge value in every field, the fields of a lane drawn from different edges.
        for (int shift = 0; shift < edgeCount; ++shift)
            ASSERT_TRUE (bothWaysAgree (fill ([&] (int field, int lane) { return edges[(shift + 3 * field + lane) % edgeCount]; }), s))
                << "shift " << shift;

        // Phases that land exactly on 1.0, where a modulator starts its cycle.
        auto landing = fill ([] (int, int) { return 0.0; });
        for (int i = 0; i < detail::pairLanes; ++i)
        {
            landing.state.phaseA[i] = landing.state.phaseB[i] = 0.75;
            landing.lanes.frequencyA[i] = landing.lanes.frequencyB[i] = s.rate4 / 4.0;
            landing.state.modulatorDcCount[i] = i + 1;
            landing.lanes.oA[i] = landing.lanes.oB[i] = 0.5f;
        }
        ASSERT_TRUE (bothWaysAgree (landing, s));

        // Running voices: phases in [0, 1), modest inputs, many steps in a row (means taken, declicks ending).
        std::mt19937 random (1234u);
        std::uniform_real_distribution<double> unit (0.0, 1.0), signedUnit (-1.0, 1.0);
        auto running = fill ([&] (int field, int) { return field <= 2 ? unit (random) : signedUnit (random); });
        for (int step = 0; step < 3000; ++step)
        {
            ASSERT_TRUE (bothWaysAgree (running, s)) << "step " << step;
            detail::stepPairLanes (running.state, running.lanes, s);
            for (int i = 0; i < detail::pairLanes; ++i)
            {
                running.lanes.oA[i] = (float) signedUnit (random);
                running.lanes.oB[i] = (float) signedUnit (random);
                running.lanes.noise[i] = (float) signedUnit (random);
            }
        }
    }
}
// A route gives every voice its own FM amount, ring, levels and noise level: the wide step then reads each
// lane's own. Each lane's values from a different edge (signed zeros, negative, huge, not finite) must give
// the one-by-one bits, over edge steps and running voices; and lanes that all hold the settings' values must
// give the bits of the step that reads the settings.
TEST (PairLanes, WideLanesWithTheirOwnMixValuesGiveTheOneByOneBits)
{
    const double edges[] { 0.0, -0.0, 1.0, std::nextafter (1.0, 0.0), 1.0e-300, -1.0e-18, 1.999, -0.5,
                           1.0e300, nan, inf, -inf, 0.25, 0.75 };
    const float mixEdges[] { 0.0f, -0.0f, 1.0f, 0.3f, -1.5f, 8.0f, 1.0e-40f, 3.0e38f, (float) nan, (float) inf, 0.7f };
    constexpr int edgeCount = (int) std::size (edges), mixEdgeCount = (int) std::size (mixEdges);
    const detail::PairStepSettings settings[] {
        { 192000.0, 0.8f, 0.3f, 1.0f, 0.5f, 0.1f, 576, true },
        { 96000.0 * 4.0, -1.5f, 1.0f, 0.0f, 2.0f, -0.0f, 1, false },
    };
    const auto mixFrom = [] (auto&& pick)
    {
        detail::PairLaneMix mix;
        for (int i = 0; i < detail::pairLanes; ++i)
        {
            mix.fmAmount[i] = pick (0, i);
            mix.ring[i] = pick (1, i);
            mix.levelA[i] = pick (2, i);
            mix.levelB[i] = pick (3, i);
            mix.noiseLevel[i] = pick (4, i);
        }
        return mix;
    };
    for (const auto& s : settings)
    {
        for (int shift = 0; shift < mixEdgeCount; ++shift)
        {
            const auto mix = mixFrom ([&] (int field, int lane) { return mixEdges[(shift + 2 * field + lane) % mixEdgeCount]; });
            for (int stepShift = 0; stepShift < edgeCount; stepShift += 3)
                ASSERT_TRUE (bothWaysAgree (fill ([&] (int field, int lane) {
                                                return edges[(stepShift + 3 * field + lane) % edgeCount];
                                            }),
                                            s, &mix))
                    << "shift " << shift << ", step shift " << stepShift;
        }

        std::mt19937 random (4321u);
        std::uniform_real_distribution<double> unit (0.0, 1.0), signedUnit (-1.0, 1.0);
        auto running = fill ([&] (int field, int) { return field <= 2 ? unit (random) : signedUnit (random); });
        auto shared = running;
        const auto settingsInEveryLane = mixFrom ([&s] (int field, int) {
            const float values[] { s.fmAmount, s.ring, s.levelA, s.levelB, s.noiseLevel };
            return values[field];
        });
        for (int step = 0; step < 2000; ++step)
        {
            const auto mix = mixFrom ([&] (int field, int) { return (float) (field == 0 ? 4.0 * unit (random) : unit (random)); });
            ASSERT_TRUE (bothWaysAgree (running, s, &mix)) << "step " << step;
            detail::stepPairLanes (running.state, running.lanes, s, mix);
            auto asShared = shared;
            detail::stepPairLanes (asShared.state, asShared.lanes, s, settingsInEveryLane);
            detail::stepPairLanes (shared.state, shared.lanes, s);
            ASSERT_EQ (std::memcmp (&asShared, &shared, sizeof (shared)), 0) << "step " << step;
            for (auto* next : { &running, &shared })
                for (int i = 0; i < detail::pairLanes; ++i)
                {
                    next->lanes.oA[i] = (float) signedUnit (random);
                    next->lanes.oB[i] = (float) signedUnit (random);
                    next->lanes.noise[i] = (float) signedUnit (random);
                }
        }
    }
}
} // namespace
} // namespace tesk::testing
