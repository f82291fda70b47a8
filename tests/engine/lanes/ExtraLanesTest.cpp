// Oscillators C-F step every sounding voice slot side by side. Each sounding slot must get, step after step,
// the bits one voice gets from the plain oscillator and its own phase, DC and level bookkeeping (its phase and
// DC mean reach other phases through FM), whatever its neighbours' shaping, frequency or phase; a silent
// slot must keep every bit of its state. Both ways (AVX2 lanes and one slot after another) are held to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/blocks/OscillatorCore.h"
#include "engine/lanes/ExtraLanes.h"
#include "engine/support/Numbers.h"
#include "engine/support/ShapedVoices.h"

namespace
{
using tesk::detail::ExtraState;
using tesk::detail::ExtraStep;
using tesk::detail::extraSlots;
using tesk::testing::rate4;
constexpr int osc = 2; // the oscillator row under test (E)

template <typename T>
bool sameOrBothNaN (T a, T b)
{
    return std::memcmp (&a, &b, sizeof (T)) == 0 || (std::isnan (a) && std::isnan (b));
}

/** One voice's oscillator as the plain engine steps it. */
struct ExtraSlot
{
    double phase, sum;
    int count;
    float mean;
    tesk::OscillatorCache cache;
    tesk::BendExponent bend;
    float pm, fm, term;

