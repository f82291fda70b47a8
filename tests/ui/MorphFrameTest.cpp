#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <vector>

#include <juce_dsp/juce_dsp.h>

#include "ui/MorphFrame.h"

namespace
{
using tesk::morphFrame;
using Wave = tesk::MorphWave;
using Spectrum = std::vector<std::complex<double>>;

constexpr double twoPi = 6.283185307179586476925286766559;

/** A frame from harmonics {number, amplitude, phase} plus a DC offset and a Nyquist component. */
struct Partial
{
    int harmonic;
    double amplitude;
    double phase = 0.0;
};

Wave waveOf (std::initializer_list<Partial> partials, double dc = 0.0, double nyquist = 0.0)
{
    Wave w {};
    for (int i = 0; i < 1024; ++i)
    {
        double v = dc + nyquist * (i % 2 == 0 ? 1.0 : -1.0);
        for (const auto& p : partials)
            v += p.amplitude * std::cos (twoPi * p.harmonic * i / 1024.0 + p.phase);
        w[(size_t) i] = (float) v;
    }
    return w;
}

/** Bins 0-512 scaled so that a cosine of amplitude a at harmonic k (0 < k < 512) reads a at bin k. */
Spectrum spectrumOf (const Wave& w)
{
    juce::dsp::FFT fft (10);
    std::vector<juce::dsp::Complex<float>> in (1024), out (1024);
    for (int i = 0; i < 1024; ++i)
        in[(size_t) i] = { w[(size_t) i], 0.0f };
    fft.perform (in.data(), out.data(), false);
    Spectrum s (513);
    for (int k = 0; k <= 512; ++k)
        s[(size_t) k] = std::complex<double> (out[(size_t) k].real(), out[(size_t) k].imag()) * ((k == 0 || k == 512) ? 1.0 / 1024.0 : 2.0 / 1024.0);
    return s;
}

double rms (const Wave& w)
{
    double sum = 0.0;
    for (float v : w)
        sum += (double) v * v;
    return std::sqrt (sum / 1024.0);
}

float peak (const Wave& w)
{
    float p = 0.0f;
    for (float v : w)
        p = std::max (p, std::abs (v));
    return p;
}

bool sameBits (const Wave& x, const Wave& y)
{
    return std::memcmp (x.data(), y.data(), sizeof (float) * x.size()) == 0;
}
} // namespace

TEST (MorphFrame, StyleNamesInStyleOrder)
{
    const char* expected[] { "Linear blend", "Spectral blend", "Harmonic sweep", "Spectral switch" };
    ASSERT_EQ (tesk::morphStyleNames.size(), 4u);
    for (size_t s = 0; s < 4; ++s)
        EXPECT_STREQ (tesk::morphStyleNames[s], expected[s]);
}

// The ends are the endpoints themselves: no level processing, no spectral round trip.
TEST (MorphFrame, EndsReturnTheEndpointsBitForBit)
{
    const auto a = waveOf ({ { 1, 0.7 }, { 9, 0.4, 1.0 } }, 0.2, 0.1);
    const auto b = waveOf ({ { 2, 1.3 }, { 300, 0.2 } }, -0.3, 0.05);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int style : { 0, 1, 2, 3, 7 })
        for (bool match : { false, true })
        {
            EXPECT_TRUE (sameBits (morphFrame (a, b, 0.0f, style, match), a)) << style << match;
            EXPECT_TRUE (sameBits (morphFrame (a, b, -0.5f, style, match), a)) << style << match;
            EXPECT_TRUE (sameBits (morphFrame (a, b, nan, style, match), a)) << style << match;
            EXPECT_TRUE (sameBits (morphFrame (a, b, 1.0f, style, match), b)) << style << match;
            EXPECT_TRUE (sameBits (morphFrame (a, b, 2.0f, style, match), b)) << style << match;
        }
}

TEST (MorphFrame, LinearBlendOfOppositesIsSilentEvenWhenMatched)
{
    const auto a = waveOf ({ { 1, 0.8, -twoPi / 4 } });
    Wave b {};
    for (size_t i = 0; i < a.size(); ++i)
        b[i] = -a[i];
    for (bool match : { false, true })
        EXPECT_EQ (peak (morphFrame (a, b, 0.5f, 0, match)), 0.0f) << match;

    // Without matching the linear style is a plain crossfade: no mean removal, no peak limit.
    const auto loud = waveOf ({}, 1.5);
    const auto mixed = morphFrame (loud, waveOf ({}, 0.5), 0.25f, 0, false);
    EXPECT_FLOAT_EQ (mixed[17], 1.25f);
}

TEST (MorphFrame, SpectralStylesCarryNoDcAndNoNyquist)
{
    const auto a = waveOf ({ { 1, 0.3 }, { 5, 0.2, 0.4 } }, 0.4, 0.3);
    const auto b = waveOf ({ { 3, 0.3, 2.0 }, { 64, 0.1 } }, -0.25, -0.2);
    for (int style : { 1, 2, 3, 9 })
        for (float t : { 0.2f, 0.5f, 0.8f })
        {
            const auto s = spectrumOf (morphFrame (a, b, t, style, false));
            EXPECT_LT (std::abs (s[0]), 1e-6) << "style " << style << " t " << t;
            EXPECT_LT (std::abs (s[512]), 1e-6) << "style " << style << " t " << t;
        }
}

