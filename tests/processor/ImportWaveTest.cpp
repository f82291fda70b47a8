#include <gtest/gtest.h>

#include "processor/Processor.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
juce::File writeWave (const juce::File& file, int samples)
{
    juce::AudioBuffer<float> audio (1, samples);
    for (int i = 0; i < samples; ++i)
        audio.setSample (0, i, 0.5f * std::sin (6.2831853f * (float) i / 1024.0f));
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 1, 32, {}, 0));
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, samples);
    return file;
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

    TeskProcessor p;
    struct { int slot; juce::File file; const char* error; } refusals[] {
        { -1, good, "Choose an oscillator from A to F." },
        { 6, good, "Choose an oscillator from A to F." },
        { 1, partial, "Use 1-16 complete frames of the selected size (no partial frames)." },
        { 1, text, "Cannot read audio file." },
    };
    for (const auto& r : refusals)
    {
        const auto generation = p.stateGeneration.load();
        const auto before = p.currentBank (1);
        EXPECT_EQ (p.importWave (r.slot, r.file, 1024), juce::String (r.error));
        EXPECT_EQ (p.stateGeneration.load(), generation);
        EXPECT_EQ (p.currentBank (1), before);
    }

    const auto generation = p.stateGeneration.load();
    EXPECT_EQ (p.importWave (1, good, 1024), juce::String());
    EXPECT_GT (p.stateGeneration.load(), generation);
    ASSERT_EQ (p.currentBank (1)->frames, 2);
    EXPECT_NEAR (p.currentBank (1)->samples[1][256], 0.5f, 1e-5f);
    EXPECT_EQ (p.currentBank (0)->frames, 4); // the other oscillators keep their banks
}