    void step (const tesk::Bank& bank, const float* shaping, double frequency, float enable, float level)
    {
        const float o = tesk::detail::oscillate (bank, phase, shaping, frequency, rate4, 0.0f, true, &cache, &bend);
        pm = o * enable;
        fm = (o - mean) * enable;
        term = o * enable * level;
        sum += o;
        count += 1;
        const double next = phase + frequency / rate4;
        if (next >= 1.0)
        {
            mean = (float) (sum / count);
            sum = 0.0;
            count = 0;
        }
        phase = next - std::floor (next);
    }
};

using StepFunction = void (*) (ExtraState&, int, const tesk::Bank&, ExtraStep&, double) noexcept;

::testing::AssertionResult slotMatches (const ExtraState& s, int v, const ExtraSlot& m)
{
    if (! sameOrBothNaN (s.phase[osc][v], m.phase) || ! sameOrBothNaN (s.dcSum[osc][v], m.sum)
        || s.dcCount[osc][v] != m.count || ! sameOrBothNaN (s.dcMean[osc][v], m.mean)
        || ! sameOrBothNaN (s.levelFrequency[osc][v], m.cache.frequency)
        || ! sameOrBothNaN (s.levelRatio[osc][v], m.cache.syncRatio) || ! sameOrBothNaN (s.level[osc][v], m.cache.mipLevel))
        return ::testing::AssertionFailure() << "slot " << v << " state: phase " << s.phase[osc][v] << " vs " << m.phase
                                             << ", sum " << s.dcSum[osc][v] << " vs " << m.sum << ", count "
                                             << s.dcCount[osc][v] << " vs " << m.count << ", mean " << s.dcMean[osc][v]
                                             << " vs " << m.mean;
    return ::testing::AssertionSuccess();
}

/** Moves slot v's frequency or shaping before step n. */
using Mover = void (*) (int n, int v, double& frequency, float* shaping);

/** Runs `voices` eight at a time through `steps` steps with the slots of `live` sounding, against one plain
    voice per slot; at `rescan` every scan moves (the held rows must follow), and `move`, if given, moves each
    slot's pitch or shaping before every step. */
void expectSlotBits (StepFunction stepLanes, const tesk::Bank& bank, const std::vector<shapedvoices::Voice>& voices,
                     uint32_t live, int steps, int rescan, Mover move = nullptr)
{
    for (size_t first = 0; first < voices.size(); first += extraSlots)
    {
        ExtraState state;
        ExtraSlot model[extraSlots];
        float shaping[extraSlots][6];
        double frequency[extraSlots];
        for (int v = 0; v < extraSlots; ++v)
        {
            const auto& voice = voices[(first + (size_t) v) % voices.size()];
            std::memcpy (shaping[v], voice.shaping, sizeof (shaping[v]));
            frequency[v] = voice.frequency;
            model[v] = { voice.phase, 0.25 * v, v, 0.1f * (float) v - 0.3f, {}, {}, 0.0f, 0.0f, 0.0f };
            state.phase[osc][v] = model[v].phase;
            state.dcSum[osc][v] = model[v].sum;
            state.dcCount[osc][v] = model[v].count;
            state.dcMean[osc][v] = model[v].mean;
        }
        const ExtraState before = state;
        for (int n = 0; n < steps; ++n)
        {
            if (n == rescan)
                for (auto& s : shaping)
                    s[0] = 1.0f - s[0];
            if (move != nullptr)
                for (int v = 0; v < extraSlots; ++v)
                    move (n, v, frequency[v], shaping[v]);
            ExtraStep step;
            step.live = live;
            for (int v = 0; v < extraSlots; ++v)
            {
                step.frequency[v] = frequency[v];
                step.scan[v] = shaping[v][0];
                step.bend[v] = shaping[v][1];
                step.asymmetry[v] = shaping[v][2];
                step.sync[v] = shaping[v][3];
                step.fold[v] = shaping[v][4];
                step.distortion[v] = shaping[v][5];
                step.enable[v] = v % 3 == 0 ? 0.0f : 0.6f + 0.05f * (float) v;
                step.level[v] = 0.5f + 0.1f * (float) v;
            }
            stepLanes (state, osc, bank, step, rate4);
            for (int v = 0; v < extraSlots; ++v)
            {
                SCOPED_TRACE (::testing::Message() << "voices from " << first << ", step " << n << ", slots " << live);
                if (((live >> v) & 1) == 0)
                {
                    // Silent: every bit as it was.
                    ASSERT_EQ (0, std::memcmp (&state.phase[osc][v], &before.phase[osc][v], sizeof (double)));
                    ASSERT_EQ (0, std::memcmp (&state.dcSum[osc][v], &before.dcSum[osc][v], sizeof (double)));
                    ASSERT_EQ (state.dcCount[osc][v], before.dcCount[osc][v]);
                    ASSERT_EQ (0, std::memcmp (&state.dcMean[osc][v], &before.dcMean[osc][v], sizeof (float)));
                    ASSERT_EQ (0, std::memcmp (&state.levelFrequency[osc][v], &before.levelFrequency[osc][v], sizeof (double)));
                    ASSERT_EQ (state.bends[osc][v].bend, before.bends[osc][v].bend);
                    continue;
                }
                model[v].step (bank, shaping[v], frequency[v], step.enable[v], step.level[v]);
                ASSERT_TRUE (slotMatches (state, v, model[v]));
                ASSERT_TRUE (sameOrBothNaN (step.pm[v], model[v].pm)) << "slot " << v;
                ASSERT_TRUE (sameOrBothNaN (step.fm[v], model[v].fm)) << "slot " << v;
                ASSERT_TRUE (sameOrBothNaN (step.term[v], model[v].term)) << "slot " << v;
            }
        }
        // The other oscillators' rows are never touched.
        for (int j = 0; j < tesk::detail::extraOscillators; ++j)
        {
            if (j != osc)
            {
                ASSERT_EQ (0, std::memcmp (state.phase[j], before.phase[j], sizeof (state.phase[j])));
            }
        }
    }
}

const StepFunction bothWays[] { tesk::detail::stepExtraLanes, tesk::detail::stepExtraLanesOneByOne };
const uint32_t slotSets[] { 0xFFu, 0xA5u, 0x01u, 0x80u, 0x3Cu, 0x00u };

/** Within `tolerance` of `expected`, relative to max (1, |expected|); two NaNs agree. */
bool near (double expected, double got, double tolerance)
{
    return (std::isnan (expected) && std::isnan (got))
           || std::abs (got - expected) <= tolerance * std::max (1.0, std::abs (expected));
}

/** Steps `voices` eight at a time through `steps` steps twice in lock step, as when a carrier's phase takes
    the outputs and as when none does, and expects the second to keep the phases, counts and level memories to
    the bit, its outputs and DC means within `tolerance`, and its silent slots as they were. */
void expectWithinRounding (StepFunction stepLanes, const tesk::Bank& bank,
                           const std::vector<shapedvoices::Voice>& voices, uint32_t live, int steps,
                           double tolerance)
{
    for (size_t first = 0; first < voices.size(); first += extraSlots)
    {
        ExtraState exact, lanes;
        for (int v = 0; v < extraSlots; ++v)
            exact.phase[osc][v] = voices[(first + (size_t) v) % voices.size()].phase;
        lanes = exact;
        const ExtraState before = lanes;
        for (int n = 0; n < steps; ++n)
        {
            ExtraStep taken;
            taken.live = live;
            for (int v = 0; v < extraSlots; ++v)
            {
                const auto& voice = voices[(first + (size_t) v) % voices.size()];
                taken.frequency[v] = voice.frequency;
                taken.scan[v] = voice.shaping[0];
                taken.bend[v] = voice.shaping[1];
                taken.asymmetry[v] = voice.shaping[2];
                taken.sync[v] = voice.shaping[3];
                taken.fold[v] = voice.shaping[4];
                taken.distortion[v] = voice.shaping[5];
                taken.enable[v] = v % 3 == 0 ? 0.0f : 0.7f;
                taken.level[v] = 0.4f + 0.1f * (float) v;
            }
            ExtraStep heard = taken;
            heard.reachesPhase = false;
            stepLanes (exact, osc, bank, taken, rate4);
            stepLanes (lanes, osc, bank, heard, rate4);
            for (int v = 0; v < extraSlots; ++v)
            {
                SCOPED_TRACE (::testing::Message() << "voices from " << first << ", step " << n << ", slot " << v
                                                   << ", slots " << live);
                const ExtraState& expected = ((live >> v) & 1) != 0 ? exact : before;
                ASSERT_EQ (0, std::memcmp (&lanes.phase[osc][v], &expected.phase[osc][v], sizeof (double)));
                ASSERT_EQ (lanes.dcCount[osc][v], expected.dcCount[osc][v]);
                ASSERT_TRUE (sameOrBothNaN (lanes.levelFrequency[osc][v], expected.levelFrequency[osc][v]));
                ASSERT_TRUE (sameOrBothNaN (lanes.levelRatio[osc][v], expected.levelRatio[osc][v]));
                ASSERT_TRUE (sameOrBothNaN (lanes.level[osc][v], expected.level[osc][v]));
                ASSERT_TRUE (sameOrBothNaN (lanes.bends[osc][v].bend, expected.bends[osc][v].bend));
                if (((live >> v) & 1) == 0)
                {
                    ASSERT_EQ (0, std::memcmp (&lanes.dcSum[osc][v], &before.dcSum[osc][v], sizeof (double)));
                    ASSERT_EQ (0, std::memcmp (&lanes.dcMean[osc][v], &before.dcMean[osc][v], sizeof (float)));
                    continue;
                }
                ASSERT_TRUE (near (exact.dcMean[osc][v], lanes.dcMean[osc][v], tolerance))
                    << exact.dcMean[osc][v] << " vs " << lanes.dcMean[osc][v];
                ASSERT_TRUE (near (taken.pm[v], heard.pm[v], tolerance)) << taken.pm[v] << " vs " << heard.pm[v];
                ASSERT_TRUE (near (taken.fm[v], heard.fm[v], tolerance)) << taken.fm[v] << " vs " << heard.fm[v];
                ASSERT_TRUE (near (taken.term[v], heard.term[v], tolerance)) << taken.term[v] << " vs " << heard.term[v];
            }
        }
    }
}
} // namespace

