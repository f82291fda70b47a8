/*
 * Turns the stereo pairs queued in a SpectrumTap into a decaying per-bin dB display. refresh
 * drains the tap into two circular rings. Once the rings hold fftSize pairs at the current rate,
 * analyse windows them oldest first, transforms both channels and merges them into the display;
 * otherwise the display only falls. A rate change restarts the rings and the display, so pairs
 * from two rates are never analysed together.
 */
#include "ui/SpectrumModel.h"

#include <algorithm>
#include <cmath>

namespace tesk
{
namespace
{
// One non-finite sample would spread NaN through the whole transform; a zero disturbs only its own
// position.
float finiteOrZero (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}

// Draining with a consumer that does nothing empties the queue and keeps nothing.
void discardQueue (SpectrumTap& tap)
{
    tap.drain ([] (float, float) {});
}
} // namespace

SpectrumModel::SpectrumModel()
    : leftRing ((size_t) fftSize, 0.0f),
      rightRing ((size_t) fftSize, 0.0f),
      window ((size_t) fftSize),
      leftBins ((size_t) (2 * fftSize), 0.0f),
      rightBins ((size_t) (2 * fftSize), 0.0f),
      display ((size_t) numBins, floorDb)
{
    for (size_t n = 0; n < window.size(); ++n)
    {
        // A symmetric Hann window (the divisor is fftSize - 1), zero at both ends. Its sum comes
        // to 4096 / 2 - 0.5 = 2047.5.
        window[n] = (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) n / (double) (fftSize - 1)));
        windowSum += window[n];
    }
}

void SpectrumModel::refresh (SpectrumTap& tap, double rate)
{
    // Written as a negated test, so NaN, which compares false to everything, is also rejected.
    if (! (std::isfinite (rate) && rate > 0.0))
    {
        discardQueue (tap);
        fall();
        return;
    }

    if (rate != sampleRate)
    {
        const bool hadRate = sampleRate > 0.0;
        startOver (rate);
        // Pairs already queued were made at the old rate; only the very first rate keeps them.
        if (hadRate)
        {
            discardQueue (tap);
            return;
        }
    }

    const int drained = tap.drain ([this] (float left, float right) {
        leftRing[(size_t) writePosition] = finiteOrZero (left);
        rightRing[(size_t) writePosition] = finiteOrZero (right);
        // Wrapping leaves writePosition on the oldest sample once the ring is full.
        writePosition = (writePosition + 1) % fftSize;
        // Saturating count: 4095 becomes 4096, and 4096 stays 4096.
        filled = std::min (filled, fftSize - 1) + 1;
    });

    // An empty queue, or a ring not yet full after a start-over, lets the display decay instead of
    // analysing.
    if (drained > 0 && filled == fftSize)
        analyse();
    else
        fall();
}

void SpectrumModel::fall() noexcept
{
    // A bin at 0 dBFS reaches the -96 floor after 48 refreshes without new sound.
    for (auto& level : display)
        level = std::max (level - fallPerRefreshDb, floorDb);
}

void SpectrumModel::startOver (double rate) noexcept
{
    sampleRate = rate;
    writePosition = 0;
    filled = 0;
    std::fill (display.begin(), display.end(), floorDb);
}

void SpectrumModel::analyse() noexcept
{
    std::fill (leftBins.begin(), leftBins.end(), 0.0f);
    std::fill (rightBins.begin(), rightBins.end(), 0.0f);

    for (int k = 0; k < fftSize; ++k)
    {
        // Reading from writePosition takes the ring oldest first, so window sample 0 meets the
        // oldest pair.
        const auto i = (size_t) ((writePosition + k) % fftSize);
        leftBins[(size_t) k] = leftRing[i] * window[(size_t) k];
        rightBins[(size_t) k] = window[(size_t) k] * rightRing[i];
    }

    // The frequency-only transform needs a buffer of 2 x fftSize. Only the first numBins
    // magnitudes are read afterwards.
    fft.performFrequencyOnlyForwardTransform (leftBins.data(), false);
    fft.performFrequencyOnlyForwardTransform (rightBins.data(), false);

    // A full-scale sine on a bin centre has magnitude windowSum / 2 there: this scale reads it as 0 dBFS.
    const float scale = 2.0f / windowSum;
    for (size_t b = 0; b < (size_t) numBins; ++b)
    {
        const float left = leftBins[b] * scale;
        const float right = rightBins[b] * scale;
        // RMS of the two channels. Equal channels read like one, so 0.5 in both gives 0.5, about
        // -6 dBFS.
        const float magnitude = std::sqrt ((left * left + right * right) / 2.0f);
        // A zero magnitude would make log10 return minus infinity, so it maps straight to the
        // floor. Readings above full scale are clipped to 0 dB.
        const float level = magnitude > 0.0f ? std::clamp (20.0f * std::log10 (magnitude), floorDb, 0.0f) : floorDb;
        // A louder reading takes over at once, while a quieter one lowers the bin by only 2 dB per
        // refresh.
        display[b] = std::max (display[b] - fallPerRefreshDb, level);
    }
}
} // namespace tesk
