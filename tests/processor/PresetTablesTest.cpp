#include <gtest/gtest.h>

#include "support/CycleAnalysis.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include <juce_dsp/juce_dsp.h>

#include "library/HeavyBassTable.h"
#include "library/WorkshopTable.h"
#include "processor/AdditiveTables.h"
#include "processor/PresetTables.h"

namespace
{
using tesk::Bank;
using Spectrum = std::vector<std::complex<double>>;

using std::numbers::pi;

/** Bins 0-512 of one cycle, scaled so that a sin (2 pi h x + phi) shows at bin h as a e^(i (phi - pi/2)). */
using tesk::test::peakOf;
using tesk::test::spectrumOf;

double is (bool condition)
{
    return condition ? 1.0 : 0.0;
}

double gauss (double h, double centre, double width)
{
    return std::exp (-std::pow ((h - centre) / width, 2.0));
}

/** The seventeen recipes, amplitude of harmonic h in frame f, written out from the table of recipes. */
const std::function<double (double h, double f)> recipes[18] {
    nullptr,
    [] (double h, double f) { return std::fmod (h, 2.0) == 1.0 ? std::exp (-h / (2 * f + 3)) / h : 0.0; },
    [] (double h, double f) { return (0.7 * gauss (h, 1.7 * f + 3, 1.8) + 0.35 * gauss (h, 2 * f + 10, 3)) / std::sqrt (h) + 0.4 * is (h == 1); },
    [] (double h, double f) { return is (h == 1) + 0.5 * is (h == f + 3) + 0.28 * is (h == 2 * f + 7) + 0.12 * is (h == f + 13); },
    [] (double h, double f) { return std::exp (-h / (4 * f + 4)) / std::pow (h, 0.65); },
    [] (double h, double f) { return std::exp (-h / (2 * f + 5)) * (std::fmod (h, 2.0) == 1.0 ? 1.0 : 0.28) / h; },
    [] (double h, double f) { return gauss (h, 1.4 * f + 2, 0.7) / std::sqrt (h) + 0.3 * is (h == 1); },
    [] (double h, double f) { return std::sin (pi * h * (0.055 * f + 0.08)) / h; },
    [] (double h, double f) { return std::exp (-h / 15) * (std::fmod (h, std::fmod (f, 4.0) + 2) == 1.0 ? 1.0 : 0.05) / std::sqrt (h); },
    [] (double h, double f) { return is (h == 1) + (0.1 * f + 0.2) * is (h == 2) + 0.7 * is (h == 4) + 0.08 * f * is (h == 8); },
    [] (double h, double f) { return gauss (h, f + 4, 2.5) * (std::fmod (h, 2.0) == 1.0 ? 1.0 : 0.1) + 0.25 * is (h == 1); },
    [] (double h, double f) { return is (h == 1) + 0.7 * is (h == f + 5) + 0.4 * is (h == 17 - f) + 0.2 * is (h == f + 23); },
    [] (double h, double f) { return std::exp (-h / 20) * std::pow (std::cos ((0.07 * f + 0.13) * h), 4.0) / h; },
    [] (double h, double f) { return std::exp (-h / (3 * f + 5)) * std::sin (h * h * (0.033 * f + 0.12)) / std::sqrt (h); },
    [] (double h, double f) { return is (h == 1) + 0.5 * std::exp (-h / (3 * f + 3)) * is (std::fmod (h, 3.0) == 0.0); },
    [] (double h, double f) { return std::fmod (h, 2.0) == 1.0 ? std::pow (-1.0, (h - 1) / 2) / std::pow (h, 2 - 0.16 * f) : 0.0; },
    [] (double h, double f) { return gauss (h, 3 * f + 15, f + 2) / std::sqrt (h) + 0.07 * is (h == 1); },
    [] (double h, double f) { return std::exp (-h / 12) * std::sin ((0.17 * f + 0.5) * h) / h + 0.5 * is (h == 1); },
};

double recipePhase (int table, double h, double f)
{
    return table >= 11 ? std::fmod (h, 3.0) * 0.14 * f : 0.0;
}
} // namespace

