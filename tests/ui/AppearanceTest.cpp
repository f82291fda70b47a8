/*
 * Tests the appearance pair (a theme and an accent) through its file and through the process-wide
 * state. The file tests use readAppearance and writeAppearance in scratch folders. readAppearance
 * returns the pair packed, with the theme in the low 32 bits and the accent in the high 32, and
 * unpack splits it. The state tests use setAppearance, which clamps the pair, updates themeId,
 * accentId, activePalette and appearanceKey, tells themeObservers, and writes the file only when
 * asked. The AppearanceTest fixture puts the pair back to (0, 0) and deletes the per-user file
 * afterwards, so no fixture test sees another's appearance.
 */
#include <gtest/gtest.h>

#include "UiEnvironment.h"
#include "ui/Appearance.h"
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <vector>

namespace
{
using tesk::test::userDataFolder;

// Splits the packed pair: 0x0000000500000002 gives (2, 5), the layout that
// PairPacksAccentInTheUpperHalf pins down.
std::pair<int, int> unpack (std::uint64_t pair)
{
    return { (int) (pair & 0xffffffffu), (int) (pair >> 32) };
}

juce::File scratchFolder()
{
    // Callers create the folder themselves when they need it.
    // WritesExactlyThreeBytesAndCreatesTheFolders never creates it, so writeAppearance has to make
    // it there.
    return tesk::test::uniqueTemporaryFolder ("vintrel-appearance");
}

// Restores the process's appearance after a test that changes it.
struct AppearanceTest : testing::Test
{
    void TearDown() override
    {
        // Resets without persisting, so the reset itself writes no file; the deletion then removes
        // any file the test did write.
        ui::setAppearance (0, 0, false);
        ui::appearanceFile().deleteFile();
    }
};
} // namespace

TEST (Appearance, FileContentsReadAsTheirPair)
{
    struct Case
    {
        const char* content;
        int theme, accent;
    };
    // Each token must be a single digit. Here themes run 0 to 7 and accents 0 to 5. A bad token or
    // an out-of-range value resets both halves rather than keeping the good one: "3 6" gives (0,
    // 0), not (3, 0). A lone digit is the theme, with accent 0.
    const std::vector<Case> cases {
        { "3", 3, 0 },
        { "3 4", 3, 4 },
        { "3\r\n4", 3, 4 },
        { " \t3 4\r\n\t ", 3, 4 },
        { "7 5", 7, 5 },
        { "0 5", 0, 5 },
        { "6\t2", 6, 2 },
        { "", 0, 0 },
        { "   \r\n", 0, 0 },
        { "8 1", 0, 0 },   // theme out of range resets both
        { "3 6", 0, 0 },   // accent out of range resets both
        { "12 1", 0, 0 },  // two-digit token
        { "-1 2", 0, 0 },  // sign is not a digit
        { "3 1 0", 0, 0 }, // three tokens
        { "a 1", 0, 0 },
        { "3 x", 0, 0 },
        { "\"3\" 1", 0, 0 },
        { "3,4", 0, 0 },
        { "\xef\xbb\xbf" "3 4", 3, 4 }, // the framework's text loading drops a UTF-8 byte-order mark
    };

    const auto folder = scratchFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("ui-theme.txt");
    for (const auto& c : cases)
    {
        // Writes the exact bytes with no terminator, so each read sees only this case's content;
        // the empty case leaves a zero-length file.
        ASSERT_TRUE (file.replaceWithData (c.content, std::strlen (c.content)));
        EXPECT_EQ (unpack (ui::readAppearance (file)), std::make_pair (c.theme, c.accent)) << "file: " << c.content;
    }
    // A missing file and a folder both give the default without failing.
    EXPECT_EQ (unpack (ui::readAppearance (folder.getChildFile ("missing.txt"))), std::make_pair (0, 0));
    EXPECT_EQ (unpack (ui::readAppearance (folder)), std::make_pair (0, 0)) << "a folder is not readable text";
    folder.deleteRecursively();
}

TEST (Appearance, PairPacksAccentInTheUpperHalf)
{
    const auto folder = scratchFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("ui-theme.txt");
    ASSERT_TRUE (file.replaceWithText ("2 5"));
    // Accent 5 goes in the high half and theme 2 in the low: 0x0000000500000002.
    EXPECT_EQ (ui::readAppearance (file), (std::uint64_t (5) << 32) | 2u);
    folder.deleteRecursively();
}

TEST (Appearance, WritesExactlyThreeBytesAndCreatesTheFolders)
{
    struct Case
    {
        int theme, accent;
        const char* bytes;
    };
    // Writing clamps each field on its own (9 to 7, -3 to 0, -4 to 0, 11 to 5), whereas reading
    // resets both fields when either is out of range.
    const std::vector<Case> cases { { 6, 2, "6 2" }, { 0, 0, "0 0" }, { 9, -3, "7 0" }, { -4, 11, "0 5" } };

    const auto folder = scratchFolder();
    // Neither the scratch folder nor "deeper" exists yet, so a write that succeeds shows that the
    // missing folders are created.
    const auto file = folder.getChildFile ("deeper").getChildFile ("ui-theme.txt");
    for (const auto& c : cases)
    {
        ASSERT_TRUE (ui::writeAppearance (c.theme, c.accent, file));
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (bytes.toString(), juce::String (c.bytes));
        // Exactly three bytes: no newline or byte-order mark follows the digits.
        EXPECT_EQ (bytes.getSize(), 3u);
    }
    folder.deleteRecursively();
}

