#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

#include "editor/Editor.h"
#include "processor/Processor.h"
#include "ui/WaveView.h"

namespace
{
const juce::String imported ("Wavetable imported. Frames are embedded when you save.");
const juce::String wrongLength ("Use 1-16 complete frames of the selected size (no partial frames).");

struct ImportChosenFile : testing::Test
{
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("vintrel-editor-import-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File writeWave (const juce::String& name, int samples)
    {
        const auto file = folder.getChildFile (name);
        juce::AudioBuffer<float> audio (1, samples);
        for (int i = 0; i < samples; ++i)
            audio.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / 512.0));
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 44100.0, 1, 24, {}, 0));
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, samples);
        return file;
    }

    juce::File folder;
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());
};
} // namespace

// The handler of a chosen file: the processor's result in the status line, the bank replaced only on success,
// and the replaced oscillator's wave history ended, since the import is not a step of it.
TEST_F (ImportChosenFile, ReportsTheResultAndReplacesTheBankOnlyOnSuccess)
{
    struct Case
    {
        const char* what;
        juce::File file;
        int slot;
        int frameSize;
        juce::String status; // empty: nothing happens
        int frames;          // of the imported bank; 0 when the bank is kept
    };
    const auto fourFrames = writeWave ("four.wav", 4096);
    const auto notAudio = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("RIFF, but only in name"));
    const Case cases[] {
        { "four frames of 1024", fourFrames, 0, 1024, imported, 4 },
        { "into oscillator D", fourFrames, 3, 1024, imported, 4 },
        { "the same file at 2048", fourFrames, 5, 2048, imported, 2 },
        { "partial frames", writeWave ("partial.wav", 4000), 0, 1024, wrongLength, 0 },
        { "seventeen frames", writeWave ("seventeen.wav", 17408), 1, 1024, wrongLength, 0 },
        { "not audio", notAudio, 2, 1024, "Cannot read audio file.", 0 },
        { "dialog cancelled", juce::File(), 0, 1024, {}, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WaveView view (*processor, c.slot);
        ASSERT_TRUE (view.insertFrame (false));
        editor->statusMessage.setText ("before", juce::dontSendNotification);
        std::vector<std::shared_ptr<const tesk::Bank>> before;
        for (int slot = 0; slot < 6; ++slot)
            before.push_back (processor->currentBank (slot));

        EXPECT_EQ (editor->importChosenFile (c.slot, c.file, c.frameSize), c.status);
        EXPECT_EQ (editor->statusMessage.getText(), c.status.isEmpty() ? juce::String ("before") : c.status);
        for (int slot = 0; slot < 6; ++slot)
        {
            if (slot != c.slot || c.frames == 0)
            {
                EXPECT_EQ (processor->currentBank (slot), before[(size_t) slot]) << "slot " << slot;
            }
        }
        if (c.frames > 0)
        {
            EXPECT_EQ (processor->currentBank (c.slot)->frames, c.frames);
            EXPECT_FALSE (view.canUndo());
        }
        else
        {
            EXPECT_TRUE (view.canUndo());
        }
    }
}
