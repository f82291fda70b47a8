#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

#include "ImportSentences.h"
#include "processor/WaveImport.h"
#include "support/TemporaryFolder.h"

namespace
{
using tesk::Bank;
using Channel = std::vector<float>;

using std::numbers::pi;
using importsentences::wrongFrames;

/** Sample i of a test frame: a pattern in sixteenths whose second half negates its first. The values
    and their float sum are exact, so the frame's float mean is exactly 0 and, with a peak below 1, the
    bank build leaves it bit for bit as it is. `seed` tells frames apart. */
float zeroMeanSample (int i, int frameLength, int seed)
{
    const int half = frameLength / 2;
    const float v = (float) ((i % half * (2 * seed + 3) + seed) % 31 - 15) / 16.0f;
    return i < half ? v : -v;
}

Channel zeroMeanFrames (int frames, int frameLength, int firstSeed = 0)
{
    Channel samples;
    for (int k = 0; k < frames; ++k)
        for (int i = 0; i < frameLength; ++i)
            samples.push_back (zeroMeanSample (i, frameLength, firstSeed + k));
    return samples;
}

struct WaveImport : testing::Test
{
    void SetUp() override
    {
        folder = tesk::test::uniqueTemporaryFolder ("vintrel-wave-import");
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File writeWav (const juce::String& name, const std::vector<Channel>& channels, int bits = 32,
                         double sampleRate = 48000.0)
    {
        const auto file = folder.getChildFile (name);
        file.deleteFile(); // an output stream would append to an old file
        auto stream = file.createOutputStream();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) channels.size(), bits, {}, 0));
        if (writer == nullptr)
            throw std::runtime_error ("cannot write the test file");
        stream.release(); // the writer owns it now
        std::vector<const float*> pointers;
        for (const auto& c : channels)
            pointers.push_back (c.data());
        writer->writeFromFloatArrays (pointers.data(), (int) pointers.size(), (int) channels.front().size());
        return file;
    }

    juce::File writeText (const juce::String& name, const juce::String& text)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    juce::File folder;
};

/** Reports a length and then fails every read, as a damaged file can. */
struct FailingReader : juce::AudioFormatReader
{
    explicit FailingReader (juce::int64 length) : juce::AudioFormatReader (nullptr, "Failing")
    {
        lengthInSamples = length;
        numChannels = 1;
        sampleRate = 48000.0;
        bitsPerSample = 32;
        usesFloatingPointData = true;
    }

    bool readSamples (int* const*, int, int, juce::int64, int) override { return false; }
};
} // namespace

TEST_F (WaveImport, WholeFramesOfTheFrameSizeAreCopiedSampleForSample)
{
    struct Case
    {
        int frames, bits;
        double sampleRate;
        float tolerance;
    };
    // Float files hold the sixteenths exactly, so the bank must equal them bit for bit. The framework
    // writes integer files scaled by 2^(bits-1) - 1 but reads them back by 2^(bits-1), which moves every
    // value by up to one part in 2^(bits-1): those rows show that depth and rate change nothing else.
    const Case cases[] {
        { 4, 32, 48000.0, 0.0f },
        { 3, 32, 44100.0, 0.0f },
        { 16, 32, 96000.0, 0.0f },
        { 1, 16, 22050.0, 1.0f / 16384.0f },
        { 2, 24, 96000.0, 1.0f / 4194304.0f },
    };
    for (const auto& c : cases)
    {
        const auto samples = zeroMeanFrames (c.frames, 1024);
        const auto file = writeWav ("quarters.wav", { samples }, c.bits, c.sampleRate);
        const auto imported = tesk::importWaveBank (0, file, 1024);
        ASSERT_EQ (imported.error, juce::String()) << c.frames;
        ASSERT_NE (imported.bank, nullptr);
        ASSERT_EQ (imported.bank->frames, c.frames);
        for (int k = 0; k < c.frames; ++k)
            for (int i = 0; i < 1024; ++i)
                ASSERT_NEAR (imported.bank->samples[k][i], samples[(size_t) (k * 1024 + i)], c.tolerance)
                    << c.bits << " bits, frame " << k << " sample " << i;
        // Frames past the imported ones stay empty.
        for (int k = c.frames; k < Bank::maxFrames; ++k)
            for (int i = 0; i < 1024; ++i)
                ASSERT_EQ (imported.bank->samples[k][i], 0.0f);
    }
}

