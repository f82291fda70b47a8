#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ImportSentences.h"
#include "ImportWatchdog.h"
#include "WaveFileBytes.h"
#include "processor/Processor.h"
#include "support/TemporaryFolder.h"

using namespace wavebytes;

namespace
{
const juce::String cannotRead ("Cannot read audio file.");
using importsentences::wrongFrames;
constexpr int goodFrameSize = 32; // the good files hold two frames of 32 samples

/** A processor holding one note of its default sound (oscillator A plays bank 0, the slot imported into). */
std::shared_ptr<TeskProcessor> playingProcessor (int note = 60)
{
    auto p = std::make_shared<TeskProcessor>();
    p->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    p->processBlock (buffer, midi);
    return p;
}

juce::AudioBuffer<float> nextBlock (TeskProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer none;
    p.processBlock (buffer, none);
    return buffer;
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < 2; ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * 256) != 0)
            return false;
    return true;
}

struct ImportWaveMalformed : testing::Test
{
    void SetUp() override
    {
        folder = tesk::test::uniqueTemporaryFolder ("vintrel-malformed");
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }
    void TearDown() override { folder.deleteRecursively(); }

    /** The processor's import of these bytes into oscillator A, on a worker; nothing when it never returns. */
    std::optional<juce::String> import (std::shared_ptr<TeskProcessor> p, const Bytes& bytes, const juce::String& name,
                                        int frameLength = goodFrameSize)
    {
        const auto file = writeFile (folder.getChildFile (name + extensionFor (bytes)), bytes);
        return importwatchdog::runWithin (importwatchdog::generousTime,
                                          [p, file, frameLength] { return p->importWave (0, file, frameLength); });
    }

    juce::File folder;
};

struct MalformedFileCase
{
    const char* name;
    Bytes bytes;
    juce::String expected;
};

Bytes withSize (Bytes b, size_t size)
{
    b.resize (size);
    return b;
}

Bytes ds64Body (uint64_t riffSize, uint64_t dataSize)
{
    Bytes b;
    put (b, riffSize, 8, false);
    put (b, dataSize, 8, false);
    put (b, 64, 8, false); // sample count
    put (b, 0, 4, false);  // no table
    return b;
}

