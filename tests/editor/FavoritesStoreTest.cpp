// The favourites file: reading a hand-edited file, the exact bytes written, stars kept across instances,
// and a lock held by another process.

#include "StoreFixture.h"

#include "editor/FavoritesStore.h"
#include "processor/UserDataFolder.h"

using namespace storetest;

namespace
{
// Copies exactly s.size() bytes rather than stopping at the first zero, so the embedded zero byte
// in the "a zero byte drops its line" case reaches the file.
juce::MemoryBlock bytes (const std::string& s) { return { s.data(), s.size() }; }

// Reads the file back as raw bytes, so CR LF line ends, a byte-order mark or invalid UTF-8 compare
// exactly against the expected string.
std::string contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// Builds the cross-process lock name from a 64-bit hash of the full path, so two stores on one
// path contend for the same lock. The lock test only blocks set() if this matches the name the
// store itself locks under.
juce::String favoritesLockName (const juce::File& file)
{
    return "VintrelFavorites-" + juce::String (file.getFullPathName().hashCode64());
}

// Starts with 'u', so in plain character order it sorts after "1", "B", "_" and "b" (0x31 < 0x42 <
// 0x5F < 0x62 < 0x75), as the ordering case expects.
const std::string userKey = "user:0123456789abcdef0123456789abcdef";
} // namespace

TEST (FavoritesStore, ReadsAHandEditedFileIntoUniqueSortedKeys)
{
    const struct
    {
        const char* what;
        std::string file;
        juce::StringArray keys;
    } cases[] {
        { "empty", "", {} },
        { "one key, blank and repeated lines", "Init sine\r\n\r\nInit sine\r\n   \r\n\t\r\n", { "Init sine" } },
        { "byte-order mark", "\xef\xbb\xbf" "b\r\na", { "a", "b" } },
        { "line feeds, returns and both", "c\nb\ra\r\n\n\rd", { "a", "b", "c", "d" } },
        { "a final line end", "a\r\n", { "a" } },
        { "case counts", "Init sine\ninit sine", { "Init sine", "init sine" } },
        { "a trailing space is another key", "Bass \nBass\n Bass", { " Bass", "Bass", "Bass " } },
        { "plain character order", "b\nB\n_\n1\n" + userKey, { "1", "B", "_", "b", juce::String (userKey) } },
        { "keys that match nothing stay", "No such sound", { "No such sound" } },
        { "UTF-8 names", "Caf\xc3\xa9 Bells\n\xe2\x99\xaa", { juce::String::fromUTF8 ("Caf\xc3\xa9 Bells"),
                                                               juce::String::fromUTF8 ("\xe2\x99\xaa") } },
        { "lines that are not UTF-8 are dropped, the rest kept",
          "good\n\xff\xfe" "bad\nCaf\xe9\nover\xc0\x80long\nsur\xed\xa0\x80rogate\ncut\xe2\x99\nbig\xf4\x90\x80\x80\nalso",
          { "also", "good" } },
        { "a zero byte drops its line", std::string ("ze\0ro\nkept", 10), { "kept" } },
    };

    // A fresh Workspace per case keeps one case's file from being read by the next.
    for (const auto& c : cases)
    {
        Workspace w;
        const auto file = w.folder.getChildFile ("favorites.txt");
        writeFile (file, bytes (c.file));
        FavoritesStore store (file);
        EXPECT_EQ (store.getKeys(), c.keys) << c.what;
        // reload() reports true only when the keys differ from those held, so straight after
        // construction it must find nothing new.
        EXPECT_FALSE (store.reload()) << c.what << ": nothing changed";
        EXPECT_EQ (contentOf (file), c.file) << c.what << ": reading never writes";
    }
}

TEST (FavoritesStore, WritesSortedKeysWithCrLfBetweenAndNothingElse)
{
    Workspace w;
    const auto file = w.folder.getChildFile ("Vintrel").getChildFile ("favorites.txt");
    FavoritesStore store (file);
    EXPECT_TRUE (store.getKeys().isEmpty());
    // The "Vintrel" parent folder is absent too; the store makes both the folder and the file only
    // on the first successful set().
    EXPECT_FALSE (file.exists()) << "nothing is made before the first star";

    const struct
    {
        std::string key;
        bool favourite;
        std::string file;
    } steps[] {
        { "b", true, "b" },
        { "a", true, "a\r\nb" },
        { "a", true, "a\r\nb" },             // starring twice keeps one
        { userKey, true, "a\r\nb\r\n" + userKey },
        { "A", false, "a\r\nb\r\n" + userKey }, // unstarring is exact too
        { "a", false, "b\r\n" + userKey },
        { userKey, false, "b" },
        { "b", false, "" },                  // the last star leaves an empty file
        { "\xc3\xa9t\xc3\xa9", true, "\xc3\xa9t\xc3\xa9" },
    };
    // Each step checks the exact bytes: keys are joined by CR LF with no final line end. After
    // starring "b" then "a", the file is "a\r\nb".
    for (const auto& s : steps)
    {
        ASSERT_TRUE (store.set (juce::String::fromUTF8 (s.key.c_str()), s.favourite)) << s.key;
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (contentOf (file), s.file) << s.key;
        // A second store built on the same file must parse what was written into the same sorted
        // list.
        FavoritesStore fresh (file);
        EXPECT_EQ (fresh.getKeys(), store.getKeys()) << s.key << ": the file reads back as the list";
    }
    // The parent folder holds only the favourites file afterwards, so whatever the store writes
    // first has been renamed into place or removed.
    EXPECT_EQ (namesIn (file.getParentDirectory()), juce::StringArray ("favorites.txt")) << "no temporary file";

    // These keys could not survive a reload, since reading drops blank lines and splits on both \n
    // and \r. set() refuses them and leaves the file holding the last written key.
    for (const auto* unwritable : { "", "  ", "two\nlines", "two\rlines" })
    {
        EXPECT_FALSE (store.set (unwritable, true)) << "a key that could not be read back";
        EXPECT_EQ (contentOf (file), "\xc3\xa9t\xc3\xa9");
    }
}

