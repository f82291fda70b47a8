// Saving a variation: what the new file holds, the refusals and their messages, unique names, the lock
// shared with other instances, and a saved preset loading back into a processor.

#include "StoreFixture.h"

#include "editor/UserPresetStore.h"
#include "processor/Processor.h"

using namespace storetest;

namespace
{
// Three floats stored as a base-64 attribute on the sound; the saved file must carry exactly the
// same encoding, so sample data passes through a save unchanged.
const float shape[] { 0.25f, -0.5f, 1.0f };

/** A sound as the editor hands it over, still carrying what a preset leaves out: instance settings, a MIDI
    assignment, and the identity of the factory sound it came from. */
juce::XmlElement soundXml()
{
    auto root = smallestSound();
    // uiScale, maxPolyphony and pitchBendRange are instance settings that the saved file must
    // drop. factoryIndex must come back as -1 while factoryRevision stays as it is.
    root.setAttribute ("uiScale", 150);
    root.setAttribute ("maxPolyphony", 4);
    root.setAttribute ("pitchBendRange", 12);
    root.setAttribute ("factoryIndex", 70);
    root.setAttribute ("factoryRevision", 3);
    root.setAttribute ("base64:shape0", tesk::encodeBase64 (shape, sizeof (shape)));
    // A value of 0.75 differs from whatever smallestSound sets, so the test can check that the
    // first PARAM in the saved file kept the caller's value.
    root.getChildByAttribute ("id", "aScan")->setAttribute ("value", 0.75);
    // A MIDI assignment child that a preset leaves out; the saved XML must have no MidiMapping
    // element.
    auto* midi = root.createNewChildElement ("MidiMapping");
    midi->setAttribute ("parameter", "aScan");
    midi->setAttribute ("cc", 1);
    midi->setAttribute ("channel", 1);
    return root;
}

// Builds new bytes on each call, so every case and every save gets its own block.
juce::MemoryBlock sound() { return bytesOf (soundXml()); }

// Goes through UserPresetStore::readSoundFile rather than reading the raw file, so whatever
// wrapping the store writes is removed before the binary XML is parsed. It returns an empty
// pointer when the store refuses the file.
std::unique_ptr<juce::XmlElement> readBack (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! UserPresetStore::readSoundFile (file, data))
        return {};
    return tesk::readBinaryXml (data.getData(), (int) data.getSize());
}

// The name hashes the folder's full path with hashCode64. LockHeldElsewhere must take the same
// name as the store, or the busy test would never see the lock held.
juce::String userPresetsLockName (const juce::File& folder)
{
    return "VintrelUserPresets-" + juce::String (folder.getFullPathName().hashCode64());
}
} // namespace

