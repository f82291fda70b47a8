/*
 * Computes the additive wavetables from closed-form harmonic recipes. additiveAmplitude gives each
 * harmonic's amplitude for a table and frame, and additivePhase gives its starting phase.
 * additiveFrames sums those sines frame by frame into a bank and scales each frame to its own
 * peak. Making the band-limited copies is left to the caller's build.
 */
#include "AdditiveTables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tesk
{
namespace
{
constexpr double pi = 3.14159265358979323846264338327950288;

// Gives 1 or 0, so a recipe can place a single partial as weight * when (harmonic == n).
double when (bool condition) noexcept
{
    return condition ? 1.0 : 0.0;
}

/** A bell of width w centred on harmonic c. */
double bell (double h, double c, double w) noexcept
{
    // Gaussian that equals 1 at h = c and falls to 1/e at one width away; for example, with c = 3
    // and w = 1.8, h = 4.8 gives about 0.37.
    const double d = (h - c) / w;
    return std::exp (-d * d);
}
} // namespace

double additiveAmplitude (int table, int frame, int harmonic) noexcept
{
    // Arguments out of range give 0, which additiveFrames then skips when summing.
    if (frame < 0 || frame >= additiveFrameCount || harmonic < 1 || harmonic > additiveHarmonics)
        return 0.0;

    const double h = harmonic;
    const double f = frame;
    const bool odd = harmonic % 2 == 1;

    switch (table)
    {
        case 1: // odd harmonics only, brightening frame by frame
            // The roll-off width 2f + 3 grows with the frame; at frame 0, harmonic 3 gets e^-1 /
            // 3, about 0.123.
            return odd ? std::exp (-h / (2.0 * f + 3.0)) / h : 0.0;
        case 2: // two formants climbing at different speeds over a fundamental
            return (0.7 * bell (h, 1.7 * f + 3.0, 1.8) + 0.35 * bell (h, 2.0 * f + 10.0, 3.0)) / std::sqrt (h)
                 + 0.4 * when (harmonic == 1);
        case 3: // a few sparse partials; where two land on one harmonic they add
            // At frame 6 the partials at 2f + 7 and f + 13 both land on harmonic 19, which gets
            // 0.28 + 0.12 = 0.40; no other pair can coincide.
            return 1.0 * when (harmonic == 1) + 0.5 * when (harmonic == frame + 3) + 0.28 * when (harmonic == 2 * frame + 7)
                 + 0.12 * when (harmonic == frame + 13);
        case 4:
            return std::exp (-h / (4.0 * f + 4.0)) / std::pow (h, 0.65);
        case 5: // square-like with softened even harmonics
            return std::exp (-h / (2.0 * f + 5.0)) * (odd ? 1.0 : 0.28) / h;
        case 6:
            return bell (h, 1.4 * f + 2.0, 0.7) / std::sqrt (h) + 0.3 * when (harmonic == 1);
        case 7: // pulse spectrum whose width grows with the frame
            // The width factor runs from 0.08 at frame 0 to 0.465 at frame 7; the sine makes some
            // amplitudes negative.
            return std::sin (pi * h * (0.055 * f + 0.08)) / h;
        case 8:
        {
            // m runs from 2 to 5. Harmonics with h % m == 1 keep full weight and the rest drop to
            // 0.05; for example, frame 1 gives m = 3, which favours harmonics 1, 4, 7 and so on.
            const int m = frame % 4 + 2;
            return std::exp (-h / 15.0) * (harmonic % m == 1 ? 1.0 : 0.05) / std::sqrt (h);
        }
        case 9: // organ-like drawbars
            return 1.0 * when (harmonic == 1) + (0.1 * f + 0.2) * when (harmonic == 2) + 0.7 * when (harmonic == 4)
                 + 0.08 * f * when (harmonic == 8);
        case 10:
            return bell (h, f + 4.0, 2.5) * (odd ? 1.0 : 0.1) + 0.25 * when (harmonic == 1);
        case 11:
            // At frame 6 both frame + 5 and 17 - frame equal 11, so harmonic 11 gets 0.7 + 0.4 =
            // 1.1.
            return 1.0 * when (harmonic == 1) + 0.7 * when (harmonic == frame + 5) + 0.4 * when (harmonic == 17 - frame)
                 + 0.2 * when (harmonic == frame + 23);
        case 12:
        {
            // The fourth power keeps every amplitude in this table non-negative.
            const double c = std::cos ((0.07 * f + 0.13) * h);
            return std::exp (-h / 20.0) * c * c * c * c / h;
        }
        case 13:
            return std::exp (-h / (3.0 * f + 5.0)) * std::sin (h * h * (0.033 * f + 0.12)) / std::sqrt (h);
        case 14:
            return 1.0 * when (harmonic == 1) + 0.5 * std::exp (-h / (3.0 * f + 3.0)) * when (harmonic % 3 == 0);
        case 15: // from a triangle towards a square-like slope
        {
            if (! odd)
                return 0.0;
            // The sign alternates over odd harmonics, + for 1, - for 3 and + for 5, as in a
            // triangle. The exponent falls from 2.0 at frame 0 to 0.88 at frame 7.
            const double sign = ((harmonic - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
            return sign / std::pow (h, 2.0 - 0.16 * f);
        }
        case 16: // a widening band walking up the spectrum
            // The band centre climbs from 15 to 36 and its width from 2 to 9 over the eight
            // frames.
            return bell (h, 3.0 * f + 15.0, f + 2.0) / std::sqrt (h) + 0.07 * when (harmonic == 1);
        case 17:
            return std::exp (-h / 12.0) * std::sin ((0.17 * f + 0.5) * h) / h + 0.5 * when (harmonic == 1);
        default:
            return 0.0;
    }
}

double additivePhase (int table, int frame, int harmonic) noexcept
{
    // Tables outside 11-17 get zero phase. Otherwise the phase is harmonic % 3 times 0.14 times
    // the frame; for example, frame 7 and harmonic 2 give 1.96 rad.
    if (table < 11 || table > lastAdditiveTable || frame < 0 || harmonic < 1)
        return 0.0;
    return (double) (harmonic % 3) * 0.14 * (double) frame;
}

std::shared_ptr<Bank> additiveFrames (int table)
{
    auto bank = makeEmptyBank();
    bank->frames = additiveFrameCount;
    // A table number out of range returns the bank with its frame count set to eight and no
    // samples written here.
    if (table < firstAdditiveTable || table > lastAdditiveTable)
        return bank;

    for (int f = 0; f < additiveFrameCount; ++f)
    {
        // Index 0 is left unused, so the harmonic number indexes the arrays directly.
        std::array<double, additiveHarmonics + 1> amplitude {};
        std::array<double, additiveHarmonics + 1> phase {};
        for (int h = 1; h <= additiveHarmonics; ++h)
        {
            amplitude[(size_t) h] = additiveAmplitude (table, f, h);
            phase[(size_t) h] = additivePhase (table, f, h);
        }

        float* frame = bank->samples[f];
        float peak = 0.0f;
        for (int i = 0; i < Bank::frameSize; ++i)
        {
            // i / 1024 treats 1024 samples as one cycle of the fundamental.
            const double p = i / 1024.0;
            double sum = 0.0;
            for (int h = 1; h <= additiveHarmonics; ++h)
                if (amplitude[(size_t) h] != 0.0)
                    sum += amplitude[(size_t) h] * std::sin (2.0 * pi * h * p + phase[(size_t) h]);
            frame[i] = (float) sum;
            // The peak is taken on magnitude because negative amplitudes can make the frame's
            // largest excursion negative.
            peak = std::max (peak, std::abs (frame[i]));
        }

        // Dividing the stored floats by their own largest magnitude puts that sample at exactly +-1.
        if (peak > 0.0f)
            for (int i = 0; i < Bank::frameSize; ++i)
                frame[i] /= peak;
    }
    return bank;
}
} // namespace tesk
