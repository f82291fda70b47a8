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
#include <vector>

#include "engine/PairStaging.h"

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

/** Renders the voices in groups of `size` (the last one short), three times over, job-built and staged. */
void expectSameBits (const tesk::Bank& bank, const std::vector<Voice>& voices, int size)
{
    std::vector<Oscillator> built (voices.size()), staged (voices.size());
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
            tesk::detail::renderCarriers (jobs.data() + first, count, sampleRate);
            group.close (count);
            tesk::detail::renderStagedCarriers (bank, group, count, sampleRate);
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
} // namespace

TEST (PairStaging, StagedCarriersGetTheJobsBits)
{
    const auto bank = tesk::Bank::factory();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const std::vector<double> phases { 0.0, 0.3, 0.999, -1e-17, 1.7, std::numeric_limits<double>::quiet_NaN() };
    const std::vector<float> offsets { 0.0f, 0.45f, -0.8f, 3.25f };
    const std::vector<float> bends { 0.0f, 0.35f, -0.7f, 1.0f, notANumber };
    const std::vector<float> asymmetries { 0.0f, 0.4f, -1.0f };
    const std::vector<float> syncs { 1.0f, 2.5f, 0.37f, notANumber };
    const std::vector<float> distortions { 0.0f, 0.5f, -1.0f, notANumber };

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
    for (int size : { 1, 3, 7, 8 })
        expectSameBits (*bank, voices, size);
}

TEST (PairStaging, RandomStagedCarriersGetTheJobsBits)
{
    const auto bank = tesk::Bank::factory();
    std::mt19937 random (1412);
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
        voices.push_back ({ phase (random), sometimes (signedUnit (random), 0.0f), 20.0 * std::exp2 (octave (random)),
                            { unit (random), bend, asymmetry, sync, fold, distortion } });
    }
    expectSameBits (*bank, voices, 8);
    expectSameBits (*bank, voices, 5);
}
