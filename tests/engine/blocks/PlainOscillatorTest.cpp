#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/blocks/Bank.h"
#include "engine/blocks/OscillatorCore.h"
#include "engine/support/Numbers.h"

namespace
{
using tesk::Bank;
using tesk::OscillatorCache;
using tesk::OscillatorJob;
using tesk::TableRead;

using tesk::testing::rate4;
using tesk::testing::inf;
using tesk::testing::nan;

/** Four frames of noise reaching past 1 in both directions, so the fold has samples to reflect. */
std::shared_ptr<Bank> loudNoiseBank()
{
    auto bank = tesk::makeEmptyBank();
    bank->frames = 4;
    std::mt19937 random (7);
    std::uniform_real_distribution<float> sample (-1.6f, 1.6f);
    for (int f = 0; f < bank->frames; ++f)
        for (auto& s : bank->samples[f])
            s = sample (random);
    bank->build (false);
    return bank;
}

/** One oscillator's cache and table rows, as a voice keeps them from step to step. */
struct PlainSlot
{
    OscillatorCache cache { -1.0, -1.0f, 0.0f };
    tesk::BendExponent bend {};
    TableRead read {};
};

OscillatorJob plainJobFor (const Bank& bank, double phase, float offset, const float* shaping, double frequency, PlainSlot& slot)
{
    return { &bank, phase, shaping, frequency, offset, &slot.cache, &slot.bend, &slot.read, 0.0, 1.0f, 0.0f };
}

// The plain path must give the general path's bits for every phase an oscillator can hold, including the
// wraps' edges and non-finite phases, at whole and in-between frames and band-limit levels, with and
// without the fold; each slot is kept across the phases, so cached rows and levels are read as in a voice.
TEST (PlainOscillator, GivesTheGeneralPathsBitsForEveryPhaseFrameLevelAndFold)
{
    const auto noise = loudNoiseBank();
    const auto factory = Bank::factory();

    const double tiny = std::numeric_limits<double>::denorm_min();
    std::vector<double> phases { 0.0, -0.0, tiny, -tiny, 1e-300, -1e-17, 0.5, std::nextafter (1.0, 0.0), 1.0,
                                 std::nextafter (1.0, 2.0), 1.5, std::nextafter (2.0, 0.0), 2.0, 2.5, -0.25, -1.0,
                                 -1.75, 1e15, -1e15, 1e300, -1e300, inf, -inf, nan };
    std::mt19937 random (11);
    std::uniform_real_distribution<double> anyPhase (-0.1, 1.1);
    for (int i = 0; i < 200; ++i)
        phases.push_back (anyPhase (random));
    const float offsets[] { 0.0f, -0.0f, 0.25f, 0.999f, 1.0f, -0.6f, 3.0f };

    struct Case
    {
        const Bank* bank;
        float position;
        double frequencyHz; // sets the band-limit level: 0, between levels, past the last
        float fold;
    };
    const Case cases[] {
        { factory.get(), 0.0f, 40.0, 0.0f },      { factory.get(), 0.0f, 440.0, 0.0f },
        { factory.get(), 0.4f, 1234.5, 0.0f },    { factory.get(), 1.0f, 90000.0, 0.0f },
        { factory.get(), 0.5f, 330.0, 0.0f },     { noise.get(), 0.0f, 40.0, 0.0f },
        { noise.get(), 0.7f, 700.0, 0.0f },       { noise.get(), 0.25f, 220.0, 0.6f },
        { factory.get(), 0.1f, 5000.0, 1.0f },    { noise.get(), std::nanf (""), 440.0, 0.0f },
        { factory.get(), -2.0f, 0.0, 0.0f },
    };

    int compared = 0;
    for (const auto& c : cases)
    {
        // scan, bend, asymmetry, sync, fold, distortion
        const float shaping[6] { c.position, 0.0f, 0.0f, 1.0f, c.fold, 0.0f };
        ASSERT_TRUE (tesk::detail::leavesPhase (shaping));
        PlainSlot general, plain;
        for (const double phase : phases)
            for (const float offset : offsets)
            {
                auto expected = plainJobFor (*c.bank, phase, offset, shaping, c.frequencyHz, general);
                tesk::detail::renderOscillator (expected, rate4);
                const auto job = plainJobFor (*c.bank, phase, offset, shaping, c.frequencyHz, plain);
                const float output = tesk::detail::renderPlainOscillator (job, rate4);
                ASSERT_EQ (std::bit_cast<uint32_t> (output), std::bit_cast<uint32_t> (expected.output))
                    << "phase " << phase << " offset " << offset << " position " << c.position << " frequency "
                    << c.frequencyHz << " fold " << c.fold;
                ++compared;
            }
        EXPECT_EQ (plain.cache.mipLevel, general.cache.mipLevel);
    }
    EXPECT_EQ (compared, (int) std::size (cases) * (int) phases.size() * (int) std::size (offsets));
}

TEST (PlainOscillator, OnlyAnUnshapedPhaseCountsAsPlain)
{
    const float nanf = std::nanf ("");
    struct Case
    {
        float shaping[6];
        bool plain;
    };
    const Case cases[] {
        { { 0.3f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f }, true },   // scan and fold do not touch the phase
        { { 0.0f, -0.0f, -0.0f, 1.0f, 0.0f, -0.0f }, true }, // signed zeros are zero
        { { 0.0f, 0.1f, 0.0f, 1.0f, 0.0f, 0.0f }, false },  // bend
        { { 0.0f, 0.0f, -0.2f, 1.0f, 0.0f, 0.0f }, false }, // asymmetry
        { { 0.0f, 0.0f, 0.0f, 1.5f, 0.0f, 0.0f }, false },  // sync
        { { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.3f }, false },  // distortion
        { { 0.0f, nanf, 0.0f, 1.0f, 0.0f, 0.0f }, false },
        { { 0.0f, 0.0f, nanf, 1.0f, 0.0f, 0.0f }, false },
        { { 0.0f, 0.0f, 0.0f, nanf, 0.0f, 0.0f }, false },
        { { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, nanf }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tesk::detail::leavesPhase (c.shaping), c.plain)
            << c.shaping[1] << " " << c.shaping[2] << " " << c.shaping[3] << " " << c.shaping[5];
}
} // namespace
