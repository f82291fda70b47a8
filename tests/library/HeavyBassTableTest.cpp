#include <gtest/gtest.h>

#include <cmath>

#include "LibraryTestSupport.h"
#include "library/HeavyBassTable.h"

namespace
{
using namespace librarytest;
using tesk::Bank;

struct Partial
{
    double amplitude, phase;
};

double bump (double h, double c, double w)
{
    return std::exp (-std::pow ((h - c) / w, 2.0));
}

/** Harmonic h of table 200-203 at frame position t, written from the recipes independently. */
Partial partial (int table, int h, double t)
{
    switch (table)
    {
        case 200:
        {
            const double unnotched = h == 1 ? 1.1 : std::exp (-h / (10 + 24 * t)) / std::pow (h, 0.75);
            return { unnotched * (1 - 0.85 * bump (h, 5 + 8 * t, 1.4)), 0.0 };
        }
        case 201:
            return { (h == 1 ? 0.55 : 0.0) + 0.85 * bump (h, 3 + 7 * t, 1.25) + 0.5 * bump (h, 12 + 11 * t, 2.1) + 0.18 * bump (h, 28 - 10 * t, 3), 0.0 };
        case 202:
            return { h == 1 ? 0.8 : std::sin (pi * h * (0.13 + 0.26 * t)) * std::exp (-h / 30.0) / std::sqrt ((double) h), (h % 4) * 0.18 * t };
        default:
            return { (h == 1 ? 0.6 : h == 2 ? 0.25 : 0.0) + 0.65 * bump (h, 6 + 3 * t, 1.1) + 0.45 * bump (h, 17 - 7 * t, 1.3) + 0.2 * bump (h, 31 + 12 * t, 2),
                     (h % 3) * 0.3 * t };
    }
}

/** Wraps a phase difference into (-pi, pi]. */
double wrapped (double phase)
{
    return std::remainder (phase, twoPi);
}
} // namespace

