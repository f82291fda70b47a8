#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cfloat>
#include <limits>
#include <vector>

#include <juce_dsp/juce_dsp.h>

#include "engine/blocks/Bank.h"
#include "engine/support/Numbers.h"
#include "support/CycleAnalysis.h"

namespace
{
using tesk::Bank;

using tesk::testing::twoPi;

using tesk::test::peakOf;

/** Magnitude of harmonic k at index k. */
std::vector<float> harmonics (const float* cycle) { return tesk::test::harmonicsOf (cycle); }

std::shared_ptr<Bank> bankOfFrames (int frames, float (*shape) (int frame, int i))
{
    auto bank = tesk::makeEmptyBank();
    bank->frames = frames;
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < 1024; ++i)
            bank->samples[f][i] = shape (f, i);
    return bank;
}
} // namespace

TEST (Bank, EveryLevelIsBandLimitedWithoutDc)
{
    const auto bank = Bank::factory();
    ASSERT_EQ (bank->frames, 4);
    for (int f = 0; f < 4; ++f)
        for (int level = 0; level < Bank::levels; ++level)
        {
            const auto h = harmonics (bank->mips[f][level]);
            EXPECT_LT (h[0], 1e-6f) << "DC in frame " << f << " level " << level;
            const int limit = Bank::harmonicLimit (level);
            float above = 0.0f;
            for (int k = limit + 1; k <= 512; ++k)
                above = std::max (above, h[(size_t) k]);
            EXPECT_LT (above, 1e-5f) << "energy above harmonic " << limit << " in frame " << f << " level " << level;
            EXPECT_GT (h[1], 0.1f) << "fundamental lost in frame " << f << " level " << level;
        }
}

TEST (Bank, FactoryFramesReadAsTheirShapes)
{
    const auto bank = Bank::factory();
    for (int i = 0; i < 64; ++i)
    {
        const double phase = (i + 0.25) / 64.0;
        EXPECT_NEAR (bank->read (phase, 0.0f, 0.0f, false), std::sin (twoPi * phase), 2e-4) << phase;
    }
    // The band-limited square keeps its sign between the edges and overshoots only a little (Gibbs).
    for (double phase : { 0.1, 0.25, 0.4 })
        EXPECT_NEAR (bank->read (phase, 1.0f, 0.0f, false), 1.0f, 0.1f);
    for (double phase : { 0.6, 0.75, 0.9 })
        EXPECT_NEAR (bank->read (phase, 1.0f, 0.0f, false), -1.0f, 0.1f);
    const auto square = harmonics (bank->mips[3][0]);
    // A sampled square's odd harmonic k has magnitude 4 / (1024 sin(pi k / 1024)).
    for (int k : { 1, 3, 255, 511 })
        EXPECT_NEAR (square[(size_t) k], 4.0 / (1024.0 * std::sin (juce::MathConstants<double>::pi * k / 1024.0)), 1e-4) << k;
    EXPECT_LT (square[2], 1e-5f);
}

TEST (Bank, ReadWrapsPhaseAndInterpolates)
{
    const auto bank = Bank::factory();
    struct { double a, b; } samePoints[] { { -0.25, 0.75 }, { 1.0, 0.0 }, { 3.5, 0.5 }, { -7.125, 0.875 } };
    for (const auto& c : samePoints)
        for (bool fast : { false, true })
            EXPECT_FLOAT_EQ (bank->read (c.a, 0.3f, 1.5f, fast), bank->read (c.b, 0.3f, 1.5f, fast)) << c.a;

    // Phase 1.0 reads index 0 of the row exactly.
    EXPECT_EQ (bank->read (1.0, 0.0f, 0.0f, false), bank->mips[0][0][0]);

    // Between two table points, between two frames, between two levels: linear.
    const double between = 10.5 / 1024.0;
    EXPECT_FLOAT_EQ (bank->read (between, 0.0f, 0.0f, false), 0.5f * (bank->mips[0][0][10] + bank->mips[0][0][11]));
    const float third = 1.0f / 3.0f;
    EXPECT_NEAR (bank->read (0.1, 0.5f * third, 0.0f, false),
                 0.5f * (bank->read (0.1, 0.0f, 0.0f, false) + bank->read (0.1, third, 0.0f, false)), 1e-6f);
    EXPECT_NEAR (bank->read (0.1, 1.0f, 2.25f, false),
                 0.75f * bank->read (0.1, 1.0f, 2.0f, false) + 0.25f * bank->read (0.1, 1.0f, 3.0f, false), 1e-6f);
}

