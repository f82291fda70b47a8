// The carrier's band-limited levels come from the lanes' log2: within 1e-12 relative of the library's log2
// over every table step a sounding oscillator can reach, and the library's own answer outside the series'
// range. The shaped pair's hold keeps such levels apart from the modulator's, whose output reaches the
// carrier's phase, and keys each oscillator's levels on its own rate.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/lanes/ShapedPairHold.h"
#include "engine/support/Numbers.h"

namespace
{
using tesk::detail::readLanes;
using tesk::testing::inf;
using tesk::testing::nan;

/** binaryLog over `inputs` in groups of eight: the worst relative error against std::log2 where the library
    gives a normal non-zero value, and the library's bits (or a NaN for its NaN) elsewhere. */
double worstLogError (const std::vector<double>& inputs)
{
    double worst = 0.0;
    for (size_t start = 0; start < inputs.size(); start += readLanes)
    {
        double x[readLanes], out[readLanes];
        for (int i = 0; i < readLanes; ++i)
            x[i] = inputs[std::min (start + (size_t) i, inputs.size() - 1)];
        tesk::lanes::binaryLog (x, out);
        for (int i = 0; i < readLanes; ++i)
        {
            const double expected = std::log2 (x[i]);
            if (expected == 0.0 || ! std::isnormal (expected))
            {
                if (std::isnan (expected))
                    EXPECT_TRUE (std::isnan (out[i])) << std::hexfloat << x[i];
                else
                    EXPECT_EQ (std::bit_cast<uint64_t> (out[i]), std::bit_cast<uint64_t> (expected)) << std::hexfloat << x[i];
                continue;
            }
            const double error = std::abs (out[i] - expected) / std::abs (expected);
            EXPECT_LT (error, 1e-12) << std::hexfloat << x[i];
            worst = std::max (worst, error);
        }
    }
    return worst;
}

TEST (CarrierLevels, BinaryLogFollowsTheLibraryAcrossTheTableStepsAndItsEdges)
{
    // Table steps from 1 to far beyond the highest level, densest next to 1 and to each power of two, where
    // the result is smallest or the mantissa's range folds; then every binade, and the inputs outside the
    // series' range (zero, negatives, subnormals, the infinities, NaN) that must give the library's bits.
    std::vector<double> x { 1.0, std::nextafter (1.0, 2.0), std::nextafter (1.0, 0.0), 0x1.6a09e667f3bcdp0,
                            0x1.6a09e667f3bccp0, 0x1.6a09e667f3bcep0, 2.0, 512.0, 1e300, 0x1p-1022,
                            0.0, -0.0, -1.0, -inf, inf, nan, std::numeric_limits<double>::denorm_min(), 1e-310,
                            std::numeric_limits<double>::max() };
    for (int k = -1021; k <= 1023; k += 3)
        x.push_back (std::ldexp (1.2345, k));
    for (int p = 0; p <= 12; ++p)
    {
        double a = std::ldexp (1.0, p);
        for (int n = 0; n < 200; ++n)
            a = std::nextafter (a, 0.0);
        for (int n = 0; n < 400; ++n, a = std::nextafter (a, inf))
            x.push_back (a);
    }
    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> steps (1.0, 4096.0);
    for (int i = 0; i < 200000; ++i)
        x.push_back (steps (random));
    EXPECT_LT (worstLogError (x), 1e-12);
}

TEST (CarrierLevels, LevelsAreTheLibrarysToTheirLastFloatBitAndExactAtTheEdges)
{
    // Frequencies from 0 Hz past the oversampled Nyquist under every sync ratio a route can give, and the
    // values a broken route could hand in: where the steps reach no level, or are not finite, the level must
    // have the library path's exact bits; elsewhere it may differ only where the float rounding of a value
    // within 1e-12 can, by one float step.
    const double rates[] { 176400.0, 192000.0, 384000.0 };
    const float ratios[] { 1.0f, 0.25f, 0.75f, 1.5f, 2.5f, 4.0f, 0.0f, -1.0f,
                           std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };
    std::vector<double> hz { 0.0, -5.0, 1e-3, nan, inf };
    for (double f = 8.0; f < 200000.0; f *= 1.0173)
        hz.push_back (f);
    int checked = 0;
    for (double rate : rates)
        for (float ratio : ratios)
            for (size_t start = 0; start < hz.size(); start += readLanes)
            {
                double lanesHz[readLanes];
                float lanesRatio[readLanes], levels[readLanes];
                for (int i = 0; i < readLanes; ++i)
                {
                    lanesHz[i] = hz[std::min (start + (size_t) i, hz.size() - 1)];
                    lanesRatio[i] = ratio;
                }
                tesk::detail::carrierLevels (lanesHz, lanesRatio, rate, levels);
                for (int i = 0; i < readLanes; ++i)
                {
                    const double steps = (double) ratio * lanesHz[i] * (double) tesk::Bank::frameSize / rate;
                    const float expected = tesk::detail::bandLimitedLevel (steps, true);
                    const bool edge = ! (steps > 1.0) || ! std::isfinite (steps);
                    const auto distance = std::abs ((int64_t) std::bit_cast<uint32_t> (levels[i])
                                                    - (int64_t) std::bit_cast<uint32_t> (expected));
                    EXPECT_TRUE (edge ? std::bit_cast<uint32_t> (levels[i]) == std::bit_cast<uint32_t> (expected)
                                      : distance <= 1)
                        << lanesHz[i] << " Hz, ratio " << ratio << " at " << rate << ": " << levels[i] << " against "
                        << expected;
                    ++checked;
                }
            }
    EXPECT_GT (checked, 10000);
}

TEST (CarrierLevels, TheHoldKeepsCarrierLevelsFromTheModulatorAndEachRateToItsOscillator)
{
    alignas (32) double hz[readLanes] { 110.0, 220.0, 330.0, 440.0, 0.0, 0.0, 0.0, 0.0 };
    alignas (32) float ratios[readLanes] { 1.5f, 1.5f, 1.5f, 1.5f, 1.0f, 1.0f, 1.0f, 1.0f };
    const double rate = 192000.0;
    struct Case
    {
        const char* what;
        bool carrierHeld;   // the levels came from the lanes, else from the modulator's exact path
        double heldRate;    // the rate they were held at
        bool otherAtRate;   // the other oscillator then holds the same lanes at `rate`
        bool standsForCarrier, standsForModulator;
    };
    const Case cases[] {
        { "the carrier's own levels", true, rate, false, true, false },
        { "the modulator's exact levels", false, rate, false, true, true },
        { "carrier levels at the old rate, the other oscillator's at the new", true, 0.5 * rate, true, false, false },
        { "exact levels at the old rate, the other oscillator's at the new", false, 0.5 * rate, true, false, false },
    };
    for (int o = 0; o < 2; ++o)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << c.what << ", oscillator " << o);
            tesk::detail::ShapedPairHold hold;
            const auto holdExactly = [&] (int oscillator, double at)
            {
                // What the modulator's path leaves: the bits and the rate, its levels exact.
                std::copy (hz, hz + readLanes, hold.frequency[oscillator]);
                std::copy (ratios, ratios + readLanes, hold.ratio[oscillator]);
                hold.rate[oscillator] = at;
                hold.levelsApproximate[oscillator] = false;
            };
            if (c.carrierHeld)
                hold.holdCarrierLevels (o, hz, ratios, c.heldRate);
            else
                holdExactly (o, c.heldRate);
            if (c.otherAtRate)
                holdExactly (1 - o, rate);
            EXPECT_EQ (hold.levelsStand (o, hz, ratios, rate), c.standsForCarrier);
            EXPECT_EQ (hold.modulatorLevelsStand (o, hz, ratios, rate), c.standsForModulator);
            // Any moved lane, or another rate, lets go of them.
            EXPECT_FALSE (hold.levelsStand (o, hz, ratios, 2.0 * rate));
            ratios[2] = 2.0f;
            EXPECT_FALSE (hold.levelsStand (o, hz, ratios, rate));
            ratios[2] = 1.5f;
        }
}
} // namespace