TEST (Appearance, UnwritableFolderGivesFalseAndKeepsWhatIsThere)
{
    // A plain file where the folder should be: no folder can be made there, whoever runs the test.
    const auto folder = scratchFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto blocker = folder.getChildFile ("Vintrel");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    // The blocker is a plain file, so its child path cannot become a folder. The write must return
    // false and leave the blocker's text untouched.
    EXPECT_FALSE (ui::writeAppearance (6, 2, blocker.getChildFile ("ui-theme.txt")));
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
    folder.deleteRecursively();
}

TEST_F (AppearanceTest, ChangeClampsNotifiesAndPersistsOnlyWhenAsked)
{
    // Clears any file left from before, so the exists check below sees only what this test writes.
    ui::appearanceFile().deleteFile();

    ui::setAppearance (9, -3, false);
    EXPECT_EQ (ui::themeId, 7);
    EXPECT_EQ (ui::accentId, 0);
    EXPECT_EQ (ui::activePalette.background, ui::paletteFor (7, 0).background);
    EXPECT_EQ (ui::activePalette.accent1, ui::paletteFor (7, 0).accent1);
    // appearanceKey is accent * 8 + theme: (7, 0) gives 7, and (6, 2) below gives 22.
    EXPECT_EQ (ui::appearanceKey(), 7);
    EXPECT_FALSE (ui::appearanceFile().exists()) << "nothing is written without persist";

    ui::setAppearance (6, 2, true);
    EXPECT_EQ (ui::appearanceKey(), 2 * 8 + 6);

    // The file sits in the per-user data folder under HOME.
    const auto expected = juce::File (juce::String (std::getenv ("HOME")))
                              .getChildFile (".config/Application Support/Teskworks/Vintrel/ui-theme.txt");
    EXPECT_EQ (ui::appearanceFile(), expected);
    EXPECT_EQ (expected.loadFileAsString(), "6 2");
}

TEST_F (AppearanceTest, FailedWriteKeepsTheNewAppearance)
{
    const auto folder = userDataFolder();
    folder.deleteRecursively();
    ASSERT_TRUE (folder.getParentDirectory().createDirectory());
    // With a plain file in place of the user data folder, the persisting write below cannot
    // succeed, yet the new pair must still be applied in memory.
    ASSERT_TRUE (folder.replaceWithText ("blocks the folder"));

    ui::setAppearance (4, 3, true);
    EXPECT_EQ (ui::themeId, 4);
    EXPECT_EQ (ui::accentId, 3);
    EXPECT_EQ (ui::activePalette.panel, ui::paletteFor (4, 3).panel);

    // Removes the blocker so that later tests can create the real folder.
    folder.deleteFile();
}

TEST_F (AppearanceTest, ObserversRunInOrderAndARemovedOneIsNotCalled)
{
    struct Observer : ui::ThemeObserver
    {
        std::vector<int>* log = nullptr;
        int id = 0;
        std::function<void()> action;
        int keySeen = -1;
        void appearanceChanged() override
        {
            log->push_back (id);
            keySeen = ui::appearanceKey();
            if (action)
                action();
        }
    };

    std::vector<int> log;
    Observer first, second, third, late;
    first.log = second.log = third.log = late.log = &log;
    first.id = 1;
    second.id = 2;
    third.id = 3;
    late.id = 4;
    // Runs during the first notification. Removing second, which has not been called yet, keeps it
    // out of this change. An observer added now waits for the next change.
    first.action = [&]
    {
        ui::themeObservers.remove (&second);
        ui::themeObservers.add (&late); // waits for the next change
    };

    ui::themeObservers.add (&first);
    ui::themeObservers.add (&second);
    ui::themeObservers.add (&third);
    ui::setAppearance (3, 1, false);
    ui::themeObservers.remove (&first);
    ui::themeObservers.remove (&third);
    ui::themeObservers.remove (&late);

    // Only 1 and 3 ran: second was removed mid-notification, and late joined after the
    // notification had started.
    EXPECT_EQ (log, (std::vector<int> { 1, 3 }));
    EXPECT_EQ (first.keySeen, 1 * 8 + 3) << "observers see the new globals";
    // All four stack observers have left the list: first and third here, second through first's
    // action, late after the change. So no pointer to them outlives the test.
    EXPECT_TRUE (ui::themeObservers.isEmpty());
}

TEST (Appearance, StartupReadsTheFileOnceAndNotifies)
{
    // The values come from the test environment's startup run: (3, 4) read from the file, the same
    // pair after a second initialisation, and one observer call in all.
    const auto& startup = tesk::test::startupAppearance();
    EXPECT_EQ (startup.theme, 3);
    EXPECT_EQ (startup.accent, 4);
    EXPECT_EQ (startup.themeAfterRepeat, 3) << "a second initialisation must not read the file again";
    EXPECT_EQ (startup.accentAfterRepeat, 4);
    EXPECT_EQ (startup.observerCalls, 1);
}