TEST (ExtraLanes, EdgeVoicesInEverySlotSetGetOneVoicesBits)
{
    const auto bank = tesk::Bank::factory();
    auto voices = shapedvoices::edgeVoices();
    // And phases that land on 1 exactly, where a cycle ends and its DC mean is taken.
    for (int v = 0; v < extraSlots; ++v)
        voices.push_back ({ v % 2 == 0 ? 0.75 : 0.5, 0.0f, v % 2 == 0 ? rate4 / 4.0 : rate4 / 2.0,
                            { 0.3f, v < 4 ? 0.0f : 0.4f, 0.0f, 1.0f, 0.0f, v % 4 == 3 ? 0.2f : 0.0f } });
    for (auto stepLanes : bothWays)
        for (uint32_t live : slotSets)
            expectSlotBits (stepLanes, *bank, voices, live, 3, 1);
}

// Hundreds of steps, so phases wrap and DC means move several times, the level memories and held rows carry
// over, and every scan moves halfway through.
TEST (ExtraLanes, RunningVoicesKeepOneVoicesBitsAcrossWraps)
{
    const auto bank = tesk::Bank::factory();
    const auto voices = shapedvoices::randomVoices (2207, 64);
    for (auto stepLanes : bothWays)
        for (uint32_t live : { 0xFFu, 0x5Au })
            expectSlotBits (stepLanes, *bank, voices, live, 600, 300);
}

