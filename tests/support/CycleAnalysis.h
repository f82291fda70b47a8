#pragma once

// Measurements of one 1024-sample wavetable cycle, shared by the bank, table and library tests.

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include <juce_dsp/juce_dsp.h>

namespace tesk::test
{
/** Complex spectrum of one 1024-sample cycle, scaled so that bin h of a sin (2 pi h x + phi) has magnitude
    a and argument phi - pi/2. */
inline std::vector<std::complex<double>> spectrumOf (const float* cycle)
{
    juce::dsp::FFT fft (10);
    std::vector<juce::dsp::Complex<float>> in (1024), out (1024);
    for (size_t i = 0; i < 1024; ++i)
        in[i] = { cycle[i], 0.0f };
    fft.perform (in.data(), out.data(), false);
    std::vector<std::complex<double>> result (513);
    for (size_t h = 0; h <= 512; ++h)
        result[h] = std::complex<double> (out[h].real(), out[h].imag()) / 512.0;
    return result;
}

/** Magnitude of each harmonic 0-512 of one cycle. */
inline std::vector<float> harmonicsOf (const float* cycle)
{
    const auto spectrum = spectrumOf (cycle);
    std::vector<float> magnitude (spectrum.size());
    for (size_t k = 0; k < spectrum.size(); ++k)
        magnitude[k] = (float) std::abs (spectrum[k]);
    return magnitude;
}

/** Largest absolute sample of one cycle. */
inline float peakOf (const float* cycle)
{
    float peak = 0.0f;
    for (int i = 0; i < 1024; ++i)
        peak = std::max (peak, std::abs (cycle[i]));
    return peak;
}
} // namespace tesk::test
