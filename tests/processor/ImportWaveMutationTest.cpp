#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ImportWatchdog.h"
#include "WaveFileBytes.h"
#include "processor/WaveImport.h"
#include "support/TemporaryFolder.h"

using namespace wavebytes;

namespace
{
/** Good files of every layout the import reads, some with metadata for the mutations to damage. */
std::vector<Bytes> seedFiles()
{
    std::vector<float> ramp (128);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / 64.0f - 1.0f;
    Bytes cue;
    put (cue, 2, 4, false);
    cue.resize (4 + 2 * 24, 0);
    Bytes info;
    putId (info, "INFO");
    append (info, chunkBytes ({ "INAM", { 'w', 'a', 'v', 'e', 0 } }, false));
    Bytes ds64;
    const auto data = saw16 (64, false);
    put (ds64, 4 + (8 + 28) + (8 + 16) + (8 + data.size()), 8, false);
    put (ds64, data.size(), 8, false);
    put (ds64, 64, 8, false);
    put (ds64, 0, 4, false);
    Bytes bytes24;
    for (int i = 0; i < 64 * 2; ++i)
        put (bytes24, (uint64_t) (i * 40000), 3, false);

    return {
        goodWav(),
        goodAiff(),
        riff ({ { "fmt ", fmtBody (3, 1, 44100, 32) }, { "LIST", info }, { "data", floats (ramp) }, { "cue ", cue } }),
        riff ({ { "fmt ", fmtBody (1, 2, 96000, 24) }, { "data", bytes24 } }),
        riff ({ { "fmt ", fmtBody (1, 1, 22050, 8) }, { "data", Bytes (64, 0x90) } }),
        container ("RF64", "WAVE", { { "ds64", ds64 }, { "fmt ", fmtBody (1, 1, 48000, 16) }, { "data", data, 0xffffffffu } }, false, 0xffffffffu),
        form ({ { "COMM", commBody (2, 64, 16, 48000.0) }, { "SSND", ssndBody (saw16 (64, true, 2)) } }),
        form ({ { "COMM", commBody (1, 128, 32, 44100.0, "fl32") }, { "SSND", ssndBody (Bytes (512, 0x3e)) } }, "AIFC"),
        form ({ { "COMM", commBody (1, 64, 16, 44100.0, "sowt") }, { "SSND", ssndBody (saw16 (64, false)) } }, "AIFC"),
    };
}

/** Values a rewritten header field takes: the edges of every width and counts near the framework's limits. */
constexpr uint32_t fieldValues[] { 0, 1, 2, 7, 12, 31, 32, 64, 65, 1441, 8196, 0x7fff, 0xffff, 0x10000,
                                   0x7fffffff, 0x80000000u, 0xfffffffeu, 0xffffffffu };

struct Mutator
{
    std::mt19937 random;

    size_t below (size_t n) { return std::uniform_int_distribution<size_t> (0, n - 1) (random); }

    /** Damages the bytes one to three times; says what it did, for a failure message. */
    std::string mutate (Bytes& b)
    {
        std::string what;
        const int times = 1 + (int) below (3);
        for (int t = 0; t < times && ! b.empty(); ++t)
        {
            switch (below (3))
            {
                case 0:
                {
                    const size_t at = below (b.size());
                    b[at] ^= (uint8_t) (1u << below (8));
                    what += " flip@" + std::to_string (at);
                    break;
                }
                case 1:
                {
                    b.resize (below (b.size()));
                    what += " cut@" + std::to_string (b.size());
                    break;
                }
                default:
                {
                    // Header fields sit in the first 64 bytes; rewrite one of 2 or 4 bytes in either order.
                    const size_t width = below (2) == 0 ? 2 : 4;
                    const size_t at = below (std::min<size_t> (b.size(), 64));
                    const uint32_t value = below (4) == 0 ? (uint32_t) random() : fieldValues[below (std::size (fieldValues))];
                    const bool bigEndian = below (2) == 0;
                    for (size_t i = 0; i < width && at + i < b.size(); ++i)
                        b[at + i] = (uint8_t) (value >> (8 * (bigEndian ? width - 1 - i : i)));
                    what += " field@" + std::to_string (at) + "=" + std::to_string (value);
                    break;
                }
            }
        }
        return what;
    }
};

bool finiteBank (const tesk::Bank& bank)
{
    if (bank.frames < 1 || bank.frames > tesk::Bank::maxFrames)
        return false;
    for (const auto& frame : bank.samples)
        for (float v : frame)
            if (! std::isfinite (v))
                return false;
    for (const auto& frame : bank.mips)
        for (const auto& level : frame)
            for (float v : level)
                if (! std::isfinite (v))
                    return false;
    return true;
}
} // namespace

// Thousands of damaged copies of good files (seeded, so a failure names a case that can be replayed): none
// may crash, trip a sanitizer or hang, and every bank made must be finite.
TEST (ImportWaveMutation, DamagedFilesNeverCrashHangOrMakeANonFiniteBank)
{
    const auto folder = tesk::test::uniqueTemporaryFolder ("vintrel-mutations");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto seeds = seedFiles();
    Mutator mutator { std::mt19937 (20261215) };
    int imported = 0;

    for (int round = 0; round < 2500; ++round)
    {
        auto bytes = seeds[(size_t) round % seeds.size()];
        const auto name = "mutation" + extensionFor (bytes);
        const auto what = mutator.mutate (bytes);
        const auto file = writeFile (folder.getChildFile (name), bytes);
        const int frameSize = mutator.below (2) == 0 ? 32 : 64;

        const auto result = importwatchdog::runWithin (importwatchdog::generousTime,
                                                       [file, frameSize] { return tesk::importWaveBank (0, file, frameSize); });
        ASSERT_TRUE (result.has_value()) << "round " << round << what << ": the import never returned";
        if (result->bank != nullptr)
        {
            ++imported;
            ASSERT_TRUE (finiteBank (*result->bank)) << "round " << round << what;
        }
        else
        {
            ASSERT_TRUE (result->error.isNotEmpty()) << "round " << round << what;
        }
    }
    folder.deleteRecursively();
    // Damage that leaves a file readable must still be read: the pass is not all refusals.
    EXPECT_GT (imported, 250);
}