TEST_F (WaveImport, LongerFramesAreReadAtTheirOwnPace)
{
    // At 2048 every second sample lands on the bank; the odd samples (all 0.875) must never show.
    Channel samples (2048);
    for (int j = 0; j < 1024; ++j)
    {
        samples[(size_t) (2 * j)] = zeroMeanSample (j, 1024, 5);
        samples[(size_t) (2 * j + 1)] = 0.875f;
    }
    const auto imported = tesk::importWaveBank (3, writeWav ("long.wav", { samples }), 2048);
    ASSERT_NE (imported.bank, nullptr) << imported.error;
    ASSERT_EQ (imported.bank->frames, 1);
    for (int j = 0; j < 1024; ++j)
        ASSERT_EQ (imported.bank->samples[0][j], samples[(size_t) (2 * j)]) << j;

    // At 512 the bank takes each sample and the midpoint to the next; the last midpoint leans back to
    // the frame's own first sample, not into the frame after it.
    const auto two = zeroMeanFrames (2, 512, 1);
    const auto halves = tesk::importWaveBank (1, writeWav ("halves.wav", { two }), 512);
    ASSERT_NE (halves.bank, nullptr) << halves.error;
    ASSERT_EQ (halves.bank->frames, 2);
    for (int k = 0; k < 2; ++k)
    {
        const float* src = two.data() + k * 512;
        for (int i = 0; i < 512; ++i)
        {
            // Midpoints of sixteenths are exact in float, so is their mean of 0.
            ASSERT_EQ (halves.bank->samples[k][2 * i], src[i]) << k << "/" << i;
            ASSERT_EQ (halves.bank->samples[k][2 * i + 1], 0.5f * (src[i] + src[(i + 1) % 512])) << k << "/" << i;
        }
    }
}

TEST_F (WaveImport, OneCyclePerFrameBecomesTheSameCycleAtEveryFrameSize)
{
    for (int frameSize : { 32, 256, 1000, 2048, 8192 })
    {
        // Frame 0 a sine cycle, frame 1 the same cycle upside down: order and shape must survive.
        Channel samples;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < frameSize; ++i)
                samples.push_back ((float) ((k == 0 ? 0.7 : -0.7) * std::sin (2.0 * pi * i / frameSize)));
        const auto imported = tesk::importWaveBank (5, writeWav ("cycles.wav", { samples }), frameSize);
        ASSERT_NE (imported.bank, nullptr) << frameSize << " " << imported.error;
        ASSERT_EQ (imported.bank->frames, 2);

        // Straight lines between the file's samples miss the curve by at most (2 pi / N)^2 / 8 of the peak.
        const double step = 2.0 * pi / frameSize;
        const double tolerance = 0.7 * step * step / 8.0 + 1e-6;
        double worst = 0.0;
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 1024; ++j)
            {
                const double expected = (k == 0 ? 0.7 : -0.7) * std::sin (2.0 * pi * j / 1024.0);
                worst = std::max (worst, std::abs (imported.bank->samples[k][j] - expected));
            }
        EXPECT_LT (worst, tolerance) << frameSize;

        // What the oscillator plays is built from the frames: first frame at scan 0, last at scan 1.
        for (double phase : { 0.125, 0.25, 0.6 })
        {
            const double expected = 0.7 * std::sin (2.0 * pi * phase);
            EXPECT_NEAR (imported.bank->read (phase, 0.0f, 0.0f, false), expected, tolerance + 1e-4) << frameSize;
            EXPECT_NEAR (imported.bank->read (phase, 1.0f, 0.0f, false), -expected, tolerance + 1e-4) << frameSize;
        }
    }
}

TEST_F (WaveImport, StereoFilesGiveTheirLeftChannel)
{
    const auto left = zeroMeanFrames (2, 1024, 2);
    Channel right (left.size(), 0.5f);
    const auto imported = tesk::importWaveBank (2, writeWav ("stereo.wav", { left, right }), 1024);
    ASSERT_NE (imported.bank, nullptr) << imported.error;
    ASSERT_EQ (imported.bank->frames, 2);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 1024; ++i)
            ASSERT_EQ (imported.bank->samples[k][i], left[(size_t) (k * 1024 + i)]);
}

