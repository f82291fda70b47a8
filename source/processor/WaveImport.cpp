#include "WaveImport.h"

#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

namespace tesk
{
namespace
{
constexpr int bankSlots = 6;

ImportedWave refused (const char* text)
{
    return { nullptr, juce::String (text) };
}

/** Number of whole frames, or 0 when the length cannot be cut into 1-16 of them. */
int wholeFrames (juce::int64 numSamples, int frameSize) noexcept
{
    if (frameSize < minImportFrameSize || frameSize > maxImportFrameSize)
        return 0;
    if (numSamples < frameSize || numSamples % frameSize != 0 || numSamples / frameSize > Bank::maxFrames)
        return 0;
    return (int) (numSamples / frameSize);
}

/** Frame k of the bank from src[k * frameSize ...], read linearly at frameSize / 1024 steps. The reading
    wraps inside the frame, so the end of a frame leans towards its own start, never into the next frame. */
void resampleFrame (const float* frameStart, int frameSize, float* out) noexcept
{
    for (int j = 0; j < Bank::frameSize; ++j)
    {
        const double pos = (double) j * frameSize / (double) Bank::frameSize;
        const int i0 = (int) pos;
        const float t = (float) (pos - i0);
        const int i1 = (i0 + 1) % frameSize;
        out[j] = (1.0f - t) * frameStart[i0] + t * frameStart[i1];
    }
}
} // namespace

ImportedWave importWaveBank (juce::AudioFormatReader& reader, int frameSize)
{
    const int frames = wholeFrames (reader.lengthInSamples, frameSize);
    if (frames == 0)
        return refused ("Use 1-16 complete frames of the selected size (no partial frames).");

    // Within the checks above this is at most 16 x 8192 samples.
    const int numSamples = frames * frameSize;
    std::vector<float> source ((size_t) numSamples, 0.0f);
    float* channels[] { source.data() };
    if (! reader.read (channels, 1, 0, numSamples))
        return refused ("Audio read failed.");

    auto bank = makeEmptyBank();
    bank->frames = frames;
    for (int k = 0; k < frames; ++k)
        resampleFrame (source.data() + (size_t) k * (size_t) frameSize, frameSize, bank->samples[k]);

    // Normalising removes DC and tames a peak above full scale; a quiet file stays quiet.
    bank->build (true);
    return { std::move (bank), {} };
}

ImportedWave importWaveBank (int slot, const juce::File& file, int frameSize)
{
    if (slot < 0 || slot >= bankSlots)
        return refused ("Choose an oscillator from A to F.");

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return refused ("Cannot read audio file.");

    return importWaveBank (*reader, frameSize);
}
} // namespace tesk
