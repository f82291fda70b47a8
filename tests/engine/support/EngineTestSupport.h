#pragma once

// Shared helpers of the engine tests: a heap engine with the default sound, a renderer that feeds MIDI
// at sample positions in blocks the way the processor does, and spectral measurements.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "engine/blocks/Bank.h"
#include "engine/support/Numbers.h"
#include "engine/voice/Engine.h"

namespace tesk::testing
{
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool underSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool underSanitizer = true;
#else
inline constexpr bool underSanitizer = false;
#endif
#else
inline constexpr bool underSanitizer = false;
#endif

inline std::unique_ptr<Engine> makeEngine (double sampleRate = 48000.0)
{
    auto engine = std::make_unique<Engine>();
    engine->prepare (sampleRate);
    return engine;
}

/** The basic bank, built once per test program. */
inline const Bank& basicBank()
{
    static const std::shared_ptr<Bank> bank = Bank::factory();
    return *bank;
}

struct TimedMessage
{
    int sample;
    juce::MidiMessage message;
};

inline TimedMessage noteOnAt (int sample, int note, int velocity = 127, int channel = 1)
{
    return { sample, juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity) };
}

inline TimedMessage noteOffAt (int sample, int note, int channel = 1)
{
    return { sample, juce::MidiMessage::noteOff (channel, note) };
}

/** Renders `samples` output samples in blocks of `blockSize`, dispatching each message before the sample
    at its position, as the processor's callback does. `perBlock` runs at the start of every block. */
template <typename PerBlock>
std::vector<float> renderWith (Engine& engine, int samples, const std::vector<TimedMessage>& messages, int blockSize,
                               PerBlock&& perBlock, const Bank& a = basicBank(), const Bank& b = basicBank())
{
    juce::ScopedNoDenormals noDenormals;
    std::vector<float> out ((size_t) samples);
    size_t next = 0;
    for (int start = 0; start < samples; start += blockSize)
    {
        perBlock (engine, start);
        const int end = std::min (samples, start + blockSize);
        for (int i = start; i < end; ++i)
        {
            while (next < messages.size() && messages[next].sample <= i)
                engine.midi (messages[next++].message);
            out[(size_t) i] = engine.sample (a, b, nullptr);
        }
    }
    return out;
}

inline std::vector<float> render (Engine& engine, int samples, const std::vector<TimedMessage>& messages = {},
                                  int blockSize = 512)
{
    return renderWith (engine, samples, messages, blockSize, [] (Engine&, int) {});
}

/** Magnitude spectrum (Blackman-Harris windowed) of `length` samples from `first`, as amplitudes. */
inline std::vector<double> spectrum (const std::vector<float>& signal, size_t first, int order)
{
    const int n = 1 << order;
    std::vector<std::complex<float>> in ((size_t) n), out ((size_t) n);
    double windowSum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double x = 2.0 * pi * i / (n - 1);
        const double w = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
        windowSum += w;
        in[(size_t) i] = { (float) (signal[first + (size_t) i] * w), 0.0f };
    }
    juce::dsp::FFT fft (order);
    fft.perform (in.data(), out.data(), false);
    std::vector<double> magnitudes ((size_t) n / 2);
    for (size_t i = 0; i < magnitudes.size(); ++i)
        magnitudes[i] = 2.0 * std::abs (out[i]) / windowSum;
    return magnitudes;
}

/** Frequency of the strongest bin, refined by parabolic interpolation of the log magnitudes. */
inline double peakFrequency (const std::vector<double>& magnitudes, double sampleRate, int order)
{
    size_t best = 1;
    for (size_t i = 1; i + 1 < magnitudes.size(); ++i)
        if (magnitudes[i] > magnitudes[best])
            best = i;
    const double a = std::log (magnitudes[best - 1] + 1e-30);
    const double b = std::log (magnitudes[best] + 1e-30);
    const double c = std::log (magnitudes[best + 1] + 1e-30);
    const double offset = 0.5 * (a - c) / (a - 2 * b + c);
    return ((double) best + offset) * sampleRate / (double) (1 << order);
}

inline float peakAbs (const std::vector<float>& signal, size_t first, size_t last)
{
    float peak = 0.0f;
    for (size_t i = first; i < last && i < signal.size(); ++i)
        peak = std::max (peak, std::abs (signal[i]));
    return peak;
}

inline bool allFinite (const std::vector<float>& signal)
{
    for (float x : signal)
        if (! std::isfinite (x))
            return false;
    return true;
}
} // namespace tesk::testing
