#include "WaveImport.h"

#include <cmath>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

#include "processor/OutsideFile.h"
#include "processor/SoundChunks.h"

namespace tesk
{
namespace
{
constexpr int bankSlots = 6;
constexpr int maxImportChannels = 64;

ImportedWave refused (const char* text)
{
    return { nullptr, juce::String (text) };
}

/** True when what the reader reports is something the framework reads safely and the import can use.
    At most 64 channels of at most 32 bits make a sample frame of at most 256 bytes, far inside the 5,760-byte
    buffer the framework's WAV and AIFF readers copy through: a frame wider than that buffer makes their read
    loop take no frames per pass and never end. Below 8 bits the AIFF reader divides by a frame of 0 bytes,
    and at a depth it has no converter for (12 bits, say) it writes no samples at all. */
bool readableFormat (const juce::AudioFormatReader& reader) noexcept
{
    const auto bits = reader.bitsPerSample;
    return reader.numChannels >= 1 && reader.numChannels <= (unsigned int) maxImportChannels
           && (bits == 8 || bits == 16 || bits == 24 || bits == 32) && std::isfinite (reader.sampleRate)
           && reader.sampleRate > 0.0;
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
        // In double, a blend of two samples near the float limit cannot round past it to infinity.
        out[j] = (float) ((1.0 - t) * frameStart[i0] + (double) t * frameStart[i1]);
    }
}

void writeChunk (juce::MemoryOutputStream& out, const char* id, const juce::MemoryBlock& file, ChunkSpan span,
                 bool bigEndian)
{
    out.write (id, 4);
    if (bigEndian)
        out.writeIntBigEndian ((int) span.length);
    else
        out.writeInt ((int) span.length);
    out.write (static_cast<const char*> (file.getData()) + span.offset, span.length);
    if ((span.length & 1) != 0)
        out.writeByte (0);
}

/** The file as its reader will see it: the container's header, the format chunk, then the sound chunk, and
    nothing else. The framework reads every metadata chunk it knows into memory and strings, sized from the
    lengths and counts in the file (a cue chunk of a few MiB becomes millions of entries); the import needs
    none of them. */
juce::MemoryBlock soundOnlyImage (const juce::MemoryBlock& file, SoundContainer container, const SoundChunks& chunks)
{
    const bool aiff = container == SoundContainer::aiff;
    const auto padded = [] (size_t length) { return 8 + length + (length & 1); };
    const auto formSize = (int) (4 + padded (chunks.format.length) + padded (chunks.sound.length));

    juce::MemoryBlock image;
    juce::MemoryOutputStream out (image, false);
    out.write (aiff ? "FORM" : "RIFF", 4);
    if (aiff)
        out.writeIntBigEndian (formSize);
    else
        out.writeInt (formSize);
    out.write (aiff ? (chunks.aifc ? "AIFC" : "AIFF") : "WAVE", 4);
    writeChunk (out, aiff ? "COMM" : "fmt ", file, chunks.format, aiff);
    writeChunk (out, aiff ? "SSND" : "data", file, chunks.sound, aiff);
    out.flush();
    return image;
}

/** A reader for WAV or AIFF bytes whose layout passes the walk, over their sound-only image. */
std::unique_ptr<juce::AudioFormatReader> openSoundBytes (const juce::MemoryBlock& bytes, SoundContainer expected,
                                                         juce::AudioFormat& format)
{
    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    if (soundContainerOf (data, bytes.getSize()) != expected)
        return nullptr;
    const auto chunks = findSoundChunks (data, bytes.getSize());
    if (! chunks)
        return nullptr;

    auto image = std::make_unique<juce::MemoryInputStream> (soundOnlyImage (bytes, expected, *chunks));
    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (image.release(), true));
}

/** The reader the framework's basic formats pick by the file's extension, over the file's bytes read whole
    (a regular file only: a pipe would hold the dialog's callback, a device never end); WAV and AIFF bytes
    go through the chunk walk first. */
std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto* format = formats.findFormatForFileExtension (file.getFileExtension());
    if (format == nullptr)
        return nullptr;

    auto read = readOutsideFile (file, largestSoundFile);
    if (! read.wasRead())
        return nullptr;
    if (dynamic_cast<juce::WavAudioFormat*> (format) != nullptr)
        return openSoundBytes (read.bytes, SoundContainer::wav, *format);
    if (dynamic_cast<juce::AiffAudioFormat*> (format) != nullptr)
        return openSoundBytes (read.bytes, SoundContainer::aiff, *format);
    auto stream = std::make_unique<juce::MemoryInputStream> (std::move (read.bytes));
    return std::unique_ptr<juce::AudioFormatReader> (format->createReaderFor (stream.release(), true));
}
} // namespace

ImportedWave importWaveBank (juce::AudioFormatReader& reader, int frameSize)
{
    if (! readableFormat (reader))
        return refused ("Cannot read audio file.");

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

    const auto reader = openReader (file);
    if (reader == nullptr)
        return refused ("Cannot read audio file.");

    return importWaveBank (*reader, frameSize);
}
} // namespace tesk
