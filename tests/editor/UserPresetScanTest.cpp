// Scanning the user preset folder: which files are listed, in what order, and when a rescan reports a
// change (the poll rebuilds the browser's user rows only then).

#include "StoreFixture.h"

#include "editor/UserPresetStore.h"
#include "processor/UserDataFolder.h"

using namespace storetest;

namespace
{
// A fixed identifier that most cases use for both the file name and the root's userPresetId.
const auto goodId = idFor (0xc0ffee);

/** A preset of exactly `size` bytes: the sound, then filler past the text its container counts (which the
    reader never looks at, so the sound stays one the processor takes). */
juce::MemoryBlock presetOfSize (size_t size)
{
    // The filler is zero-filled and goes after the counted text. size must be at least the
    // preset's own size, or the subtraction wraps around.
    auto bytes = presetBytes ({ goodId });
    const juce::MemoryBlock filler (size - bytes.getSize(), true);
    bytes.append (filler.getData(), filler.getSize());
    EXPECT_EQ (bytes.getSize(), size);
    return bytes;
}

// The text's raw bytes, with no terminating zero and no container.
juce::MemoryBlock textBytes (const char* text) { return { text, std::strlen (text) }; }

// Builds the container by hand from a fixed leading int, the text's length, the text, and a
// closing zero byte. This lets a case put XML text that presetBytes does not write, such as a
// DOCTYPE or deep nesting, into a file.
juce::MemoryBlock withText (const char* xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) std::strlen (xmlText));
    out.write (xmlText, std::strlen (xmlText));
    out.writeByte (0);
    return block;
}

// A depth of 40 gives 40 nested a elements inside the root. The scan must refuse this as deeper
// than a state can be.
juce::String deeplyNested (int depth)
{
    juce::String text ("<Vintrel userPresetId=\"" + goodId + "\" userPresetName=\"Deep\" userPresetCategory=\"Keys\">");
    for (int i = 0; i < depth; ++i)
        text << "<a>";
    for (int i = 0; i < depth; ++i)
        text << "</a>";
    return text + "</Vintrel>";
}
} // namespace

TEST (UserPresetScan, ListsOnlyWholeWellNamedPresetsWithinTheLimits)
{
    const auto l80 = juce::String::repeatedString ("n", 80), l40 = juce::String::repeatedString ("c", 40);
    const auto l4096 = juce::String::repeatedString ("z", 4096);
    // An identifier with upper-case characters, used both as the file name and inside the file.
    // The case expects it not to be listed, because identifiers must be lower case.
    const auto upper = goodId.toUpperCase().replace ("0", "A");
    const auto deep = deeplyNested (40);

    struct Case
    {
        const char* what;
        juce::String fileName;
        juce::MemoryBlock bytes;
        bool listed;
        // The case list shows the size limit is inclusive: 2,097,152 bytes is listed and one more
        // byte is not. A root spelled "VINTREL" is listed, but "Patch" is not.
        bool readOnly = false; // not listed, but a whole sound carrying its identifier: read takes it
    } cases[] {
        { "valid", goodId + ".tesk", presetBytes ({ goodId }), true },
        { "name is another identifier", idFor (7) + ".tesk", presetBytes ({ goodId }), false },
        { "copied under a plain name", "Bass.tesk", presetBytes ({ goodId }), false },
        { "a saver's hidden temporary file", "." + goodId + "_temp5a1b.tesk", presetBytes ({ goodId }), false },
        { "upper-case identifier", upper + ".tesk", presetBytes ({ upper }), false },
        { "31 digits", goodId.substring (1) + ".tesk", presetBytes ({ goodId.substring (1) }), false },
        { "33 digits", goodId + "0.tesk", presetBytes ({ goodId + "0" }), false },
        { "not a hexadecimal identifier", juce::String::repeatedString ("g", 32) + ".tesk",
          presetBytes ({ juce::String::repeatedString ("g", 32) }), false },
        { "another extension", goodId + ".xml", presetBytes ({ goodId }), false },
        { "0 bytes", goodId + ".tesk", {}, false },
        { "2,097,152 bytes", goodId + ".tesk", presetOfSize (2097152), true },
        { "2,097,153 bytes", goodId + ".tesk", presetOfSize (2097153), false },
        { "root is not the sound", goodId + ".tesk", presetBytes ({ goodId, "Bass", "Keys", "", "Patch" }), false },
        { "root in other case, as the state loader takes it", goodId + ".tesk",
          presetBytes ({ goodId, "Bass", "Keys", "", "VINTREL" }), true },
        { "plain text", goodId + ".tesk", textBytes ("Vintrel preset"), false },
        { "document type with an entity", goodId + ".tesk",
          withText (("<!DOCTYPE Vintrel [<!ENTITY n \"Bass\">]><Vintrel userPresetId=\"" + goodId
                     + "\" userPresetName=\"&n;\" userPresetCategory=\"Keys\"/>").toRawUTF8()), false },
        { "nested deeper than a state can be", goodId + ".tesk", withText (deep.toRawUTF8()), false },
        { "name empty", goodId + ".tesk", presetBytes ({ goodId, "" }), false, true },
        { "name only spaces", goodId + ".tesk", presetBytes ({ goodId, "   " }), false, true },
        { "name of 80", goodId + ".tesk", presetBytes ({ goodId, l80 }), true },
        { "name of 81", goodId + ".tesk", presetBytes ({ goodId, l80 + "n" }), false, true },
        { "category empty", goodId + ".tesk", presetBytes ({ goodId, "Bass", "" }), false, true },
        { "category of 40", goodId + ".tesk", presetBytes ({ goodId, "Bass", l40 }), true },
        { "category of 41", goodId + ".tesk", presetBytes ({ goodId, "Bass", l40 + "c" }), false, true },
        { "notes empty", goodId + ".tesk", presetBytes ({ goodId, "Bass", "Keys", "" }), true },
        { "notes of 4096", goodId + ".tesk", presetBytes ({ goodId, "Bass", "Keys", l4096 }), true },
        { "notes of 4097", goodId + ".tesk", presetBytes ({ goodId, "Bass", "Keys", l4096 + "z" }), false, true },
        { "name of 80 two-byte characters", goodId + ".tesk",
          presetBytes ({ goodId, juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 80) }), true },
    };

    // Each case gets its own Workspace holding a single file, so the listing is either that file
    // or nothing.
    for (const auto& c : cases)
    {
        Workspace w;
        writeFile (w.folder.getChildFile (c.fileName), c.bytes);
        UserPresetStore store (w.folder);
        ASSERT_EQ (store.getEntries().size(), c.listed ? 1u : 0u) << c.what;
        // Filled with stale bytes first, so a failed read must be seen clearing the block.
        juce::MemoryBlock data ("stale", 5);
        // Files whose texts break a limit are left out of the listing, yet read still returns them
        // by identifier.
        const bool readable = c.listed || c.readOnly;
        EXPECT_EQ (store.read (goodId, data), readable) << c.what;
        if (readable)
        {
            EXPECT_EQ (data, c.bytes) << c.what;
        }
        else
        {
            EXPECT_TRUE (data.isEmpty()) << c.what; // two empty blocks cannot be compared: null to memcmp
        }
        if (! c.listed)
            continue;
        // The entry records the identifier, the exact file, and the size of the bytes written.
        const auto& e = store.getEntries().front();
        EXPECT_EQ (e.id, goodId) << c.what;
        EXPECT_EQ (e.file, w.folder.getChildFile (c.fileName)) << c.what;
        EXPECT_EQ (e.size, (juce::int64) c.bytes.getSize()) << c.what;
    }
}