// Two identical frames blend to themselves, minus what a spectral frame cannot hold, and at most unity peak.
TEST (MorphFrame, SpectralBlendOfAFrameWithItself)
{
    struct Case
    {
        Wave wave;
        Wave expected;
    };
    const Case cases[] {
        { waveOf ({ { 1, 0.5 }, { 7, 0.2, 1.0 } }, 0.3, 0.1), waveOf ({ { 1, 0.5 }, { 7, 0.2, 1.0 } }) },
        // Peak 1.6 once the offset and the Nyquist part are gone: scaled to unity peak.
        { waveOf ({ { 1, 1.6 } }, -0.2, 0.3), waveOf ({ { 1, 1.0 } }) },
    };
    for (const auto& c : cases)
    {
        const auto out = morphFrame (c.wave, c.wave, 0.4f, 1, false);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR (out[i], c.expected[i], 2e-6f) << i;
    }
}

// At t = 0.5 the sweep stretches the spectrum four times: harmonic k lands on 4k, and from 128 on off the end.
TEST (MorphFrame, HarmonicSweepAtHalfwayMovesHarmonicsToFourTimes)
{
    const auto a = waveOf ({ { 1, 0.2 }, { 30, 0.1, 0.5 }, { 127, 0.05 }, { 128, 0.1 }, { 200, 0.1 } });
    const auto s = spectrumOf (morphFrame (a, a, 0.5f, 2, false));
    for (int k = 0; k <= 512; ++k)
    {
        const double expected = k == 4 ? 0.2 : k == 120 ? 0.1 : k == 508 ? 0.05 : 0.0;
        EXPECT_NEAR (std::abs (s[(size_t) k]), expected, 1e-5) << "bin " << k;
    }
    EXPECT_NEAR (std::arg (s[120]), 0.5, 1e-4);
}

// Spectral switch: each harmonic hands over in its own window; at 0.12 the fundamental is half-way and the
// top harmonic has not started.
TEST (MorphFrame, SpectralSwitchAtTheFundamentalsTime)
{
    const auto a = waveOf ({ { 1, 0.2, 0.0 }, { 100, 0.1, 0.3 }, { 511, 0.15, 1.0 } });
    const auto b = waveOf ({ { 1, 0.4, 1.0 }, { 100, 0.3, -0.3 }, { 511, 0.05, -2.0 } });
    const auto s = spectrumOf (morphFrame (a, b, 0.12f, 3, false));

    EXPECT_NEAR (std::abs (s[1]), 0.3, 1e-5);  // (0.2 + 0.4) / 2
    EXPECT_NEAR (std::arg (s[1]), 0.5, 1e-4);  // half-way between the phases
    EXPECT_NEAR (std::abs (s[511]), 0.15, 1e-5);
    EXPECT_NEAR (std::arg (s[511]), 1.0, 1e-4);
    // Harmonic 100's window is centred at 0.12 + 0.76 ln 100 / ln 511, well after 0.12 + 0.08: still all a.
    EXPECT_NEAR (std::abs (s[100]), 0.1, 1e-5);

    // Plain spectral blend at the same t weights every harmonic alike.
    const auto plain = spectrumOf (morphFrame (a, b, 0.12f, 1, false));
    EXPECT_NEAR (std::abs (plain[511]), 0.88 * 0.15 + 0.12 * 0.05, 1e-5);
}

TEST (MorphFrame, MatchingGivesTheInterpolatedLevelWithinItsLimits)
{
    struct Case
    {
        const char* what;
        Wave a, b;
        int style;
        float t;
        double expectedRms;
    };
    const auto sine = waveOf ({ { 1, 0.5, -twoPi / 4 } });
    const auto cosine = waveOf ({ { 1, 0.5 } });
    const auto loud = waveOf ({ { 1, 1.0 } });
    const auto nearlyOpposite = waveOf ({ { 1, -0.9 } });
    const double sineRms = 0.5 / std::sqrt (2.0);
    const Case cases[] {
        // The crossfade of two quadrature sines loses 3 dB; matching brings it back.
        { "quadrature, linear", sine, cosine, 0, 0.5f, sineRms },
        // Harmonics that do not overlap blend to less than the interpolated level.
        { "disjoint, spectral", waveOf ({ { 3, 0.5 } }), waveOf ({ { 5, 0.2 } }), 1, 0.25f, (0.75 * 0.5 + 0.25 * 0.2) / std::sqrt (2.0) },
        // Amplitude 0.05 against an interpolated 0.95: the gain stops at 8.
        { "capped at 8", loud, nearlyOpposite, 0, 0.5f, 8.0 * 0.05 / std::sqrt (2.0) },
    };
    for (const auto& c : cases)
    {
        const auto out = morphFrame (c.a, c.b, c.t, c.style, true);
        EXPECT_NEAR (rms (out), c.expectedRms, 1e-5) << c.what;
        EXPECT_LE (peak (out), 1.0f) << c.what;
    }

    // Two squares a quarter apart average to a three-level wave of peak 1 and RMS 0.71 against an
    // interpolated 1: the unity peak wins over the level.
    Wave square {}, shifted {};
    for (int i = 0; i < 1024; ++i)
    {
        square[(size_t) i] = i < 512 ? 1.0f : -1.0f;
        shifted[(size_t) i] = (i + 256) % 1024 < 512 ? 1.0f : -1.0f;
    }
    const auto limited = morphFrame (square, shifted, 0.5f, 0, true);
    EXPECT_FLOAT_EQ (peak (limited), 1.0f);
    EXPECT_NEAR (rms (limited), std::sqrt (0.5), 1e-6);
}