TEST (AdditiveTables, EveryFrameHoldsExactlyTheHarmonicsOfItsRecipe)
{
    // The frames are scaled by their peak, so the recipe fixes the spectrum up to one positive factor per
    // frame: fit that factor over all 48 harmonics, then every bin must match it. The tolerance covers
    // float samples and a float FFT (errors near 1e-6 of full scale).
    for (int table = 1; table <= 17; ++table)
    {
        const auto bank = tesk::additiveFrames (table);
        ASSERT_EQ (bank->frames, 8);
        for (int f = 0; f < 8; ++f)
        {
            const auto bins = spectrumOf (bank->samples[f]);
            std::vector<std::complex<double>> expected (49);
            std::complex<double> dot = 0.0;
            double norm = 0.0;
            for (int h = 1; h <= 48; ++h)
            {
                expected[(size_t) h] = recipes[table] (h, f) * std::polar (1.0, recipePhase (table, h, f) - pi / 2);
                dot += std::conj (expected[(size_t) h]) * bins[(size_t) h];
                norm += std::norm (expected[(size_t) h]);
            }
            ASSERT_GT (norm, 0.0);
            const auto scale = dot / norm;
            EXPECT_GT (scale.real(), 0.0) << table << "/" << f;
            EXPECT_NEAR (scale.imag(), 0.0, 1e-5) << table << "/" << f;

            double worst = std::abs (bins[0]);
            for (int h = 1; h <= 48; ++h)
                worst = std::max (worst, std::abs (bins[(size_t) h] - scale.real() * expected[(size_t) h]));
            for (int h = 49; h <= 512; ++h)
                worst = std::max (worst, std::abs (bins[(size_t) h]));
            EXPECT_LT (worst, 1e-5) << "table " << table << " frame " << f;
        }
    }
}

TEST (AdditiveTables, HandWorkedPartialsRelativeToTheFundamental)
{
    struct Case
    {
        int table, frame, harmonic;
        double ratioToFundamental; // signed: a negative ratio is a partial in opposite phase
    };
    const Case cases[] {
        { 3, 6, 19, 0.40 },                                       // 0.28 at 2f+7 and 0.12 at f+13 land together
        { 11, 6, 11, 1.10 },                                      // 0.7 at f+5 and 0.4 at 17-f land together
        { 3, 0, 3, 0.50 },
        { 3, 0, 7, 0.28 },
        { 9, 5, 2, 0.70 },
        { 9, 5, 8, 0.40 },
        { 9, 0, 8, 0.0 },
        { 1, 0, 3, std::exp (-1.0) / 3.0 / std::exp (-1.0 / 3.0) },
        { 1, 0, 2, 0.0 },
        { 15, 0, 3, -1.0 / 9.0 },
        { 15, 0, 5, 1.0 / 25.0 },
        { 14, 0, 3, 0.5 * std::exp (-1.0) },
        { 14, 0, 2, 0.0 },
    };
    for (const auto& c : cases)
    {
        const auto bank = tesk::additiveFrames (c.table);
        const auto bins = spectrumOf (bank->samples[c.frame]);
        // Tables 11-17 turn harmonic h by (h mod 3) * 0.14 * f radians; undo that to compare signs.
        const double turn = recipePhase (c.table, c.harmonic, c.frame) - recipePhase (c.table, 1, c.frame);
        const auto ratio = bins[(size_t) c.harmonic] / bins[1] * std::polar (1.0, -turn);
        EXPECT_NEAR (ratio.real(), c.ratioToFundamental, 2e-5) << c.table << "/" << c.frame << " h" << c.harmonic;
        EXPECT_NEAR (ratio.imag(), 0.0, 2e-5) << c.table << "/" << c.frame << " h" << c.harmonic;
    }
}