TEST (UserPresetScan, KeepsTheStoredTextsAndSkipsSubFolders)
{
    Workspace w;
    const auto id = idFor (1);
    // The texts carry spaces and a trailing space that must survive the scan unchanged; only
    // saving trims.
    writeFile (w.folder.getChildFile (id + ".tesk"), presetBytes ({ id, "  Glass Pad ", " Pads", "Line one\nLine two " }));
    w.folder.getChildFile ("Sub").createDirectory();
    // A preset inside a subfolder and a directory named like a preset are both ignored, so exactly
    // one entry is listed.
    writeFile (w.folder.getChildFile ("Sub").getChildFile (idFor (2) + ".tesk"), presetBytes ({ idFor (2) }));
    w.folder.getChildFile (idFor (3) + ".tesk").createDirectory();

    UserPresetStore store (w.folder);
    ASSERT_EQ (store.getEntries().size(), 1u);
    const auto& e = store.getEntries().front();
    EXPECT_EQ (e.name, "  Glass Pad ");
    EXPECT_EQ (e.category, " Pads");
    EXPECT_EQ (e.notes, "Line one\nLine two ");
    EXPECT_EQ (e.modified, w.folder.getChildFile (id + ".tesk").getLastModificationTime());
}

TEST (UserPresetScan, SortsByNameIgnoringCaseThenByIdentifier)
{
    Workspace w;
    const struct
    {
        int id;
        const char* name;
    } presets[] { { 9, "bass" }, { 3, "Zed" }, { 5, "Bass" }, { 7, "alpha" }, { 1, "BASS" }, { 2, "Bass 2" } };
    for (const auto& p : presets)
        writeFile (w.folder.getChildFile (idFor (p.id) + ".tesk"), presetBytes ({ idFor (p.id), p.name }));

    UserPresetStore store (w.folder);
    juce::StringArray order;
    for (const auto& e : store.getEntries())
        order.add (e.name + "/" + juce::String (e.id.getHexValue32()));
    EXPECT_EQ (order.joinIntoString (" "), "alpha/7 BASS/1 Bass/5 bass/9 Bass 2/2 Zed/3");
}

