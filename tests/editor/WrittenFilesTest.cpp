// Every user preset and favourites file the product wrote still reads the same: fixed bytes kept from the
// writers, and what the writers write now, read back through the strict readers.

#include "StoreFixture.h"

#include "WrittenFiles.h"
#include "editor/FavoritesStore.h"
#include "editor/UserPresetStore.h"
#include "processor/Processor.h"

using namespace storetest;

namespace
{
/** The preset information with the identity properties taken off, to compare two sounds. */
std::unique_ptr<juce::XmlElement> soundWithoutIdentity (const juce::MemoryBlock& information)
{
    // Reads the binary XML container back into an element; a null result is passed on unchanged,
    // so the callers' null checks catch an unreadable block. The identity attributes are stripped
    // because a saved variation carries its own id, name, category and notes, and only the sound
    // should be compared.
    auto xml = tesk::readBinaryXml (information.getData(), (int) information.getSize());
    if (xml != nullptr)
        for (const auto* name : { "factoryIndex", "factoryRevision", "userPresetId", "userPresetName",
                                  "userPresetCategory", "userPresetNotes" })
            xml->removeAttribute (name);
    return xml;
}

juce::MemoryBlock presetInformationOf (TeskProcessor& p)
{
    juce::MemoryBlock information;
    p.getPresetInformation (information);
    return information;
}
} // namespace

TEST (WrittenFiles, APresetAndAFavouritesFileKeptFromTheWritersReadTheSame)
{
    Workspace w;
    const auto bytes = writtenfiles::userPresetFile();
    // The 9 extra bytes are the 8-byte header plus the single zero byte appended after the text. A
    // size mismatch means the fixture text lost or gained characters.
    ASSERT_EQ (bytes.getSize(), (size_t) writtenfiles::userPresetTextBytes + 9) << "the fixture is whole";
    writeFile (w.folder.getChildFile (writtenfiles::userPresetId + ".tesk"), bytes);

    UserPresetStore store (w.folder);
    ASSERT_EQ (store.getEntries().size(), 1u);
    const auto& entry = store.getEntries().front();
    EXPECT_EQ (entry.id, writtenfiles::userPresetId);
    EXPECT_EQ (entry.name, juce::String::fromUTF8 ("Caf\xc3\xa9 Bass"));
    EXPECT_EQ (entry.category, "Keys");
    // The file's escaped ampersand, quotes and newline entity must come back decoded into plain
    // characters.
    EXPECT_EQ (entry.notes, "Warm & \"round\".\nTwo lines.");
    juce::MemoryBlock read;
    ASSERT_TRUE (store.read (writtenfiles::userPresetId, read));
    // The store must hand back the file exactly as written: header, text and the trailing zero.
    EXPECT_EQ (read, bytes);

    TeskProcessor p;
    // A rejected load leaves the generation counter where it was, so only a change proves the
    // processor took the preset.
    const auto generation = p.presetGeneration.load();
    p.setPresetInformation (read.getData(), (int) read.getSize());
    ASSERT_NE (p.presetGeneration.load(), generation) << "the processor takes it";
    // The eighth PARAM in the file is aLevel, stored as 0.800000011920929, the double value of
    // 0.8f. That is why an exact float comparison holds.
    EXPECT_EQ (p.parameterValues[7]->load(), 0.8f) << "oscillator A's level, as the file says";
    EXPECT_EQ (p.parameters.state["userPresetName"].toString(), entry.name);

    const auto favourites = w.folder.getChildFile ("favorites.txt");
    // Subtracting 1 drops the literal's terminating zero, so the file ends right after the last
    // key with no line ending.
    ASSERT_TRUE (favourites.replaceWithData (writtenfiles::favouritesFile, sizeof (writtenfiles::favouritesFile) - 1));
    FavoritesStore stars (favourites);
    juce::StringArray expected { " Trailing space ", "", "Init sine", "Reese Bass", "user:0123456789abcdef0123456789abcdef" };
    // This key is set through fromUTF8 so its bytes are decoded as UTF-8 rather than taken as
    // single characters.
    expected.set (1, juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x99\xaa"));
    EXPECT_EQ (stars.getKeys(), expected);
    // Unstarring and restarring forces a rewrite. The keys are already in compare order (space, C,
    // I, R, u), so the rewrite can match the original byte for byte.
    ASSERT_TRUE (stars.set ("Reese Bass", false));
    ASSERT_TRUE (stars.set ("Reese Bass", true));
    juce::MemoryBlock rewritten;
    ASSERT_TRUE (favourites.loadFileAsData (rewritten));
    EXPECT_EQ (rewritten, juce::MemoryBlock (writtenfiles::favouritesFile, sizeof (writtenfiles::favouritesFile) - 1))
        << "written back byte for byte";
}

TEST (WrittenFiles, WhatTheWritersWriteNowReadsBackUnchanged)
{
    Workspace w;

    // Sounds of every kind the library makes, saved as variations and loaded into a fresh instance.
    UserPresetStore store (w.folder);
    for (const int factoryIndex : { 0, 5, 40, 200 })
    {
        TeskProcessor source;
        source.factory (factoryIndex);
        const auto information = presetInformationOf (source);
        UserPresetStore::Entry saved;
        // An empty returned string is taken as success.
        ASSERT_EQ (store.saveVariation (information, "Sound " + juce::String (factoryIndex), "Keys", "Notes", saved), "");
        // The store also lists the variations saved in earlier iterations, so the new entry is
        // found by its id.
        const auto listed = std::find_if (store.getEntries().begin(), store.getEntries().end(),
                                          [&] (const auto& e) { return e.id == saved.id; });
        ASSERT_NE (listed, store.getEntries().end()) << factoryIndex;
        EXPECT_EQ (listed->name, "Sound " + juce::String (factoryIndex));

        juce::MemoryBlock read;
        ASSERT_TRUE (store.read (saved.id, read)) << factoryIndex;
        TeskProcessor loaded;
        loaded.setPresetInformation (read.getData(), (int) read.getSize());
        const auto expected = soundWithoutIdentity (information);
        const auto got = soundWithoutIdentity (presetInformationOf (loaded));
        ASSERT_NE (expected, nullptr);
        ASSERT_NE (got, nullptr);
        // The false argument makes attribute order count as well.
        EXPECT_TRUE (got->isEquivalentTo (expected.get(), false)) << factoryIndex;
    }

    // Favourites of every kind of key.
    const auto file = w.folder.getChildFile ("favorites.txt");
    const juce::StringArray keys { "Init sine", juce::String::fromUTF8 ("\xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x8e\xb9"),
                                   "user:00000000000000000000000000c0ffee", " two  spaces ", "a\ttab" };
    FavoritesStore writer (file);
    for (const auto& key : keys)
        ASSERT_TRUE (writer.set (key, true)) << key;
    // A fresh reader must list the keys in compare order, whatever order they were starred in. For
    // these keys that gives " two  spaces ", "Init sine", "a\ttab", the user key, then the
    // non-ASCII key.
    auto sorted = keys;
    std::sort (sorted.begin(), sorted.end(), [] (const auto& a, const auto& b) { return a.compare (b) < 0; });
    EXPECT_EQ (FavoritesStore (file).getKeys(), sorted);
}
