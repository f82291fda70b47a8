#pragma once

// What the spectrum view shows: the latest 4096 output pairs per channel, Hann-windowed and transformed,
// as a level per frequency bin that rises at once and falls 2 dB per refresh.
//
// Threads: message thread only. The constructor allocates every buffer (and the transform's tables) once;
// refresh() allocates nothing, locks nothing and waits for nothing. refresh() drains the tap's queue, so it
// must be the tap's only reader.

#include <juce_dsp/juce_dsp.h>

#include "engine/effects/SpectrumTap.h"

#include <vector>

namespace tesk
{
struct SpectrumModel
{
    static constexpr int fftOrder = 12;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBins = fftSize / 2 + 1;
    static constexpr float floorDb = -96.0f;
    static constexpr float fallPerRefreshDb = 2.0f;

    SpectrumModel();

    /** Takes every pair waiting in the tap and, once 4096 pairs of the current rate have arrived, analyses
        the latest 4096. A rate that is not finite and above 0 drops the queue and lets the display fall;
        a new rate starts the rings and the display over (dropping the queue unless it is the first rate). */
    void refresh (SpectrumTap& tap, double rate);

    juce::dsp::FFT fft { fftOrder };
    std::vector<float> leftRing;
    std::vector<float> rightRing;
    std::vector<float> window;
    std::vector<float> leftBins;  // work buffers of the frequency-only transform: 2 x fftSize each
    std::vector<float> rightBins;
    std::vector<float> display;   // dBFS per bin 0..2048, floorDb..0
    int writePosition = 0;        // next ring index to write, which is also the oldest sample
    int filled = 0;               // pairs since the last start-over, saturating at fftSize
    double sampleRate = 0.0;      // the rate the rings belong to; 0 before the first refresh with a rate
    float windowSum = 0.0f;

private:
    void fall() noexcept;
    void startOver (double rate) noexcept;
    void analyse() noexcept;
};
} // namespace tesk