std::vector<MalformedFileCase> malformedFiles()
{
    const Chunk fmt { "fmt ", fmtBody (1, 1, 48000, 16) };
    const Chunk data { "data", saw16 (64, false) };
    const Chunk comm { "COMM", commBody (1, 64, 16, 44100.0) };
    const Chunk ssnd { "SSND", ssndBody (saw16 (64, true)) };
    Bytes cueOfABillion;
    put (cueOfABillion, 1000000000u, 4, false);
    cueOfABillion.resize (4 + 24 * 6, 0x11);

    const auto good = goodWav();
    Bytes riffPastItsEnd = riff ({ fmt, data }, (uint32_t) (good.size() - 8 + 4));
    putId (riffPastItsEnd, "LIST"); // the container ends four bytes into a chunk header

    std::vector<MalformedFileCase> cases {
        // The framework divides by a frame of 0 bytes when the samples are read.
        { "AIFF of 4 bits with a frame count and no sound chunk", form ({ { "COMM", commBody (1, 64, 4, 44100.0) } }), cannotRead },
        // The framework's read loop takes no frames per pass when one frame outgrows its 5,760-byte buffer.
        { "WAV of 1,441 channels of 32 bits", riff ({ { "fmt ", fmtBody (1, 1441, 48000, 32) }, { "data", Bytes (1441 * 4 * 64) } }), cannotRead },
        { "WAV of 8,196 channels of 8 bits", riff ({ { "fmt ", fmtBody (1, 8196, 48000, 8) }, { "data", Bytes (8196 * 64) } }), cannotRead },
        { "AIFF of 1,441 channels of 32 bits", form ({ { "COMM", commBody (1441, 64, 32, 44100.0) }, { "SSND", ssndBody (Bytes (1441 * 4 * 64)) } }), cannotRead },
        { "WAV of 65 channels", riff ({ { "fmt ", fmtBody (1, 65, 48000, 16) }, { "data", Bytes (65 * 2 * 64) } }), cannotRead },
        // The framework allocates what the cue chunk claims and reads a billion cue points into its metadata.
        { "WAV whose cue chunk claims 2^31-1 bytes", riff ({ fmt, { "cue ", cueOfABillion, 0x7fffffffu }, data }), cannotRead },
        { "WAV of 0 channels", riff ({ { "fmt ", fmtBody (1, 0, 48000, 16) }, data }), cannotRead },
        { "AIFF of 0 channels", form ({ { "COMM", commBody (0, 64, 16, 44100.0) }, ssnd }), cannotRead },
        { "WAV at 0 Hz", riff ({ { "fmt ", fmtBody (1, 1, 0, 16) }, data }), cannotRead },
        { "WAV at a rate negative as the framework reads it", riff ({ { "fmt ", fmtBody (1, 1, 0x80000000u, 16) }, data }), cannotRead },
        { "AIFF at 0 Hz", form ({ { "COMM", commBody (1, 64, 16, 0.0) }, ssnd }), cannotRead },
        { "AIFF at 1e300 Hz", form ({ { "COMM", commBody (1, 64, 16, 1e300) }, ssnd }), cannotRead },
        // The framework has no converter for 12 bits: it writes no samples and reports success.
        { "WAV of 12 bits", riff ({ { "fmt ", fmtBody (1, 1, 48000, 12) }, { "data", Bytes (64, 0x40) } }), cannotRead },
        { "WAV of 64-bit floats", riff ({ { "fmt ", fmtBody (3, 1, 48000, 64) }, { "data", Bytes (512) } }), cannotRead },
        { "WAV whose data chunk runs past the file", riff ({ fmt, { "data", saw16 (64, false), 128 + 1000 } }), cannotRead },
        { "WAV cut inside its data", withSize (good, good.size() - 20), cannotRead },
        { "WAV whose container claims more than the file", riff ({ fmt, data }, (uint32_t) (good.size() - 8 + 100)), cannotRead },
        { "WAV whose container ends inside a chunk header", riffPastItsEnd, cannotRead },
        { "WAV whose format chunk swallows the data chunk", riff ({ { "fmt ", fmtBody (1, 1, 48000, 16), 16 + 8 + 128 }, data }), cannotRead },
        { "WAV whose format chunk lies inside another chunk", riff ({ { "LIST", Bytes (4, 'x'), 4 + 8 + 16 }, fmt, data }), cannotRead },
        { "WAV with a second format chunk after the data", riff ({ fmt, data, { "fmt ", fmtBody (1, 2, 48000, 16) } }), cannotRead },
        { "WAV with two data chunks", riff ({ fmt, data, data }), cannotRead },
        { "WAV without a data chunk", riff ({ fmt }), cannotRead },
        { "WAV whose format chunk is cut short", riff ({ { "fmt ", withSize (fmtBody (1, 1, 48000, 16), 12) }, data }), cannotRead },
        { "WAV of the extensible format without its extension", riff ({ { "fmt ", fmtBody (0xfffe, 1, 48000, 16) }, data }), cannotRead },
        { "AIFC of an unknown compression", form ({ { "COMM", commBody (1, 64, 16, 44100.0, "ima4") }, ssnd }, "AIFC"), cannotRead },
        { "AIFF with two format chunks", form ({ comm, ssnd, comm }), cannotRead },
        { "AIFF whose form claims more than the file", form ({ comm, ssnd }, "AIFF", 4000), cannotRead },
        { "RF64 without its ds64 chunk", container ("RF64", "WAVE", { fmt, data }, false, 0xffffffffu), cannotRead },
        { "RF64 whose ds64 gives data past the file", container ("RF64", "WAVE", { { "ds64", ds64Body (200, 1ull << 40) }, fmt, { "data", saw16 (64, false), 0xffffffffu } }, false, 0xffffffffu), cannotRead },
        { "RIFF that holds no WAVE", container ("RIFF", "AVI ", { fmt, data }, false), cannotRead },
        { "FORM that holds no AIFF", container ("FORM", "8SVX", { comm, ssnd }, true), cannotRead },
        { "WAV whose length is not whole frames", riff ({ fmt, { "data", saw16 (60, false) } }), wrongFrames },
    };
    // Below 8 bits a frame is 0 bytes: with the sound chunk first the frame count survives to the read.
    for (uint16_t bits : { 0, 1, 7 })
        cases.push_back ({ "AIFF below 8 bits, sound chunk first", form ({ ssnd, { "COMM", commBody (1, 64, bits, 44100.0) } }), cannotRead });
    return cases;
}
} // namespace

