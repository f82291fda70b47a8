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

#include "ShapedVoices.h"
#include "engine/PairStaging.h"

namespace
{
constexpr double sampleRate = 192000.0;

using Voice = shapedvoices::Voice;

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
    const auto voices = shapedvoices::edgeVoices();
    for (int size : { 1, 3, 7, 8 })
        expectSameBits (*bank, voices, size);
}

TEST (PairStaging, RandomStagedCarriersGetTheJobsBits)
{
    const auto bank = tesk::Bank::factory();
    const auto voices = shapedvoices::randomVoices (1412, 4000);
    expectSameBits (*bank, voices, 8);
    expectSameBits (*bank, voices, 5);
}