TEST (UserPresetScan, ReportsAChangeOnlyWhenTheListingChanges)
{
    Workspace w;
    UserPresetStore store (w.folder);
    EXPECT_TRUE (store.getEntries().empty());
    // reload returns true only when the listing differs from the one it had.
    EXPECT_FALSE (store.reload()) << "an empty folder, still empty";

    const auto a = w.folder.getChildFile (idFor (1) + ".tesk"), b = w.folder.getChildFile (idFor (2) + ".tesk");
    // Whole seconds: this file system keeps no finer modification times.
    const juce::Time t0 ((juce::Time::currentTimeMillis() / 1000 - 3600) * 1000);
    // t0 is one hour back, so the times set later stay in the past.
    writeFile (a, presetBytes ({ idFor (1), "Alpha" }));
    a.setLastModificationTime (t0);
    EXPECT_TRUE (store.reload()) << "a preset appeared";
    EXPECT_FALSE (store.reload()) << "nothing happened";

    a.setLastModificationTime (t0 + juce::RelativeTime::seconds (5));
    // The file's content is the same, but a new modification time alone makes the scan read it
    // again and report a change.
    EXPECT_TRUE (store.reload()) << "touched: read again and reported, though the content is the same";
    EXPECT_EQ (store.getEntries().front().modified, t0 + juce::RelativeTime::seconds (5));

    // Same size and time: the cache answers without reading, so the new content is not seen yet...
    writeFile (a, presetBytes ({ idFor (1), "Alphz" }));
    // "Alphz" is the same length as "Alpha", and the time is set back to the cached one, so size
    // and time both match the cache.
    a.setLastModificationTime (t0 + juce::RelativeTime::seconds (5));
    EXPECT_FALSE (store.reload());
    EXPECT_EQ (store.getEntries().front().name, "Alpha");
    // ...until the time moves.
    a.setLastModificationTime (t0 + juce::RelativeTime::seconds (9));
    EXPECT_TRUE (store.reload());
    EXPECT_EQ (store.getEntries().front().name, "Alphz");

    // A bad file is remembered as bad and never listed, however often it is touched.
    writeFile (b, presetBytes ({ idFor (3), "Wrong id" }));
    EXPECT_FALSE (store.reload());
    b.setLastModificationTime (t0 + juce::RelativeTime::seconds (20));
    EXPECT_FALSE (store.reload());
    writeFile (b, presetBytes ({ idFor (2), "Beta" }));
    // "Beta" and "Wrong id" encode to different sizes, which is enough to make the scan read the
    // file again.
    EXPECT_TRUE (store.reload()) << "mended: the size changed, so it was read again";
    EXPECT_EQ (store.getEntries().size(), 2u);

    ASSERT_TRUE (a.deleteFile());
    EXPECT_TRUE (store.reload()) << "a preset went";
    ASSERT_EQ (store.getEntries().size(), 1u);
    EXPECT_EQ (store.getEntries().front().name, "Beta");

    // Deleting the whole folder counts as a change that empties the listing.
    ASSERT_TRUE (w.folder.deleteRecursively());
    EXPECT_TRUE (store.reload()) << "the folder went";
    EXPECT_TRUE (store.getEntries().empty());
}

TEST (UserPresetScan, ReadsOnlyAPresetThatCarriesItsOwnIdentifier)
{
    Workspace w;
    const auto id = idFor (0xab), other = idFor (0xcd);
    writeFile (w.folder.getChildFile (id + ".tesk"), presetBytes ({ id }));
    writeFile (w.folder.getChildFile (other + ".tesk"), presetBytes ({ id }));
    // This file lies outside the preset folder, and the "../outside" case tries to reach it
    // through read.
    writeFile (w.folder.getParentDirectory().getChildFile ("outside.tesk"), presetBytes ({ id }));
    UserPresetStore store (w.folder);

    const struct
    {
        juce::String id;
        bool readable;
    } cases[] {
        { id, true },
        { other, false },                 // a file whose root names another preset
        { id.toUpperCase(), false },      // identifiers are lower case
        { idFor (0xef), false },          // no such file
        { "../outside", false },          // never a path
        { "", false },
    };
    for (const auto& c : cases)
    {
        // Each read starts from stale bytes, so a refusal must leave the block empty and a success
        // must fill it.
        juce::MemoryBlock data ("stale", 5);
        EXPECT_EQ (store.read (c.id, data), c.readable) << c.id;
        EXPECT_EQ (data.isEmpty(), ! c.readable) << c.id;
    }
    w.folder.getParentDirectory().getChildFile ("outside.tesk").deleteFile();
}

TEST (UserPresetScan, AnEmptyFolderArgumentSelectsTheUserDataFolderAndCreatesNothing)
{
    tesk::test::TemporaryHome home;
    // An empty File argument makes the store pick "User Presets" inside the user data folder,
    // which must lie under the temporary home.
    UserPresetStore store ({});
    EXPECT_EQ (store.getFolder(), tesk::vintrelUserDataFolder().getChildFile ("User Presets"));
    EXPECT_TRUE (store.getFolder().getFullPathName().startsWith (home.folder.getFullPathName()));
    // Building the store must not create the user data folder.
    EXPECT_FALSE (tesk::vintrelUserDataFolder().exists());
}