// A slot's band-limited level stands only while both its frequency and its sync ratio keep their bits: a pitch
// that glides or jumps under a standing sync, a sync that moves under a standing pitch, or both moving in
// different slots must each choose the level afresh, as the plain voice does.
TEST (ExtraLanes, LevelsFollowAPitchOrASyncThatMovesAlone)
{
    struct Case
    {
        const char* name;
        Mover move;
    };
    const Case cases[] {
        { "pitch glides, sync stands",
          [] (int, int v, double& hz, float* shaping) { hz *= 1.0 + 0.002 * (v + 1); shaping[3] = 1.0f; } },
        { "pitch jumps an octave and back, sync stands",
          [] (int n, int v, double& hz, float* shaping) { if ((n + v) % 40 == 20) hz *= 2.0; else if ((n + v) % 40 == 0) hz *= 0.5; shaping[3] = 2.5f; } },
        { "sync moves, pitch stands",
          [] (int n, int v, double&, float* shaping) { shaping[3] = 1.0f + 0.25f * (float) ((n + 3 * v) % 17); } },
        { "pitch in even slots, sync in odd ones",
          [] (int n, int v, double& hz, float* shaping)
          { if (v % 2 == 0) hz *= 1.004; else shaping[3] = 1.0f + 0.5f * (float) ((n / 7 + v) % 9); } },
    };
    const auto bank = tesk::Bank::factory();
    auto voices = shapedvoices::randomVoices (5113, 16);
    for (auto& voice : voices)
        voice.frequency = std::min (voice.frequency, 400.0);
    for (auto stepLanes : bothWays)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            for (uint32_t live : { 0xFFu, 0x6Du })
                expectSlotBits (stepLanes, *bank, voices, live, 160, -1, c.move);
            if (HasFatalFailure())
                return;
        }
}

// While no carrier's phase takes an oscillator's output, its bend and distortion run through the lanes' pow and
// sin: its phase and the rest of its bookkeeping keep their bits, its outputs (which reach only the sound and
// read points) and DC means stray from the library's by rounding alone, and its silent slots stay as they were.
TEST (ExtraLanes, OutputsNoPhaseTakesStayWithinRoundingOfTheLibrarys)
{
    constexpr double tolerance = 1e-6; // a few float steps of the read's interpolation, times a row's slope
    const auto bank = tesk::Bank::factory();
    const auto edges = shapedvoices::edgeVoices();
    const auto running = shapedvoices::randomVoices (4409, 64);
    for (auto stepLanes : bothWays)
    {
        for (uint32_t live : { 0xFFu, 0xA5u, 0x3Cu })
            expectWithinRounding (stepLanes, *bank, edges, live, 3, tolerance);
        for (uint32_t live : { 0xFFu, 0x5Au })
            expectWithinRounding (stepLanes, *bank, running, live, 600, tolerance);
    }
}