TEST (HeavyBassTable, RawSumsReproduceTheReferenceSamples)
{
    struct Case
    {
        int table, frame, sample;
        double sum;
    };
    // Reference sums to six decimals: float rounding of the double sum stays well inside 1e-6.
    const Case cases[] {
        { 200, 7, 3, 1.081194 }, { 201, 3, 1, 0.401983 }, { 202, 3, 0, 0.179551 }, { 203, 7, 0, 1.085732 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (tesk::heavyBassCycle (c.table, c.frame)[(size_t) c.sample], c.sum, 1e-6) << c.table << " " << c.frame;

    // Sine partials without phase offsets all cross zero at the start of the cycle.
    for (int frame = 0; frame < 8; ++frame)
        for (int table : { 200, 201 })
            EXPECT_EQ (tesk::heavyBassCycle (table, frame)[0], 0.0f) << table << " " << frame;
    EXPECT_EQ (tesk::heavyBassCycle (202, 0)[0], 0.0f);
    EXPECT_EQ (tesk::heavyBassCycle (203, 0)[0], 0.0f);
}

TEST (HeavyBassTable, EveryFramePeaksAtExactlyOneBeforeTheBuild)
{
    for (int table = 200; table <= 203; ++table)
    {
        const auto frames = tesk::heavyBassFrames (table);
        ASSERT_EQ (frames->frames, 8);
        for (int f = 0; f < 8; ++f)
            EXPECT_EQ (peakOf (frames->samples[f]), 1.0f) << table << " frame " << f;

        // The build only removes a float-rounding mean: the peak moves by about 1e-7.
        const auto& built = cachedHeavyBassTable (table);
        ASSERT_EQ (built.frames, 8);
        for (int f = 0; f < 8; ++f)
        {
            EXPECT_NEAR (peakOf (built.samples[f]), 1.0f, 1e-6f) << table << " frame " << f;
            for (int i = 0; i < 1024; i += 31)
                EXPECT_NEAR (built.samples[f][i], frames->samples[f][i], 1e-6f);
        }
        for (int f = 8; f < Bank::maxFrames; ++f)
            EXPECT_EQ (peakOf (built.samples[f]), 0.0f) << table << " frame " << f;
    }
}

TEST (HeavyBassTable, FramesHoldTheRecipesHarmonicsAndPhases)
{
    for (int table = 200; table <= 203; ++table)
        for (int f = 0; f < 8; ++f)
        {
            const double t = f / 7.0;
            const auto spectrum = spectrumOf (cachedHeavyBassTable (table).samples[f]);
            // The frame is scaled to its peak: compare amplitudes relative to the fundamental.
            const double scale = std::abs (spectrum[1]) / std::abs (partial (table, 1, t).amplitude);
            EXPECT_LT (std::abs (spectrum[0]), 1e-6) << "DC in " << table << " frame " << f;
            for (int h = 1; h <= 96; ++h)
            {
                const auto expected = partial (table, h, t);
                const auto measured = spectrum[(size_t) h] / scale;
                EXPECT_NEAR (std::abs (measured), std::abs (expected.amplitude), 2e-5) << table << " frame " << f << " harmonic " << h;
                if (std::abs (expected.amplitude) > 1e-3)
                {
                    // A negative amplitude is the same partial half a cycle on.
                    const double sign = expected.amplitude < 0.0 ? pi : 0.0;
                    EXPECT_NEAR (wrapped (std::arg (measured) - (expected.phase + sign - pi / 2)), 0.0, 1e-3)
                        << table << " frame " << f << " harmonic " << h;
                }
            }
            for (int h = 97; h <= 512; ++h)
                EXPECT_LT (std::abs (spectrum[(size_t) h]), 2e-6) << table << " frame " << f << " above the 96th harmonic: " << h;
        }
}

TEST (HeavyBassTable, RecipeLandmarksShowInTheSpectrum)
{
    auto magnitude = [] (int table, int frame, int h) { return std::abs (spectrumOf (cachedHeavyBassTable (table).samples[frame])[(size_t) h]); };
    auto ratio = [&] (int table, int frame, int a, int b) { return magnitude (table, frame, a) / magnitude (table, frame, b); };

    // Table 200: the notch sits on harmonic 5 in frame 0 (0.15 of the plain roll-off) and on 13 in frame 7,
    // where the roll-off constant is 34.
    auto rollOff = [] (int h, double constant) { return std::exp (-h / constant) / std::pow (h, 0.75); };
    EXPECT_NEAR (ratio (200, 0, 5, 4), 0.15 * rollOff (5, 10) / (rollOff (4, 10) * (1 - 0.85 * bump (4, 5, 1.4))), 1e-4);
    EXPECT_NEAR (ratio (200, 7, 13, 20), 0.15 * rollOff (13, 34) / (rollOff (20, 34) * (1 - 0.85 * bump (20, 13, 1.4))), 1e-4);

    // Table 202, frame 0: no phase offsets; the amplitude changes sign where 0.13 h passes 1 (h = 8).
    const auto pulse = spectrumOf (cachedHeavyBassTable (202).samples[0]);
    EXPECT_NEAR (std::abs (wrapped (std::arg (pulse[7]) - std::arg (pulse[8]))), pi, 1e-3);
    EXPECT_NEAR (wrapped (std::arg (pulse[3]) - std::arg (pulse[1])), 0.0, 1e-3);

    // Table 203: the second harmonic keeps its extra 0.25 in every frame.
    for (int f = 0; f < 8; ++f)
    {
        const double t = f / 7.0;
        const double formants = 0.65 * bump (2, 6 + 3 * t, 1.1) + 0.45 * bump (2, 17 - 7 * t, 1.3) + 0.2 * bump (2, 31 + 12 * t, 2);
        const double fundamental = 0.6 + 0.65 * bump (1, 6 + 3 * t, 1.1);
        EXPECT_NEAR (ratio (203, f, 2, 1), (0.25 + formants) / fundamental, 1e-4) << f;
    }
}

TEST (HeavyBassTable, OtherNumbersGiveEightSilentFrames)
{
    for (int table : { 0, 199, 204, -200 })
    {
        const auto bank = tesk::heavyBassTable (table);
        ASSERT_EQ (bank->frames, 8);
        for (int f = 0; f < Bank::maxFrames; ++f)
        {
            EXPECT_EQ (peakOf (bank->samples[f]), 0.0f) << table << " frame " << f;
            EXPECT_EQ (peakOf (bank->mips[f][0]), 0.0f) << table << " frame " << f;
        }
    }
}
