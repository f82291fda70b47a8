// The meter that sets the factory sounds' gains, checked against the loudness standard's own figures: its
// published 48 kHz filter coefficients, its full-scale reference, and the gating cases broadcasters use to
// verify meters (steady tones, quiet passages under the relative and absolute gates, louder middles).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../../tools/LoudnessMeasure.h"

#include "LibraryTestSupport.h"

namespace
{
using tesk::loudness::Biquad;

using librarytest::pi;

// The standard's K-weighting at 48 kHz as it publishes it: the shelf, then the high-pass.
constexpr Biquad publishedShelf { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
constexpr Biquad publishedHighPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

double publishedGainDb (double hz)
{
    return 20.0 * std::log10 (std::abs (publishedShelf.response (hz, 48000.0) * publishedHighPass.response (hz, 48000.0)));
}

/** A stereo signal of sine segments, both channels alike (or the left only). */
struct Stereo
{
    std::vector<float> left, right;

    void addSine (double hz, double peakDbfs, double seconds, double sampleRate, bool rightToo = true)
    {
        const double amplitude = std::pow (10.0, peakDbfs / 20.0);
        const auto n = (size_t) std::lround (seconds * sampleRate);
        const auto start = left.size();
        for (size_t i = 0; i < n; ++i)
        {
            const auto x = (float) (amplitude * std::sin (2.0 * pi * hz * (double) (start + i) / sampleRate));
            left.push_back (x);
            right.push_back (rightToo ? x : 0.0f);
        }
    }

    double lufs (double sampleRate) const
    {
        const float* channels[] { left.data(), right.data() };
        return tesk::loudness::integratedLufs (channels, 2, (int) left.size(), sampleRate);
    }
};
} // namespace

TEST (LoudnessMeasure, KWeightingMatchesThePublishedCoefficientsAt48kHz)
{
    const auto shelf = tesk::loudness::kWeightingShelf (48000.0);
    const auto highPass = tesk::loudness::kWeightingHighPass (48000.0);
    // The published figures carry 14 decimals; the prewarped design lands within a few units of the 9th.
    const std::pair<double, double> pairs[] { { shelf.b0, publishedShelf.b0 }, { shelf.b1, publishedShelf.b1 },
                                              { shelf.b2, publishedShelf.b2 }, { shelf.a1, publishedShelf.a1 },
                                              { shelf.a2, publishedShelf.a2 }, { highPass.b0, publishedHighPass.b0 },
                                              { highPass.b1, publishedHighPass.b1 }, { highPass.b2, publishedHighPass.b2 },
                                              { highPass.a1, publishedHighPass.a1 }, { highPass.a2, publishedHighPass.a2 } };
    for (const auto& [designed, published] : pairs)
        EXPECT_NEAR (designed, published, 1e-8);
}

TEST (LoudnessMeasure, TheFilterInTheTimeDomainHasTheStandardsCurve)
{
    // A steady sine through the running filter, compared with the published transfer function. The curve
    // itself: rumble cut, flat through the midrange, +4 dB above a few kHz.
    struct Case
    {
        double hz, lowestDb, highestDb;
    };
    const Case cases[] { { 20.0, -15.0, -12.0 }, { 60.0, -3.0, -1.0 }, { 997.0, 0.5, 0.8 }, { 4000.0, 3.0, 4.0 }, { 12000.0, 3.8, 4.1 } };
    for (const auto& c : cases)
    {
        tesk::loudness::KWeighting filter (48000.0);
        double inPower = 0.0, outPower = 0.0;
        const int settle = 48000, length = 96000; // whole seconds: the sines end on a whole number of cycles
        for (int i = 0; i < settle + length; ++i)
        {
            const double x = std::sin (2.0 * pi * c.hz * i / 48000.0);
            const double y = filter.process (x);
            if (i >= settle)
            {
                inPower += x * x;
                outPower += y * y;
            }
        }
        const double measuredDb = 10.0 * std::log10 (outPower / inPower);
        EXPECT_NEAR (measuredDb, publishedGainDb (c.hz), 0.005) << c.hz << " Hz";
        EXPECT_GT (measuredDb, c.lowestDb) << c.hz << " Hz";
        EXPECT_LT (measuredDb, c.highestDb) << c.hz << " Hz";
    }
}

TEST (LoudnessMeasure, ReadsTheStandardsFiguresForSteadyAndGatedSignals)
{
    // Expected loudness of a steady sine from the definition: -0.691 + 10 log10 of the channels' summed
    // K-weighted mean square, which for a sine of peak a is a^2 / 2 times the filter's power gain.
    const auto steadySine = [] (double hz, double peakDbfs, int channels)
    {
        const double a = std::pow (10.0, peakDbfs / 20.0);
        return -0.691 + 10.0 * std::log10 (channels * a * a / 2.0) + publishedGainDb (hz);
    };
    const double sine997 = steadySine (997.0, -20.0, 2);
    EXPECT_NEAR (sine997, -20.0, 0.01) << "the offset puts a 997 Hz tone at its own level on each channel";

    struct Segment
    {
        double peakDbfs, seconds;
    };
    struct Case
    {
        const char* what;
        double hz;
        std::vector<Segment> segments;
        bool leftOnly;
        double expectedLufs, tolerance;
    };
    // A steady tone reads its expectation within 0.01 LU: the filter's start-up transient and the blocks'
    // part cycles move it by less. The gated cases are the verification cases of broadcast meters, whose
    // nominal figure is exact only up to those edges; the meter must read them within 0.1 LU.
    const Case cases[] {
        { "997 Hz at -20 dBFS on both channels", 997.0, { { -20.0, 10.0 } }, false, sine997, 0.01 },
        { "full-scale 1 kHz in the left channel reads -3.01", 1000.0, { { 0.0, 5.0 } }, true, -3.01, 0.01 },
        { "1 kHz at -23 dBFS on both channels", 1000.0, { { -23.0, 20.0 } }, false, -23.0, 0.1 },
        { "1 kHz at -33 dBFS on both channels", 1000.0, { { -33.0, 20.0 } }, false, -33.0, 0.1 },
        { "quiet ends fall under the relative gate", 1000.0, { { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 } }, false, -23.0, 0.1 },
        { "near-silence falls under the absolute gate", 1000.0,
          { { -72.0, 10.0 }, { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 }, { -72.0, 10.0 } }, false, -23.0, 0.1 },
        { "passages within 10 LU all count", 1000.0, { { -26.0, 20.0 }, { -20.0, 20.1 }, { -26.0, 20.0 } }, false, -23.0, 0.1 },
    };
    for (const auto& c : cases)
    {
        Stereo signal;
        for (const auto& s : c.segments)
            signal.addSine (c.hz, s.peakDbfs, s.seconds, 48000.0, ! c.leftOnly);
        EXPECT_NEAR (signal.lufs (48000.0), c.expectedLufs, c.tolerance) << c.what;
    }
}

TEST (LoudnessMeasure, ReadsTheSameAtOtherSampleRates)
{
    // The bilinear transform bends the shelf's skirt a little differently at each rate: at 96 kHz a 997 Hz
    // tone reads about 0.02 LU away from 48 kHz. A wrong corner or a rate left at 48 kHz moves it by far more.
    for (double rate : { 44100.0, 96000.0 })
        for (double hz : { 40.0, 997.0 })
        {
            Stereo signal;
            signal.addSine (hz, -20.0, 5.0, rate);
            Stereo reference;
            reference.addSine (hz, -20.0, 5.0, 48000.0);
            EXPECT_NEAR (signal.lufs (rate), reference.lufs (48000.0), 0.03) << rate << " Hz rate, " << hz << " Hz tone";
        }
}

TEST (LoudnessMeasure, NothingToMeasureReadsMinusInfinity)
{
    const double minusInfinity = -std::numeric_limits<double>::infinity();
    Stereo silence;
    silence.left.assign (96000, 0.0f);
    silence.right.assign (96000, 0.0f);
    EXPECT_EQ (silence.lufs (48000.0), minusInfinity);

    Stereo belowTheGate; // about -80 LUFS: every block fails the absolute gate
    belowTheGate.addSine (1000.0, -80.0, 2.0, 48000.0);
    EXPECT_EQ (belowTheGate.lufs (48000.0), minusInfinity);

    Stereo shorterThanABlock;
    shorterThanABlock.addSine (1000.0, -10.0, 0.39, 48000.0);
    EXPECT_EQ (shorterThanABlock.lufs (48000.0), minusInfinity);
    shorterThanABlock.addSine (1000.0, -10.0, 0.02, 48000.0); // now one whole block
    EXPECT_NEAR (shorterThanABlock.lufs (48000.0), -10.0, 0.1);
}

TEST (LoudnessMeasure, SamplePeakIsTheLargestMagnitudeOfAnyChannel)
{
    std::vector<float> left { 0.1f, -0.25f, 0.2f }, right { 0.0f, 0.3f, -0.5f };
    const float* channels[] { left.data(), right.data() };
    EXPECT_NEAR (tesk::loudness::samplePeakDb (channels, 2, 3), 20.0 * std::log10 (0.5), 1e-9);
    EXPECT_NEAR (tesk::loudness::samplePeakDb (channels, 1, 3), 20.0 * std::log10 (0.25), 1e-9) << "a negative peak counts";
    std::vector<float> silent (3, 0.0f);
    const float* quiet[] { silent.data() };
    EXPECT_EQ (tesk::loudness::samplePeakDb (quiet, 1, 3), -std::numeric_limits<double>::infinity());
}
