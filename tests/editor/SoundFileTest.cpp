// Whole sound files: reading one of 1 to 2,097,152 bytes, and the verified write that either puts all the
// new bytes in place or leaves the target as it was, with no temporary file left over.

#include "StoreFixture.h"

#include <sys/stat.h>

#include "editor/UserPresetStore.h"

using namespace storetest;

namespace
{
// Fills a block where byte i is the low byte of i * 7 + i / 251. For example, i = 1 gives 7 and i
// = 251 gives 1758, whose low byte is 222. The i / 251 term keeps the pattern from repeating every
// 256 bytes, so a shifted or misplaced chunk does not compare equal.
juce::MemoryBlock pattern (size_t size)
{
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        block[i] = (char) (i * 7 + i / 251);
    return block;
}
} // namespace

TEST (SoundFile, ReadsOnlyAWholeFileOfOneTo2MiBBytes)
{
    Workspace w;
    const struct
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        // Zero marks a refused case; readSoundFile must then return false and leave the block
        // empty.
        size_t size; // 0: refused
    } cases[] {
        { "missing", [] (const juce::File&) {}, 0 },
        { "a folder", [] (const juce::File& f) { f.createDirectory(); }, 0 },
        { "0 bytes", [] (const juce::File& f) { f.create(); }, 0 },
        { "1 byte", [] (const juce::File& f) { writeFile (f, pattern (1)); }, 1 },
        { "2,097,152 bytes", [] (const juce::File& f) { writeFile (f, pattern (2097152)); }, 2097152 },
        { "2,097,153 bytes", [] (const juce::File& f) { writeFile (f, pattern (2097153)); }, 0 },
        // Opening a pipe for reading would wait for a writer that never comes.
        { "a named pipe", [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, 0 },
    };

    int n = 0;
    for (const auto& c : cases)
    {
        // Each case gets its own file name in the shared workspace, so the cases do not interfere.
        const auto file = w.folder.getChildFile ("sound" + juce::String (++n) + ".tesk");
        c.make (file);
        // The block starts with five stale bytes; the size checks below show it is replaced on
        // success and emptied on refusal.
        juce::MemoryBlock data ("stale", 5);
        // Exactly 2,097,152 bytes is accepted and one byte more is refused; empty files, folders,
        // missing files and pipes are refused.
        EXPECT_EQ (UserPresetStore::readSoundFile (file, data), c.size > 0) << c.what;
        EXPECT_EQ (data.getSize(), c.size) << c.what;
        if (c.size > 0)
        {
            EXPECT_EQ (data, pattern (c.size)) << c.what;
        }
    }
}

TEST (SoundFile, WriteVerifiedPutsEveryByteInPlaceAndLeavesNothingElse)
{
    Workspace w;
    const auto target = w.folder.getChildFile ("Pad.tesk");
    ASSERT_TRUE (UserPresetStore::writeVerified (target, pattern (100000)));
    juce::MemoryBlock back;
    ASSERT_TRUE (target.loadFileAsData (back));
    EXPECT_EQ (back, pattern (100000));

    // A 3-byte write over the 100,000-byte file must leave exactly 3 bytes, not the new bytes over
    // an old tail.
    ASSERT_TRUE (UserPresetStore::writeVerified (target, pattern (3))) << "an existing file is replaced whole";
    back.reset();
    ASSERT_TRUE (target.loadFileAsData (back));
    EXPECT_EQ (back, pattern (3));
    // The folder holds only the target afterwards, so no temporary file is left behind.
    EXPECT_EQ (namesIn (w.folder), juce::StringArray ("Pad.tesk"));
}

TEST (SoundFile, AFailedWriteLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    const struct
    {
        const char* what;
        const char* path;
        std::function<void (const juce::File&)> make;
        size_t dataSize;
    } cases[] {
        { "no data over an existing file", "Pad.tesk", [] (const juce::File& f) { writeFile (f, pattern (10)); }, 0 },
        { "no data, no file", "Pad.tesk", [] (const juce::File&) {}, 0 },
        // The framework's replace would take the empty folder away and put the file there.
        { "an empty folder", "Pad.tesk", [] (const juce::File& f) { f.createDirectory(); }, 10 },
        { "a folder with a file", "Pad.tesk",
          [] (const juce::File& f) { f.createDirectory(); writeFile (f.getChildFile ("inside.txt"), pattern (4)); }, 10 },
        { "a missing folder", "gone/Pad.tesk", [] (const juce::File&) {}, 10 },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh workspace, so leftovers from one case cannot mask another.
        Workspace w;
        const auto target = w.folder.getChildFile (c.path);
        c.make (target);
        const bool wasFile = target.existsAsFile(), wasFolder = target.isDirectory();
        const auto before = namesIn (w.folder);
        // A folder's contents are recorded before the write so the check below can show they were
        // not touched.
        const auto inside = wasFolder ? namesIn (target) : juce::StringArray();

        // Every case must fail: empty data is refused, a folder in the way is never replaced, and
        // a missing parent folder cannot be written into.
        EXPECT_FALSE (UserPresetStore::writeVerified (target, pattern (c.dataSize))) << c.what;
        EXPECT_EQ (target.existsAsFile(), wasFile) << c.what;
        EXPECT_EQ (target.isDirectory(), wasFolder) << c.what;
        if (wasFile)
        {
            // The existing file keeps the 10 bytes it was made with.
            EXPECT_EQ (target.getSize(), 10) << c.what;
        }
        if (wasFolder)
        {
            EXPECT_EQ (namesIn (target), inside) << c.what;
        }
        // The workspace listing is unchanged, so the failed write left no file of its own.
        EXPECT_EQ (namesIn (w.folder), before) << c.what << ": no temporary file";
    }
}
