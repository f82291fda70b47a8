// The editor's outside files met as a careless or hostile user can leave them: a named pipe, a link to
// /dev/zero, a folder, a file past its reader's limit or an empty one in place of the favourites file, of a
// user preset, or chosen as a patch. Each answers at once with the product's own words, and the sound, the
// list and every file on disk stay as they were.

#include "BrowserFixture.h"

#include "processor/StateContent.h"
#include "support/OutsideFiles.h"

namespace
{
using tesk::test::FolderPicture;
using tesk::test::Oddity;

struct OddFiles : browsertest::BrowserFixture
{
    /** Building the window alone takes about a second in the sanitizer tree on a busy machine, and varies by
        as much, which says nothing of the files it reads: the window is timed by what an odd file adds to a
        reopen over none, with room for that noise (a reader that blocked on a pipe or read /dev/zero to its
        end would never come back), and the reader itself is timed to the second on its own. */
    double secondsToReopen()
    {
        return tesk::test::secondsFor ([&] { reopen(); });
    }
    static constexpr double reopenNoiseSeconds = 5.0;
};
} // namespace

TEST_F (OddFiles, APatchFileThatIsNoSmallRegularFileIsRefusedAtOnce)
{
    editor->loadFactory (12);
    const auto before = presetInformation();
    const auto shownTitle = title();
    int n = 0;
    for (const auto& c : tesk::test::everyOddity)
    {
        const auto file = space.folder.getChildFile ("odd" + juce::String (++n) + ".tesk");
        tesk::test::makeOddity (c.oddity, file, tesk::maxStateBytes);
        const FolderPicture files (space.folder);
        const auto generation = processor->presetGeneration.load();

        EXPECT_LT (tesk::test::secondsFor ([&] { editor->patchFileChosen (false, file, {}); }), 1.0) << c.what;
        EXPECT_EQ (status(), "Could not read patch file (missing, unreadable, or over 2 MiB).") << c.what;
        EXPECT_EQ (processor->presetGeneration.load(), generation) << c.what;
        EXPECT_EQ (presetInformation(), before) << c.what;
        EXPECT_EQ (title(), shownTitle) << c.what;
        const FolderPicture after (space.folder);
        EXPECT_TRUE (after == files) << c.what << ": " << after.differenceFrom (files);
    }
}

TEST_F (OddFiles, AUserPresetThatIsNoSmallRegularFileIsNotListedAndTheScanAnswersAtOnce)
{
    savePreset ("Kept");
    int n = 0;
    for (const auto& c : tesk::test::everyOddity)
    {
        const auto id = storetest::idFor (0x0dd + ++n);
        const auto clean = secondsToReopen();
        tesk::test::makeOddity (c.oddity, presetFolder.getChildFile (id + ".tesk"), tesk::maxStateBytes);
        const FolderPicture files (space.folder);

        EXPECT_LT (secondsToReopen() - clean, reopenNoiseSeconds) << c.what;
        EXPECT_NE (rowNamed ("Kept"), -1) << c.what << ": an odd neighbour hides no preset";
        std::unique_ptr<UserPresetStore> scanned;
        EXPECT_LT (tesk::test::secondsFor ([&] { scanned = std::make_unique<UserPresetStore> (presetFolder); }), 1.0) << c.what;
        auto& store = *scanned;
        EXPECT_EQ (store.getEntries().size(), 1u) << c.what;
        juce::MemoryBlock data;
        EXPECT_FALSE (store.read (id, data)) << c.what;
        const FolderPicture after (space.folder);
        EXPECT_TRUE (after == files) << c.what << ": " << after.differenceFrom (files);
    }
}

TEST_F (OddFiles, AFavouritesFileThatIsNoSmallRegularFileGivesNoStarsAndIsNeverReplaced)
{
    for (const auto& c : tesk::test::everyOddity)
    {
        const auto clean = secondsToReopen();
        tesk::test::makeOddity (c.oddity, favouritesFile, (juce::int64) FavoritesStore::largestFile);
        const FolderPicture files (space.folder);

        EXPECT_LT (secondsToReopen() - clean, reopenNoiseSeconds) << c.what;
        std::unique_ptr<FavoritesStore> read;
        EXPECT_LT (tesk::test::secondsFor ([&] { read = std::make_unique<FavoritesStore> (favouritesFile); }), 1.0) << c.what;
        EXPECT_TRUE (read->getKeys().isEmpty()) << c.what;
        const FolderPicture unread (space.folder);
        EXPECT_TRUE (unread == files) << c.what << ": " << unread.differenceFrom (files);

        // A star written over what is there would lose whatever the user keeps there; an empty file is a
        // file of no favourites, and takes the star.
        const bool takesAStar = c.oddity == Oddity::empty;
        EXPECT_LT (tesk::test::secondsFor ([&] { editor->toggleFavourite ("Init sine", false); }), 1.0) << c.what;
        EXPECT_EQ (FavoritesStore (favouritesFile).getKeys().contains ("Init sine"), takesAStar) << c.what;
        if (! takesAStar)
        {
            EXPECT_EQ (status(), "Could not save favorites. Check folder access.") << c.what;
            const FolderPicture after (space.folder);
            EXPECT_TRUE (after == files) << c.what << ": " << after.differenceFrom (files);
        }
        ASSERT_TRUE (favouritesFile.isDirectory() ? favouritesFile.deleteRecursively() : favouritesFile.deleteFile());
    }
}
