#include "editor/UserPresetStore.h"

#include <algorithm>

#include "editor/VerifiedReplace.h"
#include "processor/BinaryXml.h"
#include "processor/OutsideFile.h"
#include "processor/StateContent.h"
#include "processor/StateReader.h"
#include "processor/StateWriter.h"
#include "processor/UserDataFolder.h"

namespace
{
constexpr int lockTimeoutMs = 1000;

bool isIdentifier (const juce::String& id)
{
    return id.length() == 32 && id.containsOnly ("0123456789abcdef");
}

bool inSizeRange (juce::int64 size)
{
    return size >= 1 && size <= tesk::maxStateBytes;
}

/** The state loader's root rule: what a read hands over is at least a sound's container. Whether the
    processor takes the sound is the state reader's to say (the scan asks it). */
std::unique_ptr<juce::XmlElement> readSound (const juce::MemoryBlock& data)
{
    auto xml = tesk::readBinaryXml (data.getData(), (int) data.getSize());
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("Vintrel"))
        return {};
    return xml;
}

bool isStoredText (const juce::String& text, int maxLength)
{
    return text.trim().isNotEmpty() && text.length() <= maxLength;
}

/** A file's record. Listed only when the processor's own state reader takes the sound (as loading it will
    ask again) and the identity obeys the scanning rules, so the browser offers only presets that load. The
    check parses the file and passes over its samples but builds nothing: a few milliseconds for a
    preset, paid once per new or changed file, since the cache keeps the record until the file changes. */
UserPresetStore::Cached examine (const juce::File& file, juce::Time modified, juce::int64 size)
{
    UserPresetStore::Cached record;
    record.file = file;
    record.modified = modified;
    record.size = size;

    // Only a file named by an identifier can be listed: no other is read at all.
    juce::MemoryBlock data;
    if (! isIdentifier (file.getFileNameWithoutExtension()) || ! UserPresetStore::readSoundFile (file, data))
        return record;
    juce::ValueTree sound;
    if (tesk::checkState (data.getData(), (int) data.getSize(), &sound) != nullptr)
        return record;

    record.id = sound["userPresetId"].toString();
    record.name = sound["userPresetName"].toString();
    record.category = sound["userPresetCategory"].toString();
    record.notes = sound["userPresetNotes"].toString();
    record.valid = record.id == file.getFileNameWithoutExtension()
                   && isStoredText (record.name, UserPresetStore::maxNameLength)
                   && isStoredText (record.category, UserPresetStore::maxCategoryLength)
                   && record.notes.length() <= UserPresetStore::maxNotesLength;
    return record;
}

bool listedBefore (const UserPresetStore::Entry& a, const UserPresetStore::Entry& b)
{
    if (const auto byName = a.name.compareIgnoreCase (b.name); byName != 0)
        return byName < 0;
    return a.id.compare (b.id) < 0;
}

bool sameListing (const std::vector<UserPresetStore::Entry>& a, const std::vector<UserPresetStore::Entry>& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const auto& x, const auto& y) {
        return x.id == y.id && x.name == y.name && x.category == y.category && x.notes == y.notes
               && x.modified == y.modified && x.size == y.size;
    });
}

/** The preset information of a state block as a tree, or an invalid tree when the block is no sound the
    processor takes: a preset it would refuse could never be listed, so it is not saved either. */
juce::ValueTree presetTree (const juce::MemoryBlock& state)
{
    if (! inSizeRange ((juce::int64) state.getSize()))
        return {};
    const auto xml = readSound (state);
    if (xml == nullptr)
        return {};
    tesk::reduceToPresetInformation (*xml);
    if (tesk::checkState (*xml) != nullptr)
        return {};
    return juce::ValueTree::fromXml (*xml);
}

bool hasLineBreakOrTab (const juce::String& text)
{
    return text.containsAnyOf ("\r\n\t");
}
} // namespace

UserPresetStore::UserPresetStore (juce::File presetFolder)
    : folder (presetFolder == juce::File() ? tesk::vintrelUserDataFolder().getChildFile ("User Presets")
                                           : presetFolder)
{
    reload();
}

bool UserPresetStore::reload()
{
    std::map<juce::String, Cached> newCache;
    std::vector<Entry> newEntries;

    if (folder.isDirectory())
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.tesk"))
        {
            const auto key = file.getFullPathName();
            const auto modified = file.getLastModificationTime();
            const auto size = file.getSize();

            const auto old = cache.find (key);
            const auto record = old != cache.end() && old->second.modified == modified && old->second.size == size
                                    ? old->second
                                    : examine (file, modified, size);
            if (record.valid)
                newEntries.push_back (record);
            newCache.emplace (key, record);
        }
    }

    std::sort (newEntries.begin(), newEntries.end(), listedBefore);
    const bool changed = ! sameListing (newEntries, entries);
    cache = std::move (newCache);
    entries = std::move (newEntries);
    return changed;
}

