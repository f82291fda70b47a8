#include "ui/MorphFrame.h"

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
constexpr int size = 1 << fftOrder;
constexpr int highestHarmonic = size / 2 - 1; // 511: the Nyquist bin is left out
constexpr double pi = 3.14159265358979323846;
constexpr double silentMagnitude = 1e-5;

static_assert (size == (int) MorphWave {}.size());

using Spectrum = std::vector<juce::dsp::Complex<float>>;

Spectrum forward (juce::dsp::FFT& fft, const MorphWave& wave)
{
    Spectrum in ((size_t) size), out ((size_t) size);
    for (int i = 0; i < size; ++i)
        in[(size_t) i] = { wave[(size_t) i], 0.0f };
    fft.perform (in.data(), out.data(), false);
    return out;
}

double rms (const MorphWave& wave) noexcept
{
    double sum = 0.0;
    for (float v : wave)
        sum += (double) v * (double) v;
    return std::sqrt (sum / size);
}

/** How far harmonic k has gone over to b: t itself, or for the switch style a smooth step in a window of
    width 0.16 around the harmonic's own time, from 0.12 for the fundamental to 0.88 for harmonic 511. */
double harmonicWeight (int k, double t, int style) noexcept
{
    if (style != 3)
        return t;
    const double centre = 0.12 + 0.76 * std::log ((double) k) / std::log ((double) highestHarmonic);
    const double x = std::clamp ((t - centre) / 0.16 + 0.5, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

MorphWave spectralBlend (const MorphWave& a, const MorphWave& b, double t, int style)
{
    juce::dsp::FFT fft (fftOrder);
    const auto spectrumA = forward (fft, a);
    const auto spectrumB = forward (fft, b);
    const double stretch = style == 2 ? 1.0 + 3.0 * std::sin (pi * t) : 1.0;

    std::vector<std::complex<double>> blended ((size_t) size);
    for (int k = 1; k <= highestHarmonic; ++k)
    {
        const std::complex<double> za (spectrumA[(size_t) k].real(), spectrumA[(size_t) k].imag());
        const std::complex<double> zb (spectrumB[(size_t) k].real(), spectrumB[(size_t) k].imag());
        const double w = harmonicWeight (k, t, style);
        const double ma = std::abs (za), mb = std::abs (zb);
        // A near-silent side borrows the other's phase, so a harmonic fading in does not sweep its phase.
        const double pa = ma < silentMagnitude ? std::arg (zb) : std::arg (za);
        const double pb = mb < silentMagnitude ? pa : std::arg (zb);
        const double d = std::remainder (pb - pa, 2.0 * pi);
        const double m = (1.0 - w) * ma + w * mb;
        const auto z = std::polar (m, pa + w * d);

        const double q = k * stretch;
        const int j = (int) q;
        const double f = q - j;
        if (j > highestHarmonic)
            continue;
        blended[(size_t) j] += (1.0 - f) * z;
        if (j < highestHarmonic)
            blended[(size_t) j + 1] += f * z;
    }

    Spectrum full ((size_t) size), wave ((size_t) size);
    for (int k = 1; k <= highestHarmonic; ++k)
    {
        full[(size_t) k] = { (float) blended[(size_t) k].real(), (float) blended[(size_t) k].imag() };
        full[(size_t) (size - k)] = std::conj (full[(size_t) k]);
    }
    fft.perform (full.data(), wave.data(), true); // the inverse is scaled by 1/1024

    MorphWave out {};
    for (int i = 0; i < size; ++i)
        out[(size_t) i] = wave[(size_t) i].real();
    return out;
}

/** Mean removed, then scaled towards the interpolated endpoint RMS (when asked) and never above unity peak. */
void levelFrame (MorphWave& out, const MorphWave& a, const MorphWave& b, double t, bool matchLevel) noexcept
{
    double sum = 0.0;
    for (float v : out)
        sum += (double) v / size;
    const auto mean = (float) sum;
    for (auto& v : out)
        v -= mean;

    double gain = 1.0;
    if (matchLevel)
    {
        const double r = rms (out);
        if (r > 1e-8)
            gain = std::min (((1.0 - t) * rms (a) + t * rms (b)) / r, 8.0);
    }
    float peak = 0.0f;
    for (float v : out)
        peak = std::max (peak, std::abs (v));
    if (peak > 0.0f)
        gain = std::min (gain, 1.0 / (double) peak);

    for (auto& v : out)
        v = (float) (v * gain);
}
} // namespace

MorphWave morphFrame (const MorphWave& a, const MorphWave& b, float t, int style, bool matchLevel)
{
    if (! (t > 0.0f)) // also a t that is not a number: the endpoint, never a frame of NaNs
        return a;
    if (t >= 1.0f)
        return b;

    const double position = t;
    MorphWave out {};
    if (style == 0)
    {
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = (float) ((1.0 - position) * a[i] + position * b[i]);
        if (! matchLevel)
            return out;
    }
    else
    {
        out = spectralBlend (a, b, position, style);
    }
    levelFrame (out, a, b, position, matchLevel);
    return out;
}
} // namespace tesk
