#include "Bank.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include <juce_dsp/juce_dsp.h>

namespace tesk
{
namespace
{
constexpr int fftOrder = 10;
static_assert ((1 << fftOrder) == Bank::frameSize);

/** Brings a frame whose largest finite sample lies near the float limit down by an exact power of two.
    Removing the mean can double a sample's magnitude, so a finite frame near the limit would overflow to
    infinity and leave the whole frame NaN after the peak division. Ordinary frames are left bit for bit as
    they are; the frames scaled are divided by their peak afterwards anyway, so only values far below
    audibility can be lost (to zero) on the way. */
void scaleDownHugeFrame (float* frame) noexcept
{
    constexpr float safeMagnitude = 0x1p126f; // twice this plus rounding stays below the float limit
    float largest = 0.0f;
    for (int i = 0; i < Bank::frameSize; ++i)
        if (std::isfinite (frame[i]))
            largest = std::max (largest, std::abs (frame[i]));
    if (largest > safeMagnitude)
        for (int i = 0; i < Bank::frameSize; ++i)
            frame[i] *= 0x1p-64f;
}

void normaliseFrame (float* frame) noexcept
{
    scaleDownHugeFrame (frame);

    float mean = 0.0f;
    for (int i = 0; i < Bank::frameSize; ++i)
        if (std::isfinite (frame[i]))
            mean += frame[i] * 0.0009765625f;

    float peak = 0.0f;
    for (int i = 0; i < Bank::frameSize; ++i)
    {
        frame[i] = std::isfinite (frame[i]) ? frame[i] - mean : 0.0f;
        peak = std::max (peak, std::abs (frame[i]));
    }

    // Quiet frames keep their level: only a peak above full scale is brought down.
    if (peak > 1.0f)
        for (int i = 0; i < Bank::frameSize; ++i)
            frame[i] /= peak;
}

/** A frame position or level from an untrusted float: NaN counts as the low end. */
float clampOrLow (float value, float high) noexcept
{
    return value > 0.0f ? std::min (value, high) : 0.0f;
}
} // namespace

void Bank::build (bool normalise)
{
    // A bank outside 1-16 frames could not be read safely; keep it playable (silent if empty).
    frames = std::clamp (frames, 1, maxFrames);

    juce::dsp::FFT fft (fftOrder);
    using Complex = juce::dsp::Complex<float>;
    std::vector<Complex> spectrum ((size_t) frameSize), limited ((size_t) frameSize), wave ((size_t) frameSize);

    for (int f = 0; f < frames; ++f)
    {
        if (normalise)
            normaliseFrame (samples[f]);

        for (int i = 0; i < frameSize; ++i)
            wave[(size_t) i] = Complex (samples[f][i], 0.0f);
        fft.perform (wave.data(), spectrum.data(), false);

        for (int k = 0; k < levels; ++k)
        {
            const int limit = harmonicLimit (k);
            limited = spectrum;
            limited[0] = {};
            for (int bin = limit + 1; bin <= frameSize - 1 - limit; ++bin)
                limited[(size_t) bin] = {};
            fft.perform (limited.data(), wave.data(), true);
            for (int i = 0; i < frameSize; ++i)
                mips[f][k][i] = wave[(size_t) i].real();
        }
    }
}

std::shared_ptr<Bank> Bank::factory()
{
    auto bank = makeEmptyBank();
    bank->frames = 4;
    for (int i = 0; i < frameSize; ++i)
    {
        const double p = i / 1024.0;
        bank->samples[0][i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * p);
        bank->samples[1][i] = (float) (1.0 - 4.0 * std::abs (p - 0.5));
        bank->samples[2][i] = (float) (2.0 * p - 1.0);
        bank->samples[3][i] = p < 0.5 ? 1.0f : -1.0f;
    }
    bank->build (true);
    return bank;
}

std::shared_ptr<Bank> makeEmptyBank()
{
    return std::make_shared<Bank>(); // value-initialised: all zeros
}

float Bank::read (double phase, float position, float level, bool fast) const noexcept
{
    // A tiny negative phase rounds p up to exactly 1.0, which is the same point as 0.0 (and would index one
    // past the row); a non-finite phase has no point at all and reads 0.0 too.
    double p = phase - std::floor (phase);
    if (! (p >= 0.0 && p < 1.0))
        p = 0.0;
    const double x = p * frameSize;
    const int i0 = (int) x;
    const int i1 = (i0 + 1) & (frameSize - 1);
    const float t = (float) (x - i0);

    const int lastFrame = std::clamp (frames, 1, maxFrames) - 1;
    const float fp = (float) lastFrame * clampOrLow (position, 1.0f);
    const int f0 = (int) fp;
    const float u = fp - (float) f0;
    const int f1 = std::min (f0 + 1, lastFrame);

    const float lv = clampOrLow (level, 9.0f);
    const int l0 = (int) lv;
    const int l1 = std::min (l0, 8) + 1;
    const float v = lv - (float) l0;

    auto s = [&] (int f, int l) { return mips[f][l][i0] * (1.0f - t) + mips[f][l][i1] * t; };

    if (fast)
    {
        const bool oneFrame = (u == 0.0f);
        const float a = oneFrame ? s (f0, l0) : s (f0, l0) * (1.0f - u) + s (f1, l0) * u;
        if (v == 0.0f)
            return a;
        const float b = oneFrame ? s (f0, l1) : s (f0, l1) * (1.0f - u) + s (f1, l1) * u;
        return a * (1.0f - v) + b * v;
    }

    const float a = s (f0, l0) * (1.0f - u) + s (f1, l0) * u;
    const float b = s (f0, l1) * (1.0f - u) + s (f1, l1) * u;
    return a * (1.0f - v) + b * v;
}
} // namespace tesk
