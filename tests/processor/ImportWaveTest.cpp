/*
 * Exercises the processor's wave import from files written in the test. The helpers write mono or
 * multichannel 32-bit float WAV files at 48 kHz through the framework's writer. The first test
 * checks that each refusal returns its sentence and leaves the generation counter and bank
 * untouched, while a success raises the generation and replaces only the chosen slot. The second
 * recomputes every imported sample by linear interpolation over the source and compares it with
 * the bank.
 */
#include <gtest/gtest.h>

#include "processor/Processor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <vector>

namespace
{
// Expects at least one channel, and every channel as long as the first, because the sample count
// comes from the first.
juce::File writeChannels (const juce::File& file, const std::vector<std::vector<float>>& channels)
{
    const int samples = (int) channels.front().size();
    juce::AudioBuffer<float> audio ((int) channels.size(), samples);
    for (int c = 0; c < (int) channels.size(); ++c)
        for (int i = 0; i < samples; ++i)
            audio.setSample (c, i, channels[(size_t) c][(size_t) i]);
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), 48000.0, (unsigned int) channels.size(), 32, {}, 0));
    // The writer now owns the stream; destroying the writer when this function returns flushes and
    // closes the file before it is read back.
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, samples);
    return file;
}

juce::File writeWave (const juce::File& file, int samples)
{
    // A sine of amplitude 0.5 with a period of 1024 samples, so 2048 samples make two whole frames
    // of 1024 and 3000 samples leave a partial one.
    std::vector<float> wave ((size_t) samples);
    for (int i = 0; i < samples; ++i)
        wave[(size_t) i] = 0.5f * std::sin (6.2831853f * (float) i / 1024.0f);
    return writeChannels (file, { wave });
}

/** Frames of one cosine cycle each, every frame and every channel at its own phase, so a frame read from
    the wrong place (a neighbouring frame, the other channel) shows. Their mean is near 0 and their peak 0.6,
    so the import's normalising build leaves them as they are. */
std::vector<float> cycles (int frames, int frameSize, double firstPhase)
{
    std::vector<float> wave;
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < frameSize; ++i)
            wave.push_back ((float) (0.6 * std::cos (6.283185307179586 * i / frameSize + firstPhase + 1.3 * f)));
    return wave;
}
} // namespace

// The processor's import either publishes the whole new bank or leaves the oscillator exactly as it was.
TEST (ImportWave, PublishesOnSuccessAndChangesNothingOnRefusal)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto good = writeWave (folder.getFile().getChildFile ("two-frames.wav"), 2048);
    const auto partial = writeWave (folder.getFile().getChildFile ("partial.wav"), 3000);
    const auto text = folder.getFile().getChildFile ("notes.wav");
    ASSERT_TRUE (text.replaceWithText ("not audio"));

    const auto seventeen = writeWave (folder.getFile().getChildFile ("seventeen-frames.wav"), 17 * 1024);
    const auto oneFrame = writeWave (folder.getFile().getChildFile ("one-frame.wav"), 1024);

    TeskProcessor p;
    // Slots -1 and 6 fall outside the six oscillators; 17 frames exceed the 16 allowed; 1024
    // samples are half of one 2048-sample frame.
    struct { int slot; juce::File file; int frameSize; const char* error; } refusals[] {
        { -1, good, 1024, "Choose an oscillator from A to F." },
        { 6, good, 1024, "Choose an oscillator from A to F." },
        { 1, partial, 1024, "Use 1-16 complete frames of the selected size (no partial frames)." },
        { 1, seventeen, 1024, "Use 1-16 complete frames of the selected size (no partial frames)." },
        { 1, oneFrame, 2048, "Use 1-16 complete frames of the selected size (no partial frames)." },
        { 1, text, 1024, "Cannot read audio file." },
    };
    for (const auto& r : refusals)
    {
        const auto generation = p.stateGeneration.load();
        const auto before = p.currentBank (1);
        EXPECT_EQ (p.importWave (r.slot, r.file, r.frameSize), juce::String (r.error));
        EXPECT_EQ (p.stateGeneration.load(), generation);
        // Only slot 1 is checked, since every refusal with a valid slot targets it.
        EXPECT_EQ (p.currentBank (1), before);
    }

    const auto generation = p.stateGeneration.load();
    EXPECT_EQ (p.importWave (1, good, 1024), juce::String());
    EXPECT_GT (p.stateGeneration.load(), generation);
    ASSERT_EQ (p.currentBank (1)->frames, 2);
    // Frame 1, sample 256 lies at source sample 1280, a quarter period past a whole cycle: 0.5 *
    // sin(pi/2) = 0.5.
    EXPECT_NEAR (p.currentBank (1)->samples[1][256], 0.5f, 1e-5f);
    EXPECT_EQ (p.currentBank (0)->frames, 4); // the other oscillators keep their banks
}

// What lands in the bank: whole frames of the first channel, read at frameSize / 1024 steps, each frame
// wrapping to its own start for the last interpolation partner.
TEST (ImportWave, CutsTheFirstChannelIntoFramesOfTheChosenSize)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    struct Case
    {
        const char* what;
        std::vector<std::vector<float>> channels;
        int frameSize;
        int frames;
    };
    const Case cases[] {
        { "four exact frames", { cycles (4, 1024, 0.0) }, 1024, 4 },
        { "left channel of a stereo file", { cycles (2, 1024, 0.4), cycles (2, 1024, 2.5) }, 1024, 2 },
        { "every second sample", { cycles (3, 2048, 1.0) }, 2048, 3 },
        { "upsampled within each frame", { cycles (2, 256, -0.7) }, 256, 2 },
    };
    TeskProcessor p;
    for (int slot = 0; slot < 4; ++slot)
    {
        const auto& c = cases[slot];
        SCOPED_TRACE (c.what);
        const auto file = writeChannels (folder.getFile().getChildFile (juce::String (slot) + ".wav"), c.channels);
        // The slot after the one imported into must keep the very same bank object.
        const auto others = p.currentBank ((slot + 1) % 6);
        ASSERT_EQ (p.importWave (slot, file, c.frameSize), juce::String());
        EXPECT_EQ (p.currentBank ((slot + 1) % 6), others);

        const auto bank = p.currentBank (slot);
        ASSERT_EQ (bank->frames, c.frames);
        const auto& source = c.channels.front();
        for (int f = 0; f < c.frames; ++f)
            for (int i = 0; i < 1024; ++i)
            {
                // Example for a 256-sample frame: i = 5 gives position 1.25, so i0 = 1, t = 0.25
                // and the partner is sample 2. At i = 1023, position is 255.75 and the partner
                // wraps to sample 0 of the same frame, not the next frame's start.
                const double position = (double) i * c.frameSize / 1024.0;
                const int i0 = (int) position;
                const double t = position - i0;
                const int i1 = (i0 + 1) % c.frameSize;
                const float* frame = source.data() + (size_t) f * (size_t) c.frameSize;
                const double expected = (1.0 - t) * frame[i0] + t * frame[i1];
                ASSERT_NEAR (bank->samples[f][i], expected, 2e-6) << "frame " << f << " sample " << i;
            }
    }
}
