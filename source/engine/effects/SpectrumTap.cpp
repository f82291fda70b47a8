#include "SpectrumTap.h"

#include <algorithm>
#include <cmath>

namespace tesk
{
namespace
{
// A non-finite sample is a broken output as loud as anything the meter can show: full scale.
float blockPeak (const float* samples, int numSamples) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = samples[i];
        peak = std::max (peak, std::isfinite (x) ? std::abs (x) : 1.0f);
    }
    return peak;
}

// Load and store rather than a compare-exchange loop: the writer never spins. A reader's exchange that lands
// between the two is followed by the older peak again, which the reader's next refresh simply takes again.
void raise (std::atomic<float>& held, float peak) noexcept
{
    held.store (std::max (held.load(), peak));
}

void copyInto (float* destination, const float* source, int start, int count) noexcept
{
    std::copy (source, source + count, destination + start);
}
} // namespace

SpectrumTap::SpectrumTap()
    : leftSamples (std::make_unique<float[]> ((size_t) capacity)),
      rightSamples (std::make_unique<float[]> ((size_t) capacity))
{
}

void SpectrumTap::push (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (! active.load())
        return;

    const int numChannels = buffer.getNumChannels();
    if (numChannels == 0)
        return;

    const int numSamples = buffer.getNumSamples();
    const float* left = buffer.getReadPointer (0);
    const float* right = numChannels > 1 ? buffer.getReadPointer (1) : left;

    const float leftPeak = blockPeak (left, numSamples);
    const float rightPeak = right == left ? leftPeak : blockPeak (right, numSamples);
    raise (peakLeft, leftPeak);
    raise (peakRight, rightPeak);

    const int bits = (leftPeak >= 1.0f ? clipLeftBit : 0) | (rightPeak >= 1.0f ? clipRightBit : 0);
    if (bits != 0)
        clipFlags.fetch_or (bits);

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToWrite (numSamples, start1, size1, start2, size2);

    copyInto (leftSamples.get(), left, start1, size1);
    copyInto (rightSamples.get(), right, start1, size1);
    copyInto (leftSamples.get(), left + size1, start2, size2);
    copyInto (rightSamples.get(), right + size1, start2, size2);

    fifo.finishedWrite (size1 + size2);
}
} // namespace tesk