// Each file is refused with its sentence, in time, and the oscillator, the generation and the sound of a
// held note stay exactly as they were: the processor plays on in step with an untouched twin.
TEST_F (ImportWaveMalformed, EveryDamagedFileIsRefusedAndChangesNothing)
{
    auto subject = playingProcessor();
    auto twin = playingProcessor();
    const auto bank = subject->currentBank (0);
    const auto generation = subject->stateGeneration.load();

    for (const auto& c : malformedFiles())
    {
        const auto result = import (subject, c.bytes, "damaged");
        ASSERT_TRUE (result.has_value()) << c.name << ": the import never returned";
        EXPECT_EQ (*result, c.expected) << c.name;
        EXPECT_EQ (subject->currentBank (0), bank) << c.name;
        EXPECT_EQ (subject->stateGeneration.load(), generation) << c.name;

        const auto heard = nextBlock (*subject), expected = nextBlock (*twin);
        ASSERT_GT (expected.getMagnitude (0, 256), 0.01f) << "the note must sound for the comparison to mean anything";
        EXPECT_TRUE (sameSamples (heard, expected)) << c.name;
    }

    // The files above differ from these in the fields named: these import. Some writers leave out the pad
    // byte after an odd-length last chunk (and count the container without it); that much is tolerated.
    const Chunk oddNote { "note", Bytes (3, 'n') };
    const auto odd = riff ({ { "fmt ", fmtBody (1, 1, 48000, 16) }, { "data", saw16 (64, false) }, oddNote });
    const auto withoutPad = withSize (riff ({ { "fmt ", fmtBody (1, 1, 48000, 16) }, { "data", saw16 (64, false) }, oddNote },
                                            (uint32_t) (odd.size() - 9)),
                                      odd.size() - 1);
    for (const auto& good : { goodWav(), goodAiff(), withoutPad })
    {
        const auto result = import (subject, good, "good");
        ASSERT_TRUE (result.has_value());
        EXPECT_EQ (*result, juce::String());
    }
    EXPECT_NE (subject->currentBank (0), bank);
}

// The framework reads every metadata chunk it knows into memory, sized by what the file claims; the import
// needs none of them. A cue chunk of 170,000 points, 20,000 labels each read to the end of the file, and a
// chunk it does not know change nothing.
TEST_F (ImportWaveMalformed, MetadataIsNeverReadIntoMemory)
{
    Bytes cues;
    const uint32_t count = 170000;
    put (cues, count, 4, false);
    for (uint32_t i = 0; i < count; ++i)
        for (int field = 0; field < 6; ++field)
            put (cues, i, 4, false);
    Bytes labels;
    putId (labels, "adtl");
    for (int i = 0; i < 20000; ++i)
    {
        // Too short even for its identifier: the framework then reads the rest of the file as its text.
        putId (labels, "labl");
        put (labels, 0, 4, false);
    }

    const auto plain = goodWav();
    const auto rich = riff ({ { "LIST", labels }, { "fmt ", fmtBody (1, 1, 48000, 16) }, { "cue ", cues },
                              { "data", saw16 (64, false) }, { "odd!", Bytes (3, 1) } });
    auto p = std::make_shared<TeskProcessor>();
    for (const auto* bytes : { &plain, &rich })
    {
        const auto result = import (p, *bytes, "metadata");
        ASSERT_TRUE (result.has_value()) << "the import never returned";
        EXPECT_EQ (*result, juce::String());
    }
    const auto richBank = p->currentBank (0);
    ASSERT_EQ (import (p, plain, "plain"), juce::String());
    EXPECT_EQ (std::memcmp (richBank->samples, p->currentBank (0)->samples, sizeof (richBank->samples)), 0);
}

// Finite samples near the float limit used to make every band-limited copy NaN, and the output guards then
// silenced the whole instrument: the import must leave it sounding.
TEST_F (ImportWaveMalformed, HugeFloatSamplesNeverSilenceTheInstrument)
{
    std::vector<float> samples (1024);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i % 64 < 60 ? 1.0f : -1.0f) * 3.4e38f; // far from zero mean: removing it overflows
    const auto file = riff ({ { "fmt ", fmtBody (3, 1, 48000, 32) }, { "data", floats (samples) } });

    auto p = std::make_shared<TeskProcessor>();
    p->prepareToPlay (48000.0, 256);
    const auto result = import (p, file, "huge", 1024);
    ASSERT_TRUE (result.has_value());
    ASSERT_EQ (*result, juce::String()) << "a file of finite samples is accepted";
    for (const auto& level : p->currentBank (0)->mips[0])
        for (float v : level)
            ASSERT_TRUE (std::isfinite (v));

    juce::MidiBuffer chord;
    for (int note : { 48, 55, 60 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    juce::AudioBuffer<float> buffer (2, 256);
    float peak = 0.0f;
    for (int block = 0; block < 8; ++block)
    {
        p->processBlock (buffer, chord);
        chord.clear();
        peak = std::max (peak, buffer.getMagnitude (0, 256));
    }
    EXPECT_GT (peak, 0.01f);
}