TEST (FavoritesStore, TwoInstancesOnOneFileKeepBothStars)
{
    Workspace w;
    const auto file = w.folder.getChildFile ("favorites.txt");
    writeFile (file, bytes ("Init sine"));
    FavoritesStore first (file), second (file);

    ASSERT_TRUE (first.set ("Reese", true));
    // set() re-reads the file before writing, so "Glass" is merged with the "Reese" star from the
    // first instance even though second never reloaded.
    ASSERT_TRUE (second.set ("Glass", true)) << "second had not read the file since";
    EXPECT_EQ (contentOf (file), "Glass\r\nInit sine\r\nReese");
    EXPECT_EQ (second.getKeys(), juce::StringArray ({ "Glass", "Init sine", "Reese" }));

    EXPECT_TRUE (first.reload()) << "the poll sees the other star";
    EXPECT_EQ (first.getKeys(), second.getKeys());
    EXPECT_FALSE (first.reload());

    writeFile (file, bytes ("Reese\n"));
    EXPECT_TRUE (first.reload()) << "a hand edit";
    EXPECT_EQ (first.getKeys(), juce::StringArray ("Reese"));
    ASSERT_TRUE (file.deleteFile());
    // A deleted file reads as an empty list, and that counts as a change from {"Reese"}.
    EXPECT_TRUE (first.reload()) << "a missing file: no favourites";
    EXPECT_TRUE (first.getKeys().isEmpty());
}

TEST (FavoritesStore, ALockHeldElsewhereMakesSetFailAndChangesNothing)
{
    Workspace w;
    const auto file = w.folder.getChildFile ("favorites.txt");
    writeFile (file, bytes ("Init sine"));
    FavoritesStore store (file);

    // Holds the store's lock from another process for the whole of the first set().
    LockHeldElsewhere other (favoritesLockName (file));
    ASSERT_TRUE (other.holding());
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (store.set ("Reese", true));
    // set() keeps trying for about a second before giving up, and a failed attempt changes neither
    // the file nor the keys in memory.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 900.0) << "waited its second";
    EXPECT_EQ (contentOf (file), "Init sine");
    EXPECT_EQ (store.getKeys(), juce::StringArray ("Init sine"));

    other.release();
    EXPECT_TRUE (store.set ("Reese", true));
    EXPECT_EQ (contentOf (file), "Init sine\r\nReese");
}

TEST (FavoritesStore, NeverReplacesAFileItCannotRead)
{
    // A folder where the file should be reads as no favourites; replacing it (the framework's replace
    // would take an empty folder away) would lose whatever the user keeps there.
    Workspace w;
    const auto file = w.folder.getChildFile ("favorites.txt");
    ASSERT_TRUE (file.createDirectory());
    FavoritesStore store (file);
    EXPECT_TRUE (store.getKeys().isEmpty());
    EXPECT_FALSE (store.set ("Reese", true));
    EXPECT_TRUE (file.isDirectory());
    EXPECT_TRUE (store.getKeys().isEmpty());

    // The parent path "file" is a regular file, so the store's folder cannot be created under it.
    const auto blocked = w.folder.getChildFile ("file").getChildFile ("favorites.txt");
    writeFile (w.folder.getChildFile ("file"), bytes ("x"));
    FavoritesStore nowhere (blocked);
    EXPECT_FALSE (nowhere.set ("Reese", true)) << "its folder cannot be made";
    EXPECT_TRUE (nowhere.getKeys().isEmpty());
}

TEST (FavoritesStore, AnEmptyFileArgumentSelectsTheUserDataFolderAndCreatesNothing)
{
    // Redirects the home folder, so the user data folder resolves under the temporary one and
    // nothing real is touched.
    tesk::test::TemporaryHome home;
    // An empty File selects favorites.txt in the user data folder, and constructing the store
    // creates none of that folder.
    FavoritesStore store ({});
    EXPECT_EQ (store.getFile(), tesk::vintrelUserDataFolder().getChildFile ("favorites.txt"));
    EXPECT_TRUE (store.getFile().getFullPathName().startsWith (home.folder.getFullPathName()));
    EXPECT_FALSE (tesk::vintrelUserDataFolder().exists());
}
