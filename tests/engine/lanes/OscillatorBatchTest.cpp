// Several voices' oscillators rendered a stage at a time must give each voice the bits it gets rendered
// alone, whatever mix of bend, asymmetry, sync, distortion, scan and fold the voices bring (each stage
// skipped by some and taken by others), in any lane, in calls of any size, and call after call (the level
// caches and bend exponents carry over). Voices staged straight into lanes, as the extra oscillators stage them,
// must get the same bits too.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/blocks/OscillatorCore.h"
#include "engine/support/Numbers.h"
#include "engine/support/ShapedVoices.h"

namespace
{
using tesk::testing::rate4;

using shapedvoices::Voice;

struct BatchOscillator
{
    tesk::OscillatorCache cache;
    tesk::TableRead read;
    tesk::BendExponent bend;
};

tesk::OscillatorJob batchJobFor (const tesk::Bank& bank, const Voice& v, BatchOscillator& o)
{
    return { &bank, v.phase, v.shaping, v.frequency, v.phaseOffset, &o.cache, &o.bend, &o.read, 0.0, 1.0f, 0.0f };
}

/** Renders the voices in calls of `size` (the last one short), three times each, together and alone. */
void expectTogetherMatchesAlone (const tesk::Bank& bank, const std::vector<Voice>& voices, int size)
{
    std::vector<BatchOscillator> together (voices.size()), alone (voices.size()), staged (voices.size());
    std::vector<tesk::OscillatorJob> jobs (voices.size());
    std::vector<double> stagedPoints (voices.size());
    std::vector<float> stagedOutputs (voices.size());
    const int lanes = std::min (size, tesk::detail::readLanes);
    for (int pass = 0; pass < 3; ++pass)
    {
        for (size_t first = 0; first < voices.size(); first += (size_t) size)
        {
            const int count = (int) std::min<size_t> ((size_t) size, voices.size() - first);
            for (int i = 0; i < count; ++i)
                jobs[first + (size_t) i] = batchJobFor (bank, voices[first + (size_t) i], together[first + (size_t) i]);
            tesk::detail::renderOscillators (jobs.data() + first, count, rate4);
        }
        // The same voices staged straight into lanes, as the extra oscillators stage them.
        for (size_t first = 0; first < voices.size(); first += (size_t) lanes)
        {
            const int count = (int) std::min<size_t> ((size_t) lanes, voices.size() - first);
            tesk::detail::StagedOscillators group;
            for (int i = 0; i < count; ++i)
            {
                const Voice& v = voices[first + (size_t) i];
                BatchOscillator& o = staged[first + (size_t) i];
                group.stage (i, tesk::detail::unitFraction ((double) v.phaseOffset + v.phase), v.shaping, v.frequency,
                             o.bend, o.cache);
            }
            group.close (count);
            tesk::detail::renderStaged (bank, group, count, rate4);
            for (int i = 0; i < count; ++i)
            {
                stagedPoints[first + (size_t) i] = group.lanes.read.q[i];
                stagedOutputs[first + (size_t) i] = group.lanes.read.output[i];
            }
        }
        for (size_t i = 0; i < voices.size(); ++i)
        {
            auto single = batchJobFor (bank, voices[i], alone[i]);
            tesk::detail::renderOscillator (single, rate4);
            const Voice& v = voices[i];
            // The shaped phase too: an ulp of it seldom shows in the output, but it would build up in a phase.
            ASSERT_EQ (std::bit_cast<uint64_t> (jobs[i].q), std::bit_cast<uint64_t> (single.q)) << "voice " << i;
            ASSERT_EQ (std::bit_cast<uint32_t> (jobs[i].ratio), std::bit_cast<uint32_t> (single.ratio))
                << "voice " << i;
            ASSERT_EQ (std::bit_cast<uint32_t> (jobs[i].output), std::bit_cast<uint32_t> (single.output))
                << "voice " << i << " in calls of " << size << ": phase " << v.phase << " + " << v.phaseOffset
                << ", shaping " << v.shaping[0] << ' ' << v.shaping[1] << ' ' << v.shaping[2] << ' ' << v.shaping[3]
                << ' ' << v.shaping[4] << ' ' << v.shaping[5];
            ASSERT_EQ (std::bit_cast<uint64_t> (stagedPoints[i]), std::bit_cast<uint64_t> (single.q))
                << "staged voice " << i;
            ASSERT_EQ (std::bit_cast<uint32_t> (stagedOutputs[i]), std::bit_cast<uint32_t> (single.output))
                << "staged voice " << i << " in lanes of " << lanes;
        }
    }
}
} // namespace