TEST (AdditiveTables, OddOnlyTablesHaveNoEvenHarmonics)
{
    for (int table : { 1, 15 })
    {
        const auto bank = tesk::additiveFrames (table);
        for (int f = 0; f < 8; ++f)
        {
            const auto bins = spectrumOf (bank->samples[f]);
            for (int h = 2; h <= 512; h += 2)
                ASSERT_LT (std::abs (bins[(size_t) h]), 1e-6) << table << "/" << f << " h" << h;
            EXPECT_GT (std::abs (bins[1]), 0.1);
        }
    }
}

TEST (AdditiveTables, EveryFramePeaksAtExactlyOneBeforeTheBuildAndStaysThereAfter)
{
    for (int table = 1; table <= 17; ++table)
    {
        const auto raw = tesk::additiveFrames (table);
        const auto built = tesk::presetTable (table);
        ASSERT_EQ (built->frames, 8);
        for (int f = 0; f < 8; ++f)
        {
            EXPECT_EQ (peakOf (raw->samples[f]), 1.0f) << table << "/" << f;
            // The build subtracts the float mean of a frame that is DC-free only up to rounding, which
            // moves the peak by about 1e-7; it never rescales a frame already at full scale.
            EXPECT_NEAR (peakOf (built->samples[f]), 1.0f, 1e-6f) << table << "/" << f;
            for (int i = 0; i < 1024; ++i)
                ASSERT_NEAR (built->samples[f][i], raw->samples[f][i], 1e-6f) << table << "/" << f << "/" << i;
            // What is played is the band-limited copy: it must carry the frame, not silence.
            EXPECT_GT (peakOf (built->mips[f][0]), 0.9f) << table << "/" << f;
        }
        for (int f = 8; f < Bank::maxFrames; ++f)
            EXPECT_EQ (peakOf (built->samples[f]), 0.0f);
    }
}

TEST (PresetTable, NumbersChooseTheirFamily)
{
    const auto sameBank = [] (const Bank& a, const Bank& b) {
        return a.frames == b.frames && std::memcmp (a.samples, b.samples, sizeof (a.samples)) == 0
            && std::memcmp (a.mips, b.mips, sizeof (a.mips)) == 0;
    };

    struct Case
    {
        int number;
        std::function<std::shared_ptr<Bank>()> expected;
    };
    const Case cases[] {
        { 0, [] { return Bank::factory(); } },
        { 1, [] { auto b = tesk::additiveFrames (1); b->build (true); return b; } },
        { 17, [] { auto b = tesk::additiveFrames (17); b->build (true); return b; } },
        { 100, [] { return tesk::workshopTable (0); } },
        { 137, [] { return tesk::workshopTable (37); } },
        { 195, [] { return tesk::workshopTable (95); } },
        { 200, [] { return tesk::heavyBassTable (200); } },
        { 203, [] { return tesk::heavyBassTable (203); } },
    };
    for (const auto& c : cases)
    {
        const auto bank = tesk::presetTable (c.number);
        ASSERT_NE (bank, nullptr);
        EXPECT_TRUE (sameBank (*bank, *c.expected())) << c.number;
    }

    // Every call is a new bank: a published one is never handed out twice.
    EXPECT_NE (tesk::presetTable (3), tesk::presetTable (3));
}

TEST (PresetTable, UnknownNumbersGiveEightSilentFrames)
{
    for (int number : { 18, 99, 196, 199, 204, -1, INT_MIN, INT_MAX })
    {
        const auto bank = tesk::presetTable (number);
        ASSERT_NE (bank, nullptr);
        EXPECT_EQ (bank->frames, 8) << number;
        bool silent = true;
        for (int f = 0; f < Bank::maxFrames; ++f)
        {
            silent = silent && peakOf (bank->samples[f]) == 0.0f;
            for (int level = 0; level < Bank::levels; ++level)
                silent = silent && peakOf (bank->mips[f][level]) == 0.0f;
        }
        EXPECT_TRUE (silent) << number;
        EXPECT_EQ (bank->read (0.3, 0.5f, 0.0f, false), 0.0f) << number;
    }
}
