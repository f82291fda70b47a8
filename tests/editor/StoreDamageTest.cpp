// Seeded passes of damaged bytes through every reader of outside bytes in the stores: preset files met by a
// scan and a read, state blocks handed to a save, and favourites files. Bit flips, cuts, rewritten header
// fields and lengths, XML's own characters and line ends dropped in, spans doubled or taken out. None may
// crash, hang or allocate without bound (the sanitizer tree runs them); a refused input changes nothing,
// and whatever is taken obeys the same rules as a clean file.

#include "StoreFixture.h"

#include <random>

#include "editor/FavoritesStore.h"
#include "editor/UserPresetStore.h"
#include "processor/Processor.h"

using namespace storetest;

namespace
{
// Seeded, so each run damages the same way and a failing "case i" can be replayed by running the
// same test again.
class Damage
{
public:
    // The insertable characters must hold at least one byte, since case 3 takes a value modulo
    // their count.
    Damage (uint32_t seed, std::string insertable) : rng (seed), characters (std::move (insertable)) {}

    /** One to three damages of one kind or another; the length field only where there is a header. */
    juce::MemoryBlock apply (const juce::MemoryBlock& good, bool header)
    {
        // Works on a copy, so every call starts again from the same good bytes.
        auto b = good;
        // pick (3) is 0 to 2, so n is 1 to 3 and the loop runs n times; for example, pick 2 gives
        // three damages.
        for (int n = 1 + pick (3); --n >= 0;)
            once (b, header);
        return b;
    }

private:
    std::mt19937 rng;
    std::string characters;

    // A value in [0, n); n must be positive.
    int pick (int n) { return (int) (rng() % (uint32_t) n); }
    // A position inside the block; 0 for an empty block, which the callers either guard or use as
    // a cut length.
    size_t at (const juce::MemoryBlock& b) { return b.isEmpty() ? 0 : (size_t) pick ((int) b.getSize()); }

    void once (juce::MemoryBlock& b, bool header)
    {
        // Seven outcomes: cases 0 to 5 plus the default, each drawn about one time in seven.
        switch (pick (7))
        {
            case 0: // bit flips
                // One to eight single-bit flips at random positions, stopping early if the block
                // is empty.
                for (int k = 1 + pick (8); ! b.isEmpty() && --k >= 0;)
                    b[at (b)] ^= (char) (1 << pick (8));
                break;
            case 1: // a cut
                // The new length is below the current size, so at least the last byte goes; an
                // empty block stays empty.
                b.setSize (at (b));
                break;
            case 2: // the header's magic number or length
                // Without a header, or with fewer than 8 bytes, this round leaves the block
                // unchanged.
                if (header && b.getSize() >= 8)
                {
                    const uint32_t size = (uint32_t) b.getSize();
                    // Values at the edges: zero, one, the block's own size and its near
                    // neighbours, and the tops of the signed and unsigned ranges. For an 8-byte
                    // block, size - 9 wraps to 0xffffffff and size - 10 wraps to 0xfffffffe.
                    const uint32_t lengths[] { 0, 1, size - 9, size - 8, size - 10, size, 0x7fffffffu,
                                               0xffffffffu, 0x80000000u, (uint32_t) rng() };
                    // One time in four a fully random value, otherwise one of the ten above.
                    const auto v = pick (4) == 0 ? (uint32_t) rng() : lengths[pick (10)];
                    // Offset 0 one time in four, otherwise offset 4.
                    const auto offset = pick (4) == 0 ? 0 : 4;
                    // Least significant byte first; for example, 0x01020304 is written as 04 03 02
                    // 01.
                    for (int i = 0; i < 4; ++i)
                        b[(size_t) offset + (size_t) i] = (char) (v >> (8 * i));
                }
                break;
            case 3: // a character with a meaning put in
                if (! b.isEmpty())
                    b[at (b)] = characters[(size_t) pick ((int) characters.size())];
                break;
            case 4: // a span doubled
                if (! b.isEmpty())
                {
                    // The length is 1 to 64, capped at what remains after from; with 10 bytes and
                    // from = 8 it is at most 2, so the span never reaches past the end.
                    const auto from = at (b), length = std::min ((size_t) 1 + (size_t) pick (64), b.getSize() - from);
                    // Copied out first, so the insert reads from a separate block rather than from
                    // b while b changes size.
                    juce::MemoryBlock span (b.begin() + from, length);
                    // Inserted at an independently drawn position, never after the last byte.
                    b.insert (span.getData(), span.getSize(), at (b));
                }
                break;
            case 5: // a span taken out
                if (! b.isEmpty())
                {
                    const auto from = at (b);
                    // The same capped length as case 4, so the removal stays inside the block.
                    b.removeSection (from, std::min ((size_t) 1 + (size_t) pick (64), b.getSize() - from));
                }
                break;
            default: // random bytes added at the end
                // One to sixteen random bytes; this also works on an empty block.
                for (int k = 1 + pick (16); --k >= 0;)
                    b.append (std::string (1, (char) rng()).data(), 1);
                break;
        }
    }
};

// Includes an embedded NUL and bytes that start invalid or partial UTF-8 sequences.
constexpr char xmlCharacters[] = "<>\"'&=/!?;# \t\r\n\x00\xff\xc3\xef";
constexpr char textCharacters[] = "\r\n\x00\xff\xef\xbb\xbf\xc3\xa9\xe2 \t";

template <size_t n>
std::string allOf (const char (&characters)[n])
{
    // Taking n - 1 bytes drops only the literal's terminator and keeps the embedded NUL, which a
    // plain C-string constructor would stop at.
    return std::string (characters, n - 1);
}

// The rules every listed entry must keep: the id is its file's stem, the name holds 1 to 80
// characters and is not blank, the category at most 40, and the notes at most 4096.
void expectWithinRules (const UserPresetStore::Entry& e, const juce::String& context)
{
    EXPECT_EQ (e.id, e.file.getFileNameWithoutExtension()) << context;
    EXPECT_TRUE (e.name.trim().isNotEmpty() && e.name.length() <= 80) << context;
    EXPECT_TRUE (e.category.trim().isNotEmpty() && e.category.length() <= 40) << context;
    EXPECT_LE (e.notes.length(), 4096) << context;
}

// A preset with text XML must escape, a two-line note, base64 children and a MIDI mapping, so
// damage lands in each kind of content.
juce::MemoryBlock richPreset (const juce::String& id)
{
    auto xml = presetXml ({ id, juce::String::fromUTF8 ("Caf\xc3\xa9 & \"Bass\""), "Keys", "Two\nlines" });
    for (int i = 0; i < 3; ++i)
    {
        auto* child = xml.createNewChildElement ("Extra");
        child->setAttribute ("slot", i);
        const uint8_t data[] { 1, 2, 3, (uint8_t) i };
        child->setAttribute ("base64:samples", tesk::encodeBase64 (data, sizeof (data)));
    }
    auto* mapping = xml.createNewChildElement ("MidiMapping");
    mapping->setAttribute ("parameter", "aScan");
    mapping->setAttribute ("cc", 7);
    mapping->setAttribute ("channel", 1);
    return bytesOf (xml);
}
} // namespace