TEST (Bank, PositionAndLevelClampAndFastReadsAgree)
{
    const auto bank = Bank::factory();
    struct { float position, level; } cases[] { { 0.0f, 0.0f }, { 0.37f, 4.6f }, { 1.0f, 9.0f }, { 2.0f, 12.0f },
                                                { -1.0f, -3.0f }, { 0.5f, 8.5f }, { 2.0f / 3.0f, 7.0f } };
    for (const auto& c : cases)
        for (double phase : { 0.0, 0.123, 0.5, 0.999 })
            EXPECT_NEAR (bank->read (phase, c.position, c.level, true), bank->read (phase, c.position, c.level, false), 1e-7f)
                << c.position << " " << c.level;

    EXPECT_EQ (bank->read (0.3, 5.0f, 20.0f, false), bank->read (0.3, 1.0f, 9.0f, false));
    EXPECT_EQ (bank->read (0.3, -5.0f, -2.0f, false), bank->read (0.3, 0.0f, 0.0f, false));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (std::isfinite (bank->read (0.3, nan, nan, false)));
    EXPECT_TRUE (std::isfinite (bank->read (std::numeric_limits<double>::quiet_NaN(), 0.5f, 1.0f, true)));
}

TEST (Bank, TopLevelsHoldOnlyTheFundamental)
{
    const auto bank = Bank::factory();
    for (int f = 0; f < 4; ++f)
        for (double phase : { 0.1, 0.35, 0.8 })
        {
            const float level8 = bank->read (phase, (float) f / 3.0f, 8.0f, false);
            EXPECT_FLOAT_EQ (bank->read (phase, (float) f / 3.0f, 9.0f, false), level8);
            EXPECT_FLOAT_EQ (bank->read (phase, (float) f / 3.0f, 8.5f, false), level8);
            EXPECT_FLOAT_EQ (bank->read (phase, (float) f / 3.0f, 30.0f, false), level8);
        }
    const auto h = harmonics (bank->mips[2][8]);
    for (int k = 2; k <= 512; ++k)
        EXPECT_LT (h[(size_t) k], 1e-6f);
}

TEST (Bank, OneFrameBankIgnoresPosition)
{
    auto bank = bankOfFrames (1, [] (int, int i) { return (float) std::sin (twoPi * 3 * i / 1024.0); });
    bank->build (true);
    for (float position : { 0.0f, 0.4f, 1.0f })
        EXPECT_EQ (bank->read (0.2, position, 0.0f, true), bank->read (0.2, 0.0f, 0.0f, true));
}

TEST (Bank, NormalisingBuildRemovesMeanAndOnlyScalesDown)
{
    struct Case
    {
        const char* what;
        float (*shape) (int, int);
        float expectedPeak;
    };
    const Case cases[] {
        { "constant 0.5 becomes silence", [] (int, int) { return 0.5f; }, 0.0f },
        { "peak 2 after removing DC is halved", [] (int, int i) { return 1.0f + 2.0f * (float) std::sin (twoPi * i / 1024.0); }, 1.0f },
        { "peak 0.3 keeps its level", [] (int, int i) { return 0.3f * (float) std::sin (twoPi * i / 1024.0); }, 0.3f },
    };
    for (const auto& c : cases)
    {
        auto bank = bankOfFrames (1, c.shape);
        bank->build (true);
        float mean = 0.0f;
        for (float s : bank->samples[0])
            mean += s / 1024.0f;
        EXPECT_NEAR (mean, 0.0f, 1e-6f) << c.what;
        EXPECT_NEAR (peakOf (bank->samples[0]), c.expectedPeak, 1e-5f) << c.what;
    }
}

TEST (Bank, NormalisingBuildZeroesNonFiniteSamples)
{
    auto bank = bankOfFrames (1, [] (int, int i) { return i < 512 ? 0.25f : -0.75f; });
    bank->samples[0][100] = std::numeric_limits<float>::quiet_NaN();
    bank->build (true);

    // The mean is taken with the NaN counted as 0: (511 * 0.25 + 512 * -0.75) / 1024.
    const float mean = (511.0f * 0.25f - 512.0f * 0.75f) / 1024.0f;
    EXPECT_EQ (bank->samples[0][100], 0.0f);
    EXPECT_NEAR (bank->samples[0][0], 0.25f - mean, 1e-6f);
    EXPECT_NEAR (bank->samples[0][900], -0.75f - mean, 1e-6f);
    for (int level = 0; level < Bank::levels; ++level)
        for (float s : bank->mips[0][level])
            ASSERT_TRUE (std::isfinite (s));
}

TEST (Bank, PlainBuildKeepsSamplesAndStillBandLimits)
{
    auto bank = bankOfFrames (2, [] (int f, int i) { return 0.3f + (f == 0 ? (i % 2 == 0 ? 0.6f : -0.6f) : (float) i / 1024.0f); });
    Bank before;
    std::copy (&bank->samples[0][0], &bank->samples[0][0] + 2 * 1024, &before.samples[0][0]);
    bank->build (false);
    EXPECT_EQ (0, std::memcmp (before.samples[0], bank->samples[0], sizeof (float) * 2 * 1024));

    // Frame 0 is all DC plus energy at bin 512: none of it is ever played.
    const auto h = harmonics (bank->mips[0][0]);
    EXPECT_LT (h[0], 1e-6f);
    EXPECT_LT (h[512], 1e-6f);
    EXPECT_LT (peakOf (bank->mips[0][0]), 1e-5f);
}

