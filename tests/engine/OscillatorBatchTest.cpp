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

#include "engine/OscillatorCore.h"

namespace
{
constexpr double sampleRate = 192000.0;

struct Voice
{
    double phase;
    float phaseOffset;
    double frequency;
    float shaping[6]; // scan, bend, asymmetry, sync, fold, distortion
};

struct Oscillator
{
    tesk::OscillatorCache cache;
    tesk::TableRead read;
    tesk::BendExponent bend;
};

tesk::OscillatorJob jobFor (const tesk::Bank& bank, const Voice& v, Oscillator& o)
{
    return { &bank, v.phase, v.shaping, v.frequency, v.phaseOffset, &o.cache, &o.bend, &o.read, 0.0, 1.0f, 0.0f };
}

/** Renders the voices in calls of `size` (the last one short), three times each, together and alone. */
void expectSameBits (const tesk::Bank& bank, const std::vector<Voice>& voices, int size)
{
    std::vector<Oscillator> together (voices.size()), alone (voices.size()), staged (voices.size());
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
                jobs[first + (size_t) i] = jobFor (bank, voices[first + (size_t) i], together[first + (size_t) i]);
            tesk::detail::renderOscillators (jobs.data() + first, count, sampleRate);
        }
        // The same voices staged straight into lanes, as the extra oscillators stage them.
        for (size_t first = 0; first < voices.size(); first += (size_t) lanes)
        {
            const int count = (int) std::min<size_t> ((size_t) lanes, voices.size() - first);
            tesk::detail::StagedOscillators group;
            for (int i = 0; i < count; ++i)
            {
                const Voice& v = voices[first + (size_t) i];
                Oscillator& o = staged[first + (size_t) i];
                group.stage (i, tesk::detail::unitFraction ((double) v.phaseOffset + v.phase), v.shaping, v.frequency,
                             o.bend, o.cache);
            }
            group.close (count);
            tesk::detail::renderStaged (bank, group, count, sampleRate);
            for (int i = 0; i < count; ++i)
            {
                stagedPoints[first + (size_t) i] = group.lanes.read.q[i];
                stagedOutputs[first + (size_t) i] = group.lanes.read.output[i];
            }
        }
        for (size_t i = 0; i < voices.size(); ++i)
        {
            auto single = jobFor (bank, voices[i], alone[i]);
            tesk::detail::renderOscillator (single, sampleRate);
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
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const std::vector<double> phases { 0.0, 0.3, 0.999, -1e-17, 1.7, std::numeric_limits<double>::quiet_NaN() };
    const std::vector<float> offsets { 0.0f, 0.45f, -0.8f };
    const std::vector<float> bends { 0.0f, 0.35f, -0.7f, notANumber };
    const std::vector<float> asymmetries { 0.0f, 0.4f, -1.0f };
    const std::vector<float> syncs { 1.0f, 2.5f, 0.37f, notANumber };
    const std::vector<float> distortions { 0.0f, 0.5f, -1.0f };

    std::vector<Voice> voices;
    int n = 0;
    for (double phase : phases)
        for (float bend : bends)
            for (float asymmetry : asymmetries)
                for (float sync : syncs)
                    for (float distortion : distortions)
                    {
                        const float scan = n % 3 == 0 ? 0.0f : 0.61f;
                        const float fold = n % 4 == 0 ? 1.3f : 0.0f;
                        voices.push_back ({ phase, offsets[(size_t) n % offsets.size()], 60.0 * (1 + n % 40),
                                            { scan, bend, asymmetry, sync, fold, distortion } });
                        ++n;
                    }
    for (int size : { 1, 3, 8, 11 })
        expectSameBits (*bank, voices, size);
}

TEST (OscillatorBatch, RandomVoicesGetTheirOwnBits)
{
    const auto bank = tesk::Bank::factory();
    std::mt19937 random (1214);
    std::uniform_real_distribution<double> phase (0.0, 1.0), octave (0.0, 12.0);
    std::uniform_real_distribution<float> signedUnit (-1.0f, 1.0f), unit (0.0f, 1.0f), ratio (0.25f, 8.0f);
    const auto sometimes = [&] (float value, float otherwise) { return random() % 2 == 0 ? value : otherwise; };
    std::vector<Voice> voices;
    for (int i = 0; i < 4000; ++i)
    {
        const float bend = sometimes (signedUnit (random), 0.0f);
        const float asymmetry = sometimes (signedUnit (random), 0.0f);
        const float sync = sometimes (ratio (random), 1.0f);
        const float fold = sometimes (2.0f * unit (random), 0.0f);
        const float distortion = sometimes (signedUnit (random), 0.0f);
        const float scan = unit (random);
        voices.push_back ({ phase (random), sometimes (signedUnit (random), 0.0f), 20.0 * std::exp2 (octave (random)),
                            { scan, bend, asymmetry, sync, fold, distortion } });
    }
    expectSameBits (*bank, voices, 8);
    expectSameBits (*bank, voices, 5);
}