TEST (StoreDamage, DamagedPresetFilesAreListedOnlyWhenTheyStillObeyTheRules)
{
    Workspace w;
    const auto keep = idFor (0x600d), id = idFor (0x5eed);
    writeFile (w.folder.getChildFile (keep + ".tesk"), presetBytes ({ keep, "Kept" }));
    const auto good = richPreset (id);
    const auto target = w.folder.getChildFile (id + ".tesk");
    // With the header flag set, case 2 may rewrite the first eight bytes.
    Damage damage (20261215, allOf (xmlCharacters));

    int listed = 0;
    for (int i = 0; i < 2500; ++i)
    {
        const auto bytes = damage.apply (good, true);
        writeFile (target, bytes);
        const auto context = "case " + juce::String (i);

        UserPresetStore store (w.folder); // a fresh cache: equal sizes within one second would hide changes
        const auto& entries = store.getEntries();
        // The kept preset is always listed and the damaged one at most once, so one or two
        // entries.
        ASSERT_GE (entries.size(), 1u) << context;
        ASSERT_LE (entries.size(), 2u) << context;
        const auto kept = std::find_if (entries.begin(), entries.end(), [&] (const auto& e) { return e.id == keep; });
        ASSERT_NE (kept, entries.end()) << context << ": a damaged neighbour hides no preset";
        EXPECT_EQ (kept->name, "Kept") << context;

        juce::MemoryBlock data;
        const bool readable = store.read (id, data);
        // Two entries means the damaged preset was listed, and it must also keep the entry rules
        // and be readable.
        if (entries.size() == 2)
        {
            ++listed;
            for (const auto& e : entries)
                expectWithinRules (e, context);
            EXPECT_TRUE (readable) << context << ": a listed preset can be loaded";
        }
        // A read fills data exactly when it succeeds.
        EXPECT_EQ (data.isEmpty(), ! readable) << context;
        if (readable)
        {
            // A read hands back the file's bytes unchanged, not a rebuilt form.
            EXPECT_EQ (data, bytes) << context;
        }
        // A listed preset is one the processor takes (a load builds banks, so only now and then).
        if (entries.size() == 2 && listed % 64 == 1)
        {
            TeskProcessor loader;
            const auto generation = loader.presetGeneration.load();
            loader.setPresetInformation (data.getData(), (int) data.getSize());
            // presetGeneration moves only when the processor took the state.
            EXPECT_NE (loader.presetGeneration.load(), generation) << context << ": a listed preset loads";
        }
    }
    EXPECT_GT (listed, 50) << "some damage leaves a preset whole (inside a text, say)";
    EXPECT_LT (listed, 2000) << "most damage breaks it";
}