TEST (UserPresetSave, WritesANewPresetWithItsIdentityAndWithoutTheInstanceSettings)
{
    Workspace w;
    const auto folder = w.folder.getChildFile ("User Presets");
    UserPresetStore store (folder);
    UserPresetStore::Entry saved;
    // The name is trimmed at both ends, and an empty category becomes "Unsorted". The notes lose
    // their leading spaces and trailing line feed but keep the inner one. An empty returned string
    // means the save succeeded.
    ASSERT_EQ (store.saveVariation (sound(), "  Glass Pad ", "", "  Soft attack.\nSlow release.\n", saved), "");

    // The new identifier is 32 lower-case hexadecimal characters, the same form the scan accepts
    // in file names.
    EXPECT_EQ (saved.id.length(), 32);
    EXPECT_TRUE (saved.id.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (saved.name, "Glass Pad");
    EXPECT_EQ (saved.category, "Unsorted");
    EXPECT_EQ (saved.notes, "Soft attack.\nSlow release.");
    EXPECT_EQ (saved.file, folder.getChildFile (saved.id + ".tesk"));
    // The folder did not exist before the save, so saveVariation creates it. Exactly one file is
    // left, named after the identifier.
    EXPECT_EQ (namesIn (folder), juce::StringArray (saved.id + ".tesk")) << "the folder was made; no temporary file stays";

    // The new entry shows up in getEntries without a reload, with the size and time of the file on
    // disk.
    ASSERT_EQ (store.getEntries().size(), 1u) << "listed at once";
    const auto& listed = store.getEntries().front();
    EXPECT_EQ (listed.id, saved.id);
    EXPECT_EQ (listed.size, saved.file.getSize());
    EXPECT_EQ (saved.size, listed.size);
    EXPECT_EQ (saved.modified, listed.modified);

    const auto xml = readBack (saved.file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Vintrel");
    // -1 marks the sound as no longer a factory sound, while factoryRevision keeps its 3.
    EXPECT_EQ (xml->getStringAttribute ("factoryIndex"), "-1");
    EXPECT_EQ (xml->getStringAttribute ("factoryRevision"), "3") << "other identity properties stay";
    EXPECT_EQ (xml->getStringAttribute ("userPresetId"), saved.id);
    EXPECT_EQ (xml->getStringAttribute ("userPresetName"), "Glass Pad");
    EXPECT_EQ (xml->getStringAttribute ("userPresetCategory"), "Unsorted");
    EXPECT_EQ (xml->getStringAttribute ("userPresetNotes"), "Soft attack.\nSlow release.");
    for (const auto* gone : { "uiScale", "maxPolyphony", "pitchBendRange" })
        EXPECT_FALSE (xml->hasAttribute (gone)) << gone;
    EXPECT_EQ (xml->getChildByName ("MidiMapping"), nullptr);
    ASSERT_NE (xml->getChildByName ("PARAM"), nullptr);
    EXPECT_EQ (xml->getChildByName ("PARAM")->getDoubleAttribute ("value"), 0.75);
    EXPECT_EQ (xml->getStringAttribute ("base64:shape0"), tesk::encodeBase64 (shape, sizeof (shape)));

    // store.read by identifier must return byte for byte what the file holds.
    juce::MemoryBlock data, file;
    ASSERT_TRUE (store.read (saved.id, data));
    ASSERT_TRUE (saved.file.loadFileAsData (file));
    EXPECT_EQ (data, file);

    UserPresetStore::Entry second;
    // Saving "Glass Pad" again finds the first entry and numbers the new one "(2)". It gets a new
    // identifier and a new file, and the first file stays.
    ASSERT_EQ (store.saveVariation (sound(), "Glass Pad", "Pads", "", second), "");
    EXPECT_NE (second.id, saved.id);
    EXPECT_EQ (second.name, "Glass Pad (2)") << "a variation never replaces a sound";
    EXPECT_EQ (store.getEntries().size(), 2u);
    EXPECT_TRUE (saved.file.existsAsFile());
}

TEST (UserPresetSave, RefusesBadTextsAndDataWithTheirMessagesAndWritesNothing)
{
    // These are the limits the messages name: a name of 1 to 80 characters, a category of up to
    // 40, and notes of up to 4096, each counted after trimming.
    const auto s80 = juce::String::repeatedString ("n", 80), s40 = juce::String::repeatedString ("c", 40);
    const auto s4096 = juce::String::repeatedString ("z", 4096);
    // A 2,097,152-character attribute on top of the sound makes the encoded block larger than the
    // 2,097,152-byte limit in the "over 2,097,152 bytes" case.
    juce::MemoryBlock tooLarge;
    {
        auto xml = soundXml();
        xml.setAttribute ("pad", juce::String::repeatedString ("x", 2097152));
        tooLarge = bytesOf (xml);
    }
    auto otherRoot = soundXml();
    otherRoot.setTagName ("Patch");
    // The count before the dot claims far more bytes than the four base-64 characters after it can
    // hold, so the data must be refused.
    auto hugeCount = soundXml();
    hugeCount.setAttribute ("base64:shape0", "2000000000.AAAA");
    // An attribute that is only the "base64:" prefix with no name after it; the data must be
    // refused.
    auto unnamed = soundXml();
    unnamed.setAttribute ("base64:", "3.AAAA");

    const juce::String nameMessage = "Enter a name of 1-80 characters.";
    const juce::String categoryMessage = "Category must be at most 40 characters.";
    const juce::String notesMessage = "Notes must be at most 4096 characters.";
    const juce::String dataMessage = "Invalid sound data.";

    struct Case
    {
        const char* what;
        juce::String name, category, notes;
        juce::MemoryBlock state;
        // The case's data is swapped per case; the last three cases pass an empty block, so their
        // messages prove the texts are checked before the data, in the order name, category,
        // notes.
        juce::String message; // empty: saved
    } cases[] {
        { "plain", "Bass", "Keys", "", sound(), "" },
        { "empty name", "", "Keys", "", sound(), nameMessage },
        { "name of spaces", "  \t ", "Keys", "", sound(), nameMessage },
        { "name of 80 once trimmed", " " + s80 + " ", "Keys", "", sound(), "" },
        { "name of 81", s80 + "n", "Keys", "", sound(), nameMessage },
        { "line feed in the name", "Bass\nLine", "Keys", "", sound(), nameMessage },
        { "carriage return in the name", "Bass\rLine", "Keys", "", sound(), nameMessage },
        { "tab in the name", "Bass\tLine", "Keys", "", sound(), nameMessage },
        { "category of 40", "Bass", s40, "", sound(), "" },
        { "category of 41", "Bass", s40 + "c", "", sound(), categoryMessage },
        { "tab in the category", "Bass", "Deep\tBass", "", sound(), categoryMessage },
        { "notes of 4096 once trimmed", "Bass", "Keys", "\n" + s4096 + "  ", sound(), "" },
        { "notes of 4097", "Bass", "Keys", s4096 + "z", sound(), notesMessage },
        { "line ends and tabs in notes", "Bass", "Keys", "a\tb\r\nc", sound(), "" },
        { "no data", "Bass", "Keys", "", {}, dataMessage },
        { "not binary XML", "Bass", "Keys", "", juce::MemoryBlock ("Vintrel", 7), dataMessage },
        { "root is not the sound", "Bass", "Keys", "", bytesOf (otherRoot), dataMessage },
        { "over 2,097,152 bytes", "Bass", "Keys", "", tooLarge, dataMessage },
        { "a base-64 count no text carries", "Bass", "Keys", "", bytesOf (hugeCount), dataMessage },
        { "a base-64 attribute without a name", "Bass", "Keys", "", bytesOf (unnamed), dataMessage },
        { "the name is checked first", "", s40 + "c", s4096 + "z", {}, nameMessage },
        { "then the category", "Bass", s40 + "c", s4096 + "z", {}, categoryMessage },
        { "then the notes", "Bass", "Keys", s4096 + "z", {}, notesMessage },
    };

    // Each case gets a new Workspace, so a file saved by one case cannot make a later one fail or
    // number its name.
    for (const auto& c : cases)
    {
        Workspace w;
        const auto folder = w.folder.getChildFile ("User Presets");
        UserPresetStore store (folder);
        UserPresetStore::Entry saved;
        // Setting the name first proves that a refused save leaves the caller's Entry untouched.
        saved.name = "untouched";
        EXPECT_EQ (store.saveVariation (c.state, c.name, c.category, c.notes, saved), c.message) << c.what;
        if (c.message.isEmpty())
        {
            EXPECT_EQ (namesIn (folder).size(), 1) << c.what;
            EXPECT_EQ (store.getEntries().size(), 1u) << c.what;
            continue;
        }
        // A refusal must not even create the folder.
        EXPECT_FALSE (folder.exists()) << c.what;
        EXPECT_EQ (saved.name, "untouched") << c.what;
    }
}

TEST (UserPresetSave, NumbersANameThatIsTakenIgnoringCase)
{
    const auto n80 = juce::String::repeatedString ("n", 80);
    // Worked numbers: 76 characters plus " (2)" is 80. With a two-digit number, 75 plus " (10)" is
    // also 80. So a taken name of 80 is shortened just enough for its suffix to fit the limit.
    const auto n76 = n80.substring (0, 76), n75 = n80.substring (0, 75);
    // "Pad" plus "pad (2)" to "pad (9)" fill the numbers up to 9 in mixed case, so "PAD" must
    // become "PAD (10)". Case is ignored when matching, but the caller's spelling is kept.
    juce::StringArray nines { "Pad" };
    for (int k = 2; k <= 9; ++k)
        nines.add ("pad (" + juce::String (k) + ")");

    // "Bass (2)" alone does not take "Bass". A name is numbered only when that exact name,
    // ignoring case, is already in use. "  bass " is trimmed before it is compared.
    const struct
    {
        juce::StringArray existing;
        juce::String name, expected;
    } cases[] {
        { {}, "Bass", "Bass" },
        { { "bass", "Bass (2)" }, "Bass", "Bass (3)" },
        { { "Bass (2)" }, "Bass", "Bass" },
        { { "BASS" }, "  bass ", "bass (2)" },
        { { n80 }, n80, n76 + " (2)" },
        { { n80, n76 + " (2)" }, n80, n76 + " (3)" },
        { nines, "PAD", "PAD (10)" },
        { [&] { auto a = nines; a.set (0, n80); for (int k = 1; k < a.size(); ++k) a.set (k, n76 + " (" + juce::String (k + 1) + ")"); return a; }(),
          n80, n75 + " (10)" },
    };

    for (const auto& c : cases)
    {
        Workspace w;
        // The presets are written before the store is built, so its first scan lists them all, as
        // the next assertion checks.
        for (int i = 0; i < c.existing.size(); ++i)
            writeFile (w.folder.getChildFile (idFor (i + 1) + ".tesk"), presetBytes ({ idFor (i + 1), c.existing[i] }));
        UserPresetStore store (w.folder);
        ASSERT_EQ ((int) store.getEntries().size(), c.existing.size());

        UserPresetStore::Entry saved;
        ASSERT_EQ (store.saveVariation (sound(), c.name, "Keys", "", saved), "") << c.name;
        EXPECT_EQ (saved.name, c.expected) << c.name;
        EXPECT_LE (saved.name.length(), 80);
        EXPECT_EQ ((int) store.getEntries().size(), c.existing.size() + 1);
    }
}

TEST (UserPresetSave, CountsPresetsAnotherInstanceSavedMeanwhile)
{
    Workspace w;
    // Both stores are built on the empty folder. theirs saves first, and mine has not rescanned
    // since.
    UserPresetStore mine (w.folder), theirs (w.folder);
    UserPresetStore::Entry a, b;
    ASSERT_EQ (theirs.saveVariation (sound(), "Lead", "Keys", "", a), "");
    // mine still numbers its name "(2)" and then lists both, so saveVariation must read the folder
    // again rather than trust its old listing.
    ASSERT_EQ (mine.saveVariation (sound(), "Lead", "Keys", "", b), "") << "mine had not scanned since";
    EXPECT_EQ (b.name, "Lead (2)");
    EXPECT_EQ (mine.getEntries().size(), 2u);
}

TEST (UserPresetSave, WaitsASecondForTheLockHeldElsewhereThenReportsTheLibraryBusy)
{
    Workspace w;
    const auto folder = w.folder.getChildFile ("User Presets");
    UserPresetStore store (folder);

    // The lock is held under the store's name for this folder, so saveVariation cannot take it.
    LockHeldElsewhere other (userPresetsLockName (folder));
    ASSERT_TRUE (other.holding());
    UserPresetStore::Entry saved;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (store.saveVariation (sound(), "Bass", "Keys", "", saved), "The library is busy. Please try again.");
    // The call must have waited close to a second before giving up; the bound is a little under
    // 1000 ms.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 900.0);
    EXPECT_FALSE (folder.exists()) << "nothing written";
    // A busy refusal leaves the Entry without an identifier and writes nothing.
    EXPECT_TRUE (saved.id.isEmpty());

    other.release();
    // Once the lock is given back, the same store saves normally.
    EXPECT_EQ (store.saveVariation (sound(), "Bass", "Keys", "", saved), "") << "the lock was given back";
    EXPECT_EQ (store.getEntries().size(), 1u);
}

TEST (UserPresetSave, ReportsAFolderThatCannotBeMade)
{
    Workspace w;
    const auto blocker = w.folder.getChildFile ("not a folder");
    // A one-byte file stands where the folder should be. Neither that path nor a path beneath it
    // can become a folder.
    writeFile (blocker, juce::MemoryBlock ("x", 1));
    for (const auto& folder : { blocker, blocker.getChildFile ("User Presets") })
    {
        UserPresetStore store (folder);
        UserPresetStore::Entry saved;
        EXPECT_EQ (store.saveVariation (sound(), "Bass", "Keys", "", saved), "Cannot create the user preset folder.")
            << folder.getFullPathName();
        EXPECT_TRUE (blocker.existsAsFile());
        // The failed attempt must leave the blocking file in place, still one byte long.
        EXPECT_EQ (blocker.getSize(), 1);
    }
}

TEST (UserPresetSave, ASavedPresetLoadsBackIntoAProcessorWithItsIdentity)
{
    Workspace w;
    TeskProcessor source;
    auto* drive = source.parameters.getParameter ("aScan");
    ASSERT_NE (drive, nullptr);
    // 0.3 is a normalised value, compared later through getValue with a small tolerance.
    drive->setValueNotifyingHost (0.3f);
    juce::MemoryBlock information;
    source.getPresetInformation (information);

    UserPresetStore store (w.folder);
    UserPresetStore::Entry saved;
    ASSERT_EQ (store.saveVariation (information, "Scanned", "Leads", "Mine.", saved), "");
    juce::MemoryBlock data;
    ASSERT_TRUE (store.read (saved.id, data));

    TeskProcessor target;
    // The generation counter changes only when setPresetInformation accepts the data, so comparing
    // it shows whether the preset was taken.
    const auto generation = target.presetGeneration.load();
    target.setPresetInformation (data.getData(), (int) data.getSize());
    EXPECT_NE (target.presetGeneration.load(), generation) << "the processor took the preset";
    EXPECT_NEAR (target.parameters.getParameter ("aScan")->getValue(), 0.3f, 1e-6f);
    EXPECT_EQ (target.parameters.state.getProperty ("userPresetId").toString(), saved.id);
    EXPECT_EQ (target.parameters.state.getProperty ("userPresetName").toString(), "Scanned");
    // The loaded state carries the saved identity, and its factoryIndex is -1.
    EXPECT_EQ ((int) target.parameters.state.getProperty ("factoryIndex"), -1);
}

TEST (UserPresetSave, WriteMetadataSetsTheIdentityOnTheCallersTree)
{
    juce::ValueTree tree ("Vintrel");
    tree.setProperty ("factoryIndex", 12, nullptr);
    tree.setProperty ("factoryRevision", 2, nullptr);
    // ValueTree copies share one set of properties, so writing through the const copy must change
    // tree itself.
    const auto handle = tree;
    UserPresetStore::Entry entry;
    entry.id = idFor (5);
    entry.name = "Bell";
    entry.category = "Keys";
    entry.notes = "Two\nlines";
    UserPresetStore::writeMetadata (handle, entry);

    EXPECT_EQ ((int) tree.getProperty ("factoryIndex"), -1);
    // writeMetadata sets factoryIndex to -1 and the four user preset properties, and leaves
    // factoryRevision alone.
    EXPECT_EQ ((int) tree.getProperty ("factoryRevision"), 2);
    EXPECT_EQ (tree.getProperty ("userPresetId").toString(), idFor (5));
    EXPECT_EQ (tree.getProperty ("userPresetName").toString(), "Bell");
    EXPECT_EQ (tree.getProperty ("userPresetCategory").toString(), "Keys");
    EXPECT_EQ (tree.getProperty ("userPresetNotes").toString(), "Two\nlines");
}
