// Whatever the user picks in the import dialog, the import answers at once: a named pipe there would wait
// for a writer and a link to /dev/zero would be read without end, for every format the dialog offers.

#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "processor/WaveImport.h"
#include "support/OutsideFiles.h"
#include "support/TemporaryFolder.h"

TEST (ImportWaveOddFile, EveryOddityIsRefusedAtOnceAndChangesNothing)
{
    const auto folder = tesk::test::uniqueTemporaryFolder ("vintrel-odd-import");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    auto p = std::make_unique<TeskProcessor>();
    const auto bank = p->currentBank (0);
    const auto generation = p->stateGeneration.load();

    int n = 0;
    for (const char* extension : { ".wav", ".aiff", ".flac", ".ogg" })
        for (const auto& c : tesk::test::everyOddity)
        {
            const auto file = folder.getChildFile ("odd" + juce::String (++n) + extension);
            tesk::test::makeOddity (c.oddity, file, (juce::int64) tesk::largestSoundFile);
            const tesk::test::FolderPicture before (folder);
            juce::String message;
            const auto seconds = tesk::test::secondsFor ([&] { message = p->importWave (0, file, 256); });

            const auto context = juce::String (c.what) + " " + extension;
            EXPECT_LT (seconds, 1.0) << context;
            EXPECT_EQ (message, "Cannot read audio file.") << context;
            EXPECT_EQ (p->currentBank (0), bank) << context;
            EXPECT_EQ (p->stateGeneration.load(), generation) << context;
            const tesk::test::FolderPicture after (folder);
            EXPECT_TRUE (after == before) << context << ": " << after.differenceFrom (before);
        }
    folder.deleteRecursively();
}