TEST (StoreDamage, ADamagedStateIsSavedWholeOrRefusedWithNothingWritten)
{
    Workspace w;
    const auto keep = idFor (0x600d);
    writeFile (w.folder.getChildFile (keep + ".tesk"), presetBytes ({ keep, "Kept" }));
    const auto before = namesIn (w.folder);
    // The same rich content, here given to the save as a state block with an empty id.
    const auto good = richPreset ("");
    Damage damage (7041, allOf (xmlCharacters));
    UserPresetStore store (w.folder);

    int saved = 0;
    for (int i = 0; i < 1500; ++i)
    {
        const auto state = damage.apply (good, true);
        const auto context = "case " + juce::String (i);
        UserPresetStore::Entry entry;
        // A non-empty message means the save was refused.
        const auto message = store.saveVariation (state, "Bass", "Keys", "", entry);
        if (message.isNotEmpty())
        {
            EXPECT_EQ (message, "Invalid sound data.") << context;
            // No file, temporary or final, is left behind after a refusal.
            EXPECT_EQ (namesIn (w.folder), before) << context;
            continue;
        }

        ++saved;
        ASSERT_TRUE (entry.file.existsAsFile()) << context;
        EXPECT_EQ (store.getEntries().size(), 2u) << context;
        juce::MemoryBlock data;
        ASSERT_TRUE (store.read (entry.id, data)) << context;
        const auto xml = tesk::readBinaryXml (data.getData(), (int) data.getSize());
        ASSERT_NE (xml, nullptr) << context;
        EXPECT_EQ (xml->getStringAttribute ("userPresetName"), entry.name) << context;
        // The MIDI mapping the good state carried is not in the saved file.
        EXPECT_EQ (xml->getChildByName ("MidiMapping"), nullptr) << context;
        // Removing the saved file and reloading lets each round start again from the one kept
        // preset, which the check for two entries relies on.
        ASSERT_TRUE (entry.file.deleteFile());
        store.reload();
    }
    EXPECT_GT (saved, 50);
    EXPECT_LT (saved, 1400);
}

TEST (StoreDamage, DamagedFavouritesFilesGiveCleanKeysThatWriteBackAsTheyRead)
{
    Workspace w;
    const auto file = w.folder.getChildFile ("favorites.txt");
    // A byte-order mark, CRLF line ends, a user key, multi-byte UTF-8, blank and space-only lines,
    // and a last line with no line end.
    const std::string text = "\xef\xbb\xbfInit sine\r\nReese Bass\r\nuser:0123456789abcdef0123456789abcdef\r\n"
                             "Caf\xc3\xa9 \xe2\x99\xaa\r\n\r\n  \r\nGlass";
    const juce::MemoryBlock good (text.data(), text.size());
    // No header, so case 2 never changes these bytes.
    Damage damage (99, allOf (textCharacters));

    for (int i = 0; i < 3000; ++i)
    {
        const auto bytes = damage.apply (good, false);
        writeFile (file, bytes);
        const auto context = "case " + juce::String (i);

        FavoritesStore store (file);
        const auto keys = store.getKeys();
        const std::string raw (static_cast<const char*> (bytes.getData()), bytes.getSize());
        for (int k = 0; k < keys.size(); ++k)
        {
            EXPECT_TRUE (keys[k].trim().isNotEmpty()) << context;
            EXPECT_FALSE (keys[k].containsAnyOf ("\r\n")) << context;
            // Each key appears byte for byte in the damaged file.
            EXPECT_NE (raw.find (keys[k].toStdString()), std::string::npos) << context << ": every key is in the file";
            if (k > 0)
            {
                // A strictly smaller predecessor proves the keys are both unique and sorted.
                EXPECT_LT (keys[k - 1].compare (keys[k]), 0) << context << ": unique and sorted";
            }
        }

        // Every sixteenth: a write waits for the disk, and the reading is what the damage is for.
        if (i % 16 != 0)
            continue;
        ASSERT_TRUE (store.set ("Zed", true)) << context;
        auto expected = keys;
        // "Zed" may already be among the damaged keys, so it is added only if missing.
        expected.addIfNotAlreadyThere ("Zed");
        FavoritesStore again (file);
        // A fresh store reads back every key that was read plus "Zed", and the same list the
        // writing store holds.
        EXPECT_EQ (again.getKeys().size(), expected.size()) << context << ": the stars read survive a write";
        EXPECT_EQ (again.getKeys(), store.getKeys()) << context;
    }
}