// A voice's A or B phase takes an extra oscillator's output through its FM depth, or through its PM depth
// while the pair's FM carries the phase-modulated oscillator's output into the other's phase. The sources
// truncate and limit as the voice render's do; routed values count as any value.
TEST (ExtraLanes, PhasesTakeTheOscillatorsTheVoiceRenderFeedsThem)
{
    using tesk::detail::ExtraInteraction;
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        ExtraInteraction how;
        uint32_t taken; // a bit per oscillator C-F
    };
    const Case cases[] {
        { "no sources", { 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f }, 0 },
        { "C into A as FM", { 1, 0, 0, 0.3f, 0, 0, 0 }, 0b0001 },
        { "F into B as FM", { 0, 4, 0, 0, 0, -0.2f, 0 }, 0b1000 },
        { "D and E at FM 0", { 2, 3, 0, 0, 0, 0, 1.0f }, 0 },
        { "C into A as PM, no pair FM", { 1, 0, 0.7f, 0, 0, 0, 0 }, 0 },
        { "C into A as PM, pair FM", { 1, 0, 0.7f, 0, 0, 0, 0.5f }, 0b0001 },
        { "E into B as PM, pair FM", { 0, 3, 0, 0, -0.4f, 0, 0.5f }, 0b0100 },
        { "D into A, E into B, both FM", { 2, 3, 0, 0.1f, 0, 0.1f, 0 }, 0b0110 },
        { "sources truncate", { 2.9f, 1.2f, 0, 0.1f, 0, 0.1f, 0 }, 0b0011 },
        { "sources limit", { 7.0f, -3.0f, 0, 0.1f, 0, 0.1f, 0 }, 0b1000 },
        { "a NaN FM depth", { 1, 0, 0, notANumber, 0, 0, 0 }, 0b0001 },
        { "FM routed from 0", { 3, 0, 0, 0, 0, 0, 0, ExtraInteraction::routedFmA }, 0b0100 },
        { "PM and pair FM routed from 0",
          { 0, 2, 0, 0, 0, 0, 0, ExtraInteraction::routedPmB | ExtraInteraction::routedPairFm }, 0b0010 },
        { "PM routed, no pair FM", { 0, 2, 0, 0, 0, 0, 0, ExtraInteraction::routedPmB }, 0 },
        { "pair FM routed, no PM", { 1, 0, 0, 0, 0, 0, 0, ExtraInteraction::routedPairFm }, 0 },
        { "a routed source", { 0, 0, 0, 0, 0, 0.2f, 0, ExtraInteraction::routedSourceB }, 0b1111 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tesk::detail::phasesTakingExtras (c.how), c.taken) << c.name;
}

// The lanes' bend keeps each slot's exponent while its bend keeps its bits. A bend that starts moving within a
// note (a route), one that moves every step, a slot that falls silent and sounds again with another bend, and
// a slot that restarts for a new voice must each bend by their bend of the moment, in each oscillator's row
// apart (two rows step in turn, with bends of opposite sign): a stale exponent would move the outputs far
// beyond rounding from the library's.
TEST (ExtraLanes, LaneBendsFollowBendsThatMoveRestartOrReturn)
{
    constexpr double tolerance = 1e-6;
    constexpr int steps = 240;
    struct Case
    {
        const char* name;
        float (*bend) (int n, int v);
        int restartAt;         // the step at which slot 5 restarts for a new voice, or -1
        uint32_t silentWhile;  // slots silent for steps 60-99
    };
    const Case cases[] {
        { "starts moving mid-note", [] (int n, int v) { return n < 120 ? 0.3f : 0.3f + 0.002f * (float) (n - 120 + v); }, -1, 0 },
        { "moves every step", [] (int n, int v) { return 0.8f * std::sin (0.05f * (float) n + (float) v); }, -1, 0 },
        { "leaves 0 mid-note in the upper slots", [] (int n, int v) { return n < 100 || v < 5 ? 0.0f : -0.6f; }, -1, 0 },
        { "returns with another bend", [] (int n, int) { return n < 80 ? 0.5f : -0.4f; }, -1, 0x24u },
        { "restarts for a new voice", [] (int n, int) { return n < 150 ? 0.45f : -0.7f; }, 150, 0 },
    };
    const auto bank = tesk::Bank::factory();
    const auto voices = shapedvoices::randomVoices (9103, 8);
    for (auto stepLanes : bothWays)
        for (const auto& c : cases)
        {
            ExtraState exact, lanes;
            for (int v = 0; v < extraSlots; ++v)
                exact.phase[osc][v] = lanes.phase[osc][v] = voices[(size_t) v].phase;
            for (int n = 0; n < steps; ++n)
                for (const int row : { osc, 0 })
                {
                    if (n == c.restartAt && row == osc)
                    {
                        exact.reset (5);
                        lanes.reset (5);
                    }
                    ExtraStep taken;
                    taken.live = n >= 60 && n < 100 ? 0xFFu & ~c.silentWhile : 0xFFu;
                    for (int v = 0; v < extraSlots; ++v)
                    {
                        const auto& voice = voices[(size_t) v];
                        taken.frequency[v] = voice.frequency;
                        taken.scan[v] = voice.shaping[0];
                        taken.bend[v] = row == osc ? c.bend (n, v) : -c.bend (n, v);
                        taken.asymmetry[v] = voice.shaping[2];
                        taken.sync[v] = voice.shaping[3];
                        taken.fold[v] = voice.shaping[4];
                        taken.distortion[v] = voice.shaping[5];
                        taken.enable[v] = 1.0f;
                        taken.level[v] = 1.0f;
                    }
                    ExtraStep heard = taken;
                    heard.reachesPhase = false;
                    stepLanes (exact, row, *bank, taken, rate4);
                    stepLanes (lanes, row, *bank, heard, rate4);
                    for (uint32_t bits = taken.live; bits != 0; bits &= bits - 1)
                    {
                        const int v = std::countr_zero (bits);
                        ASSERT_TRUE (near (taken.pm[v], heard.pm[v], tolerance)) << c.name << ", row " << row << ", step "
                                                                                 << n << ", slot " << v << ": "
                                                                                 << taken.pm[v] << " vs " << heard.pm[v];
                    }
                }
        }
}

