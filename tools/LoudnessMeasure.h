#pragma once

// Programme loudness as broadcasters measure it: each channel K-weighted (a high shelf for the head's
// acoustic effect, then a high-pass that ignores rumble), mean square power over 400 ms blocks that overlap
// by 75 %, and the integrated level over the blocks that pass two gates: an absolute gate at -70 LUFS that
// drops silence and a relative gate 10 LU under the level of what remains, so that the pauses of a phrase do
// not pull its loudness down. Also the sample peak, for headroom.
//
// Threads: pure functions and small value types over caller-owned samples; any thread, never the audio
// thread (the gating keeps a list of block powers and allocates).

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace tesk::loudness
{
inline constexpr double absoluteGateLufs = -70.0;
inline constexpr double relativeGateLu = -10.0;
inline constexpr double blockSeconds = 0.4;
inline constexpr double blockStepSeconds = 0.1;

/** The offset that makes a full-scale 997 Hz sine in one front channel read -3.01 LUFS. */
inline constexpr double loudnessOffsetDb = -0.691;

/** One second-order section, a0 normalised to 1. */
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    /** Complex gain at `hz` for a filter running at `sampleRate`. */
    std::complex<double> response (double hz, double sampleRate) const
    {
        const auto z1 = std::polar (1.0, -2.0 * 3.14159265358979323846 * hz / sampleRate); // z^-1
        const auto z2 = z1 * z1;
        return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
    }
};

/** The two K-weighting sections at any sample rate. The analogue shelf and high-pass behind them are
    matched by the bilinear transform with the corner frequency prewarped, which reproduces the published
    48 kHz coefficients to about 1e-9 and keeps the curve at other rates. */
inline Biquad kWeightingShelf (double sampleRate)
{
    constexpr double cornerHz = 1681.974450955533;
    constexpr double shelfGainDb = 3.999843853973347;
    constexpr double q = 0.7071752369554196;
    const double k = std::tan (3.14159265358979323846 * cornerHz / sampleRate);
    const double vh = std::pow (10.0, shelfGainDb / 20.0);
    const double vb = std::pow (vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return { (vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}

inline Biquad kWeightingHighPass (double sampleRate)
{
    constexpr double cornerHz = 38.13547087602444;
    constexpr double q = 0.5003270373238773;
    const double k = std::tan (3.14159265358979323846 * cornerHz / sampleRate);
    const double a0 = 1.0 + k / q + k * k;
    return { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}

/** One channel's K-weighting filter: the shelf, then the high-pass, in double precision. */
class KWeighting
{
public:
    explicit KWeighting (double sampleRate)
        : shelf (kWeightingShelf (sampleRate)), highPass (kWeightingHighPass (sampleRate))
    {
    }

    double process (double x) noexcept { return run (highPass, run (shelf, x, shelfState), highPassState); }

private:
    struct State
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    static double run (const Biquad& f, double x, State& s) noexcept
    {
        const double y = f.b0 * x + f.b1 * s.x1 + f.b2 * s.x2 - f.a1 * s.y1 - f.a2 * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }

    Biquad shelf, highPass;
    State shelfState, highPassState;
};

/** Loudness in LUFS of a summed mean square power (channel weights already applied); -inf for none. */
inline double lufsOfPower (double power)
{
    return power > 0.0 ? loudnessOffsetDb + 10.0 * std::log10 (power) : -std::numeric_limits<double>::infinity();
}

/** Integrated, gated loudness of `numChannels` equally weighted channels (left and right; no surround
    channels here) of `numSamples` samples each. A stretch shorter than one block, or one that never rises
    above the absolute gate, reads -inf. */
inline double integratedLufs (const float* const* channels, int numChannels, int numSamples, double sampleRate)
{
    // Power of each 100 ms step, summed over the channels; a block is four consecutive steps.
    const int stepLength = (int) std::lround (blockStepSeconds * sampleRate);
    const int stepsPerBlock = (int) std::lround (blockSeconds / blockStepSeconds);
    const int numSteps = stepLength > 0 ? numSamples / stepLength : 0;
    std::vector<double> stepEnergy ((size_t) std::max (numSteps, 0), 0.0);
    for (int c = 0; c < numChannels; ++c)
    {
        KWeighting filter (sampleRate);
        for (int i = 0; i < numSteps * stepLength; ++i)
        {
            const double y = filter.process ((double) channels[c][i]);
            stepEnergy[(size_t) (i / stepLength)] += y * y;
        }
    }

    std::vector<double> blockPower;
    for (int first = 0; first + stepsPerBlock <= numSteps; ++first)
    {
        double energy = 0.0;
        for (int s = first; s < first + stepsPerBlock; ++s)
            energy += stepEnergy[(size_t) s];
        blockPower.push_back (energy / (double) (stepsPerBlock * stepLength));
    }

    const auto gatedMean = [&blockPower] (double gateLufs)
    {
        double sum = 0.0;
        int count = 0;
        for (double p : blockPower)
            if (lufsOfPower (p) > gateLufs)
            {
                sum += p;
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    };

    const double aboveSilence = gatedMean (absoluteGateLufs);
    if (aboveSilence <= 0.0)
        return -std::numeric_limits<double>::infinity();
    return lufsOfPower (gatedMean (std::max (absoluteGateLufs, lufsOfPower (aboveSilence) + relativeGateLu)));
}

/** Largest absolute sample over all channels, in dB relative to full scale; -inf for silence. */
inline double samplePeakDb (const float* const* channels, int numChannels, int numSamples)
{
    float peak = 0.0f;
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            peak = std::max (peak, std::abs (channels[c][i]));
    return peak > 0.0f ? 20.0 * std::log10 ((double) peak) : -std::numeric_limits<double>::infinity();
}
} // namespace tesk::loudness