TEST (Bank, BanksWithoutFramesStayReadable)
{
    auto empty = tesk::makeEmptyBank();
    EXPECT_EQ (empty->frames, 0);
    EXPECT_EQ (empty->read (0.5, 1.0f, 3.0f, true), 0.0f);

    empty->build (true);
    EXPECT_EQ (empty->frames, 1);
    EXPECT_EQ (empty->read (0.25, 0.7f, 0.0f, false), 0.0f);

    auto tooMany = tesk::makeEmptyBank();
    tooMany->frames = 40;
    tooMany->build (false);
    EXPECT_EQ (tooMany->frames, Bank::maxFrames);
}

// A tiny negative phase wraps to exactly 1.0 in double arithmetic. Read at the last frame and the last
// level, an index of 1024 would land just past the end of the heap object, where AddressSanitizer sees it
// (a bank allocated on its own: make_shared's block could leave padding there).
TEST (Bank, PhaseThatRoundsUpToOneReadsTheFirstSample)
{
    auto bank = std::make_unique<Bank>();
    bank->frames = 16;
    for (int f = 0; f < 16; ++f)
        for (int i = 0; i < 1024; ++i)
            bank->samples[f][i] = (float) std::sin (twoPi * (i + f) / 1024.0);
    bank->build (true);
    for (double phase : { -1e-17, -5e-17, -1e-300 })
    {
        ASSERT_EQ (phase - std::floor (phase), 1.0);
        for (bool fast : { true, false })
            for (float level : { 8.0f, 9.0f })
                EXPECT_EQ (bank->read (phase, 1.0f, level, fast), bank->read (0.0, 1.0f, level, fast));
    }
}

// Removing the mean can double a sample's magnitude: finite frames near the float limit used to overflow,
// and the peak division then made the whole frame NaN. Every finite frame must give a finite bank, keep its
// shape and, when loud, come out at full scale; tiny frames keep their level.
TEST (Bank, NormalisingBuildKeepsEveryFiniteFrameFinite)
{
    constexpr float huge = 3.4e38f;
    constexpr float denormal = 1e-40f;
    struct Case
    {
        const char* what;
        float (*shape) (int, int);
        float expectedPeak; // after normalising; 0 means "at most the input's"
    };
    const Case cases[] {
        { "mostly +3.4e38 with a few -3.4e38", [] (int, int i) { return i % 64 < 60 ? huge : -huge; }, 1.0f },
        { "the largest float everywhere but one sample", [] (int, int i) { return i == 7 ? -FLT_MAX : FLT_MAX; }, 1.0f },
        { "a sine of amplitude 3.4e38", [] (int, int i) { return huge * (float) std::sin (twoPi * i / 1024.0); }, 1.0f },
        { "huge and tiny values mixed", [] (int, int i) { return i % 3 == 0 ? huge : (i % 3 == 1 ? 1e-30f : -denormal); }, 1.0f },
        { "denormals only", [] (int, int i) { return (i % 2 == 0 ? 1.0f : -3.0f) * denormal; }, 0.0f },
    };
    for (const auto& c : cases)
    {
        auto bank = bankOfFrames (2, c.shape);
        float inputPeak = 0.0f;
        for (float v : bank->samples[0])
            inputPeak = std::max (inputPeak, std::abs (v));
        bank->build (true);

        for (int f = 0; f < 2; ++f)
        {
            for (float v : bank->samples[f])
                ASSERT_TRUE (std::isfinite (v)) << c.what;
            for (const auto& level : bank->mips[f])
                for (float v : level)
                    ASSERT_TRUE (std::isfinite (v)) << c.what;
        }
        const float peak = peakOf (bank->samples[0]);
        if (c.expectedPeak > 0.0f)
            EXPECT_FLOAT_EQ (peak, c.expectedPeak) << c.what;
        else
            EXPECT_LE (peak, 2.0f * inputPeak) << c.what; // no amplification beyond removing the mean
        if (c.expectedPeak == 0.0f)
            continue;

        // Normalising a loud frame ignores its level: the same shape at an ordinary level (still above full
        // scale) gives the same frame.
        auto ordinary = bankOfFrames (1, c.shape);
        for (float& v : ordinary->samples[0])
            v *= 2.0f / huge;
        ordinary->build (true);
        for (int i = 0; i < 1024; ++i)
            ASSERT_NEAR (bank->samples[0][i], ordinary->samples[0][i], 1e-5f) << c.what << " sample " << i;
    }
}