namespace
{
/** A step staged afresh with `held`'s inputs alone: nothing it settled comes with them. */
ExtraStep inputsOf (const ExtraStep& held)
{
    ExtraStep s;
    s.live = held.live;
    s.reachesPhase = held.reachesPhase;
    const auto copy = [] (const auto& from, auto& to) { std::memcpy (to, from, sizeof (to)); };
    copy (held.frequency, s.frequency);
    copy (held.scan, s.scan);
    copy (held.bend, s.bend);
    copy (held.asymmetry, s.asymmetry);
    copy (held.sync, s.sync);
    copy (held.fold, s.fold);
    copy (held.distortion, s.distortion);
    copy (held.enable, s.enable);
    copy (held.level, s.level);
    return s;
}
} // namespace

// The engine stages and settles the four oscillators' steps once and steps them together while their inputs
// stand, settling again only when one moves. Held that way through a change of the oversampled rate (the
// phase increments must follow it), of any shaping value or of the sounding slots (settled again), and a
// slot's restart for a new voice (its memories go, its held step stands), every row must keep the bits of
// steps staged afresh and stepped one oscillator at a time, in both the library's and the lanes' shaping.
TEST (ExtraLanes, HeldStepsOfAllFourKeepTheBitsOfStepsStagedAfresh)
{
    using tesk::detail::extraOscillators;
    constexpr int steps = 200, changeAt = 90;
    struct Case
    {
        const char* name;
        double rateAfter;       // the oversampled rate from changeAt on
        void (*move) (ExtraStep& step, int j); // what moves at changeAt (the held steps settle again), or null
        int restart;            // the slot that restarts at changeAt, or -1
    };
    const Case cases[] {
        { "the rate changes", 4.0 * 44100.0, nullptr, -1 },
        { "the shaping moves", rate4,
          [] (ExtraStep& s, int j)
          {
              for (int v = 0; v < extraSlots; ++v)
              {
                  s.bend[v] = j == 1 ? 0.0f : -0.35f + 0.05f * (float) v;
                  s.asymmetry[v] = j == 2 ? 0.0f : 0.6f - 0.1f * (float) j;
                  s.sync[v] = j == 3 ? 1.0f : 3.25f;
                  s.distortion[v] = j == 0 ? 0.0f : 0.45f;
                  s.frequency[v] *= 1.5;
              }
          },
          -1 },
        { "voices leave", rate4, [] (ExtraStep& s, int) { s.live = 0x5Au; }, -1 },
        { "a slot restarts", rate4, nullptr, 3 },
    };
    const auto bank = tesk::Bank::factory();
    const tesk::Bank* banks[extraOscillators] { bank.get(), bank.get(), bank.get(), bank.get() };
    const int which[extraOscillators] { 0, 1, 2, 3 };
    const auto voices = shapedvoices::randomVoices (7411, 8);
    const decltype (&tesk::detail::stepSettledExtras) ways[] { tesk::detail::stepSettledExtras,
                                                               tesk::detail::stepSettledExtrasOneByOne };
    for (auto stepHeld : ways)
        for (const auto& c : cases)
            for (const bool reachesPhase : { true, false })
            {
                SCOPED_TRACE (::testing::Message() << c.name << (reachesPhase ? ", library" : ", lanes"));
                ExtraState held, afresh;
                ExtraStep staged[extraOscillators];
                for (int j = 0; j < extraOscillators; ++j)
                {
                    auto& s = staged[j];
                    s.live = 0xFFu;
                    s.reachesPhase = reachesPhase;
                    for (int v = 0; v < extraSlots; ++v)
                    {
                        const auto& voice = voices[(size_t) ((v + j) % extraSlots)];
                        held.phase[j][v] = afresh.phase[j][v] = voice.phase;
                        s.frequency[v] = voice.frequency * (1.0 + 0.25 * j);
                        s.scan[v] = voice.shaping[0];
                        s.bend[v] = j == 3 ? 0.0f : 0.3f - 0.2f * (float) j; // one row unbent
                        s.asymmetry[v] = voice.shaping[2];
                        s.sync[v] = voice.shaping[3];
                        s.fold[v] = voice.shaping[4];
                        s.distortion[v] = j == 2 ? 0.0f : 0.2f + 0.1f * (float) j;
                        s.enable[v] = 0.9f;
                        s.level[v] = 0.5f + 0.1f * (float) j;
                    }
                    tesk::detail::settleExtraStep (s);
                }
                ExtraStep* heldSteps[extraOscillators] { staged, staged + 1, staged + 2, staged + 3 };
                for (int n = 0; n < steps; ++n)
                {
                    const double rate = n < changeAt ? rate4 : c.rateAfter;
                    if (n == changeAt)
                    {
                        if (c.move != nullptr)
                            for (int j = 0; j < extraOscillators; ++j)
                            {
                                c.move (staged[j], j);
                                tesk::detail::settleExtraStep (staged[j]);
                            }
                        if (c.restart >= 0)
                        {
                            held.reset (c.restart);
                            afresh.reset (c.restart);
                        }
                    }
                    stepHeld (held, banks, heldSteps, which, extraOscillators, rate);
                    for (int j = 0; j < extraOscillators; ++j)
                    {
                        ExtraStep fresh = inputsOf (staged[j]);
                        tesk::detail::stepExtraLanes (afresh, j, *bank, fresh, rate);
                        for (uint32_t bits = fresh.live; bits != 0; bits &= bits - 1)
                        {
                            const int v = std::countr_zero (bits);
                            ASSERT_EQ (std::bit_cast<uint32_t> (staged[j].pm[v]), std::bit_cast<uint32_t> (fresh.pm[v]))
                                << "step " << n << ", oscillator " << j << ", slot " << v;
                            ASSERT_EQ (std::bit_cast<uint32_t> (staged[j].term[v]), std::bit_cast<uint32_t> (fresh.term[v]));
                            ASSERT_EQ (std::bit_cast<uint32_t> (staged[j].fm[v]), std::bit_cast<uint32_t> (fresh.fm[v]));
                        }
                    }
                    ASSERT_EQ (0, std::memcmp (held.phase, afresh.phase, sizeof (held.phase))) << "step " << n;
                    ASSERT_EQ (0, std::memcmp (held.dcSum, afresh.dcSum, sizeof (held.dcSum))) << "step " << n;
                    ASSERT_EQ (0, std::memcmp (held.dcMean, afresh.dcMean, sizeof (held.dcMean))) << "step " << n;
                    ASSERT_EQ (0, std::memcmp (held.level, afresh.level, sizeof (held.level))) << "step " << n;
                }
            }
}
