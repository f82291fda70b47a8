// The pair's sounding oscillator, staged straight into lanes, must give every voice the bits the job-built
// carriers give it: the shaped point and the output, whatever mix of bend, asymmetry, sync, distortion, scan
// and fold the voices bring (each stage taken by some lanes and skipped by others, idle lanes included), and
// call after call, as the level caches and bend exponents carry over.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/lanes/PairStaging.h"
#include "engine/lanes/ShapedPairHold.h"
#include "engine/support/Numbers.h"
#include "engine/support/ShapedVoices.h"

namespace
{
using tesk::testing::rate4;

using shapedvoices::Voice;

struct StagingOscillator
{
    tesk::OscillatorCache cache;
    tesk::TableRead read;
    tesk::BendExponent bend;
};

/** Renders the voices in groups of `size` (the last one short), three times over, job-built and staged. */
void expectStagedMatchesBuilt (const tesk::Bank& bank, const std::vector<Voice>& voices, int size)
{
    std::vector<StagingOscillator> built (voices.size()), staged (voices.size());
    std::vector<tesk::OscillatorJob> jobs (voices.size());
    for (int pass = 0; pass < 3; ++pass)
    {
        for (size_t first = 0; first < voices.size(); first += (size_t) size)
        {
            const int count = (int) std::min<size_t> ((size_t) size, voices.size() - first);
            tesk::detail::StagedOscillators group;
            for (int i = 0; i < count; ++i)
            {
                const size_t k = first + (size_t) i;
                const Voice& v = voices[k];
                jobs[k] = { &bank, v.phase, v.shaping, v.frequency, v.phaseOffset, &built[k].cache,
                            &built[k].bend, &built[k].read, 0.0, 1.0f, 0.0f };
                group.stage (i, tesk::detail::unitFraction ((double) v.phaseOffset + v.phase), v.shaping, v.frequency,
                             staged[k].bend, staged[k].cache);
            }
            tesk::detail::renderCarriers (jobs.data() + first, count, rate4);
            group.close (count);
            tesk::detail::renderStagedCarriers (bank, group, count, rate4);
            for (int i = 0; i < count; ++i)
            {
                const size_t k = first + (size_t) i;
                const Voice& v = voices[k];
                ASSERT_EQ (std::bit_cast<uint64_t> (group.lanes.read.q[i]), std::bit_cast<uint64_t> (jobs[k].q))
                    << "voice " << k << " in lane " << i;
                ASSERT_EQ (std::bit_cast<uint32_t> (group.lanes.read.output[i]),
                           std::bit_cast<uint32_t> (jobs[k].output))
                    << "voice " << k << " in groups of " << size << ": phase " << v.phase << " + " << v.phaseOffset
                    << ", shaping " << v.shaping[0] << ' ' << v.shaping[1] << ' ' << v.shaping[2] << ' '
                    << v.shaping[3] << ' ' << v.shaping[4] << ' ' << v.shaping[5];
            }
        }
    }
}

/** Stages a group into lanes as the voice render does, the exponents through `hold`'s lanes of oscillator `o`. */
void stageHeld (const std::vector<Voice>& voices, size_t first, int count, tesk::detail::ShapedPairHold& hold, int o,
                std::vector<StagingOscillator>& memories, tesk::detail::ShapingLanes& lanes)
{
    using namespace tesk::detail;
    for (int i = 0; i < count; ++i)
    {
        const Voice& v = voices[first + (size_t) i];
        stageShapingLane (lanes, i, unitFraction ((double) v.phaseOffset + v.phase), v.shaping);
    }
    closeShaping (lanes, count);
    if (lanes.anyBend && ! hold.bendsStand (o, lanes.bend))
        hold.holdBends (o, lanes.bend);
    for (int i = 0; i < count; ++i)
    {
        const size_t k = first + (size_t) i;
        lanes.read.level[i] = cachedLevel (memories[k].cache, voices[k].frequency, syncRatio (lanes.sync[i]), rate4);
    }
}

/** The held lanes' carriers and modulators against job-built ones, each group rendered twice running (the second
    time over exponents and rows that stand) and groups of other voices in between (over ones that must not). */
void expectHeldSameBits (const tesk::Bank& bank, const std::vector<Voice>& voices, int size)
{
    std::vector<StagingOscillator> built (voices.size()), held (voices.size());
    std::vector<tesk::OscillatorJob> carriers (voices.size()), modulators (voices.size());
    tesk::detail::ShapedPairHold hold;
    for (size_t first = 0; first < voices.size(); first += (size_t) size)
    {
        const int count = (int) std::min<size_t> ((size_t) size, voices.size() - first);
        for (int i = 0; i < count; ++i)
        {
            const size_t k = first + (size_t) i;
            const Voice& v = voices[k];
            carriers[k] = { &bank, v.phase, v.shaping, v.frequency, v.phaseOffset, &built[k].cache,
                            &built[k].bend, &built[k].read, 0.0, 1.0f, 0.0f };
            modulators[k] = carriers[k];
        }
        tesk::detail::renderCarriers (carriers.data() + first, count, rate4);
        tesk::detail::renderOscillators (modulators.data() + first, count, rate4);
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            tesk::detail::ShapingLanes carrierLanes, modulatorLanes;
            stageHeld (voices, first, count, hold, 0, held, carrierLanes);
            tesk::detail::renderHeldCarriers (bank, carrierLanes, hold.exponent[0], hold.rows[0]);
            stageHeld (voices, first, count, hold, 1, held, modulatorLanes);
            tesk::detail::renderHeldModulators (bank, modulatorLanes, hold.exponent[1], count, hold.rows[1]);
            for (int i = 0; i < count; ++i)
            {
                const size_t k = first + (size_t) i;
                const std::pair<const tesk::detail::ShapingLanes*, const tesk::OscillatorJob*> ways[] {
                    { &carrierLanes, &carriers[k] }, { &modulatorLanes, &modulators[k] } };
                for (const auto& [lanes, job] : ways)
                {
                    ASSERT_EQ (std::bit_cast<uint64_t> (lanes->read.q[i]), std::bit_cast<uint64_t> (job->q))
                        << (lanes == &carrierLanes ? "carrier " : "modulator ") << k << " in lane " << i << ", pass " << repeat;
                    ASSERT_EQ (std::bit_cast<uint32_t> (lanes->read.output[i]), std::bit_cast<uint32_t> (job->output))
                        << (lanes == &carrierLanes ? "carrier " : "modulator ") << k << " in lane " << i << ", pass " << repeat;
                }
            }
        }
    }
}
} // namespace

TEST (PairStaging, HeldLanesGetTheJobsBits)
{
    const auto bank = tesk::Bank::factory();
    const auto edges = shapedvoices::edgeVoices();
    for (int size : { 1, 3, 7, 8 })
        expectHeldSameBits (*bank, edges, size);
    expectHeldSameBits (*bank, shapedvoices::randomVoices (2207, 2000), 8);
}

TEST (PairStaging, StagedCarriersGetTheJobsBits)
{
    const auto bank = tesk::Bank::factory();
    const auto voices = shapedvoices::edgeVoices();
    for (int size : { 1, 3, 7, 8 })
        expectStagedMatchesBuilt (*bank, voices, size);
}

TEST (PairStaging, RandomStagedCarriersGetTheJobsBits)
{
    const auto bank = tesk::Bank::factory();
    const auto voices = shapedvoices::randomVoices (1412, 4000);
    expectStagedMatchesBuilt (*bank, voices, 8);
    expectStagedMatchesBuilt (*bank, voices, 5);
}