bool UserPresetStore::read (const juce::String& id, juce::MemoryBlock& data) const
{
    if (isIdentifier (id) && readSoundFile (folder.getChildFile (id + ".tesk"), data))
        if (const auto xml = readSound (data); xml != nullptr && xml->getStringAttribute ("userPresetId") == id)
            return true;
    data.reset();
    return false;
}

juce::String UserPresetStore::saveVariation (const juce::MemoryBlock& state, juce::String name,
                                             juce::String category, juce::String notes, Entry& saved)
{
    name = name.trim();
    category = category.trim();
    notes = notes.trim();

    if (name.isEmpty() || name.length() > maxNameLength || hasLineBreakOrTab (name))
        return "Enter a name of 1-80 characters.";
    if (category.isEmpty())
        category = "Unsorted";
    if (category.length() > maxCategoryLength || hasLineBreakOrTab (category))
        return "Category must be at most 40 characters.";
    if (notes.length() > maxNotesLength)
        return "Notes must be at most 4096 characters.";
    auto tree = presetTree (state);
    if (! tree.isValid())
        return "Invalid sound data.";

    juce::InterProcessLock lock ("VintrelUserPresets-" + juce::String (folder.getFullPathName().hashCode64()));
    if (! lock.enter (lockTimeoutMs))
        return "The library is busy. Please try again.";
    const juce::ScopeGuard release { [&lock] { lock.exit(); } };

    if (! folder.createDirectory().wasOk())
        return "Cannot create the user preset folder.";
    reload(); // presets other instances saved meanwhile take their names

    Entry entry;
    entry.name = uniqueName (name);
    entry.category = category;
    entry.notes = notes;
    entry.file = newPresetFile (entry.id);
    writeMetadata (tree, entry);

    juce::MemoryBlock encoded;
    const auto xml = tree.createXml();
    if (xml != nullptr)
        tesk::writeBinaryXml (*xml, encoded);
    // The identity adds text the reader counts against the whole state's limit.
    if (! inSizeRange ((juce::int64) encoded.getSize()) || xml == nullptr || tesk::checkState (*xml) != nullptr)
        return "Sound file is too large.";
    if (! writeVerified (entry.file, encoded))
        return "Could not save the preset. Your existing sounds are unchanged.";

    reload();
    const auto listed = std::find_if (entries.begin(), entries.end(), [&] (const Entry& e) { return e.id == entry.id; });
    saved = listed != entries.end() ? *listed : entry;
    return {};
}

juce::String UserPresetStore::uniqueName (const juce::String& name) const
{
    auto candidate = name;
    for (int n = 2;; ++n)
    {
        const bool taken = std::any_of (entries.begin(), entries.end(),
                                        [&] (const Entry& e) { return e.name.equalsIgnoreCase (candidate); });
        if (! taken)
            return candidate;
        const auto suffix = " (" + juce::String (n) + ")";
        candidate = name.substring (0, maxNameLength - suffix.length()) + suffix;
    }
}

juce::File UserPresetStore::newPresetFile (juce::String& id) const
{
    for (;;)
    {
        id = juce::Uuid().toString();
        if (const auto file = folder.getChildFile (id + ".tesk"); ! file.exists())
            return file;
    }
}

void UserPresetStore::writeMetadata (juce::ValueTree state, const Entry& entry)
{
    state.setProperty ("factoryIndex", -1, nullptr);
    state.setProperty ("userPresetId", entry.id, nullptr);
    state.setProperty ("userPresetName", entry.name, nullptr);
    state.setProperty ("userPresetCategory", entry.category, nullptr);
    state.setProperty ("userPresetNotes", entry.notes, nullptr);
}

bool UserPresetStore::readSoundFile (const juce::File& file, juce::MemoryBlock& data)
{
    auto read = tesk::readOutsideFile (file, (std::size_t) tesk::maxStateBytes);
    data.reset();
    if (! read.wasRead() || read.bytes.isEmpty())
        return false;
    data = std::move (read.bytes);
    return true;
}

bool UserPresetStore::writeVerified (const juce::File& target, const juce::MemoryBlock& data)
{
    return ! data.isEmpty() && tesk::replaceFileVerified (target, data.getData(), data.getSize());
}