TEST (OscillatorBatch, EachVoiceGetsItsOwnBits)
{
    const auto bank = tesk::Bank::factory();
    const auto voices = shapedvoices::edgeVoices();
    for (int size : { 1, 3, 8, 11 })
        expectTogetherMatchesAlone (*bank, voices, size);
}

TEST (OscillatorBatch, RandomVoicesGetTheirOwnBits)
{
    const auto bank = tesk::Bank::factory();
    const auto voices = shapedvoices::randomVoices (1214, 4000);
    expectTogetherMatchesAlone (*bank, voices, 8);
    expectTogetherMatchesAlone (*bank, voices, 5);
}

// The sounding oscillator of the pair takes its bend and phase distortion from the batched pow and sin, so
// its output may differ from one job's in the last bits only; everything else (the sync ratio, the level
// and what its cache keeps for the next call) is one job's to the bit, call after call while its frequency
// moves (linear FM moves it every step) and once it holds.
TEST (OscillatorBatch, CarriersFollowOneJobWithinTheBatchedFunctionsError)
{
    const auto bank = tesk::Bank::factory();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double phase, frequency;
        float bend, asymmetry, sync, distortion;
    };
    // Below one table step, whole and fractional levels, beyond the top level, negative and non-finite
    // frequencies and ratios, phases at the cycle's edges, strong bends and distortions.
    const Case cases[] { { 0.37, 40.0, 0.0f, 0.0f, 1.0f, 0.0f },         { 0.0, 750.0, 0.3f, 0.0f, 1.0f, 0.0f },
                         { 0.999, 1000.0, -0.7f, 0.4f, 2.5f, 0.6f },     { 0.5, 3333.3, 1.0f, -1.0f, 1.0f, -1.0f },
                         { 0.21, 600.0, 0.35f, 0.0f, notANumber, 0.2f }, { 0.8, -2000.0, 0.0f, 0.3f, 0.37f, 0.0f },
                         { 0.6, std::nan (""), 0.2f, 0.0f, 1.0f, 0.5f }, { 0.05, inf, 0.2f, 0.0f, 1.0f, -0.3f } };
    constexpr int count = (int) std::size (cases);
    static_assert (count <= tesk::lanes::width);

    BatchOscillator carriers[count], exact[count];
    std::vector<Voice> voices;
    for (int i = 0; i < count; ++i)
    {
        const Case& c = cases[i];
        const float fold = i % 3 == 0 ? 1.4f : 0.0f;
        voices.push_back ({ c.phase, 0.0f, c.frequency, { 0.1f * (float) i, c.bend, c.asymmetry, c.sync, fold, c.distortion } });
    }
    for (int pass = 0; pass < 6; ++pass)
    {
        const double drift = 1.0 + 0.0137 * std::min (pass, 3); // moving for four calls, then held
        tesk::OscillatorJob jobs[count], single[count];
        for (int i = 0; i < count; ++i)
        {
            voices[(size_t) i].frequency = cases[i].frequency * drift;
            jobs[i] = batchJobFor (*bank, voices[(size_t) i], carriers[i]);
            single[i] = batchJobFor (*bank, voices[(size_t) i], exact[i]);
            tesk::detail::renderOscillator (single[i], rate4);
        }
        tesk::detail::renderCarriers (jobs, count, rate4);
        for (int i = 0; i < count; ++i)
        {
            SCOPED_TRACE (::testing::Message() << "case " << i << ", pass " << pass);
            EXPECT_NEAR (jobs[i].output, single[i].output, 1e-6f);
            if (std::isnan (single[i].q)) // a NaN sync ratio leaves no point, which reads the cycle's start
                EXPECT_TRUE (std::isnan (jobs[i].q));
            else
                EXPECT_NEAR (jobs[i].q, single[i].q, 1e-12);
            EXPECT_EQ (std::bit_cast<uint32_t> (jobs[i].ratio), std::bit_cast<uint32_t> (single[i].ratio));
            EXPECT_EQ (std::bit_cast<uint64_t> (carriers[i].cache.frequency), std::bit_cast<uint64_t> (exact[i].cache.frequency));
            EXPECT_EQ (std::bit_cast<uint32_t> (carriers[i].cache.syncRatio), std::bit_cast<uint32_t> (exact[i].cache.syncRatio));
            EXPECT_EQ (std::bit_cast<uint32_t> (carriers[i].cache.mipLevel), std::bit_cast<uint32_t> (exact[i].cache.mipLevel));
        }
    }
}