TEST_F (WaveImport, LoudFilesAreTamedAndQuietFilesStayQuiet)
{
    struct Case
    {
        float gain;
        float expectedPeak;
    };
    for (const Case c : { Case { 4.0f, 1.0f }, Case { 0.05f, 0.05f } })
    {
        Channel samples (1024);
        for (int i = 0; i < 1024; ++i)
            samples[(size_t) i] = c.gain * (float) std::sin (2.0 * pi * i / 1024.0) + 0.25f; // with an offset
        const auto imported = tesk::importWaveBank (0, writeWav ("level.wav", { samples }), 1024);
        ASSERT_NE (imported.bank, nullptr) << imported.error;
        float peak = 0.0f, sum = 0.0f;
        for (float v : imported.bank->samples[0])
        {
            peak = std::max (peak, std::abs (v));
            sum += v;
        }
        EXPECT_NEAR (peak, c.expectedPeak, c.expectedPeak * 1e-5f) << c.gain;
        EXPECT_NEAR (sum / 1024.0f, 0.0f, 1e-6f) << c.gain; // the offset is gone
    }
}

TEST_F (WaveImport, LengthsThatAreNotOneToSixteenWholeFramesAreRefused)
{
    struct Case
    {
        int length, frameSize;
        int frames; // 0: refused
    };
    const Case cases[] {
        { 3000, 1024, 0 },      // a partial frame
        { 17 * 1024, 1024, 0 }, // one frame too many
        { 512, 1024, 0 },       // shorter than one frame
        { 64, 16, 0 },          // frames too short, whatever the file
        { 32, 0, 0 },
        { 1024, -1024, 0 },
        { 16384, 16384, 0 },    // frames too long
        { 8200, 8193, 0 },
        { 16 * 1024, 1024, 16 },
        { 16 * 32, 32, 16 },
        { 8192, 8192, 1 },
        { 1536, 512, 3 },
    };
    for (const auto& c : cases)
    {
        const auto file = writeWav ("length.wav", { Channel ((size_t) c.length, 0.0f) });
        const auto imported = tesk::importWaveBank (4, file, c.frameSize);
        if (c.frames == 0)
        {
            EXPECT_EQ (imported.error, wrongFrames) << c.length << " / " << c.frameSize;
            EXPECT_EQ (imported.bank, nullptr);
        }
        else
        {
            EXPECT_EQ (imported.error, juce::String()) << c.length << " / " << c.frameSize;
            ASSERT_NE (imported.bank, nullptr);
            EXPECT_EQ (imported.bank->frames, c.frames);
        }
    }
}

TEST_F (WaveImport, FilesNoReaderUnderstandsAreRefused)
{
    const auto wavBytes = writeWav ("real.wav", { zeroMeanFrames (1, 1024) });
    const auto renamed = folder.getChildFile ("real.dat");
    ASSERT_TRUE (wavBytes.copyFileTo (renamed));
    const auto emptyWav = folder.getChildFile ("empty.wav");
    ASSERT_TRUE (emptyWav.create().wasOk());

    const juce::File cases[] {
        writeText ("notes.wav", "These are not samples.\n"),
        writeText ("notes.txt", "Nor are these."),
        renamed,                                 // audio, but in no format registered for that name
        emptyWav,
        folder.getChildFile ("missing.wav"),
        folder,                                   // a folder, not a file
    };
    for (const auto& file : cases)
    {
        const auto imported = tesk::importWaveBank (0, file, 1024);
        EXPECT_EQ (imported.error, juce::String ("Cannot read audio file.")) << file.getFileName();
        EXPECT_EQ (imported.bank, nullptr);
    }
}

TEST_F (WaveImport, OscillatorsOutsideAToFAreRefusedBeforeTheFileIsRead)
{
    const auto good = writeWav ("good.wav", { zeroMeanFrames (2, 1024) });
    const auto notAudio = writeText ("bad.wav", "not audio");
    for (int slot : { -1, 6, 7, INT_MIN, INT_MAX })
        for (const auto& file : { good, notAudio, folder.getChildFile ("missing.wav") })
        {
            const auto imported = tesk::importWaveBank (slot, file, 1024);
            EXPECT_EQ (imported.error, juce::String ("Choose an oscillator from A to F.")) << slot;
            EXPECT_EQ (imported.bank, nullptr);
        }
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_NE (tesk::importWaveBank (slot, good, 1024).bank, nullptr) << slot;
}

TEST (WaveImportReader, AFailedReadIsReportedAndNothingIsMade)
{
    FailingReader reader (2048);
    const auto imported = tesk::importWaveBank (reader, 1024);
    EXPECT_EQ (imported.error, juce::String ("Audio read failed."));
    EXPECT_EQ (imported.bank, nullptr);

    // The length is judged before any read is tried.
    FailingReader partial (3000);
    EXPECT_EQ (tesk::importWaveBank (partial, 1024).error, wrongFrames);
}
