#pragma once

// The user preset folder of one editor: every file in it named by a 32-digit identifier with ".tesk" holds
// one of the user's own sounds (preset information with the user-preset identity on its root). Other plug-in
// instances share the folder, so it is scanned again and again; a cache keyed by path reads only new or
// changed files. Saving never edits a file: each save adds a new one (a variation) under an inter-process
// lock, so two instances saving at once get distinct names and identifiers. The static functions read and
// write whole sound files for the patch files too.
//
// Threads: message thread only (the editor's constructor, poll, browser and save panel). Blocks on file I/O
// and, when saving, waits up to a second for the lock; never on the audio thread.

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <vector>

class UserPresetStore
{
public:
    /** One preset, with its text fields as stored in the file. */
    struct Entry
    {
        juce::String id;       // 32 lower-case hexadecimal digits, the file name without ".tesk"
        juce::String name;
        juce::String category; // shown as "User / " + category
        juce::String notes;
        juce::File file;
        juce::Time modified;   // at the scan
        juce::int64 size = 0;  // bytes, at the scan
    };

    /** What the last scan found for one file, listed or not, so that a bad file is read again only after
        its modification time or size changes. */
    struct Cached : Entry
    {
        bool valid = false;
    };

    static constexpr int maxNameLength = 80;
    static constexpr int maxCategoryLength = 40;
    static constexpr int maxNotesLength = 4096;

    /** An empty folder selects "User Presets" in the per-user data folder. Scans once; creates nothing. */
    explicit UserPresetStore (juce::File folder);

    /** Scans the folder again; true when the listed presets changed (order, identity, texts, time or size). */
    bool reload();

    /** The valid presets (each one the processor's state reader takes), by name ignoring case, then by
        identifier. */
    const std::vector<Entry>& getEntries() const noexcept { return entries; }
    const juce::File& getFolder() const noexcept { return folder; }

    /** Reads the preset with this identifier; true only when it is a whole sound file whose root is the
        sound and carries this identifier. */
    bool read (const juce::String& id, juce::MemoryBlock& data) const;

    /** Writes preset information as a new preset. Returns the empty text on success, with `saved` holding
        the new preset, or the message that says why nothing was written. */
    juce::String saveVariation (const juce::MemoryBlock& state, juce::String name, juce::String category,
                                juce::String notes, Entry& saved);

    /** Puts the user-preset identity of entry on the tree's root (the tree is shared: the caller's changes). */
    static void writeMetadata (juce::ValueTree state, const Entry& entry);

    /** Reads a whole regular file (links followed) of 1 to 2,097,152 bytes; false, with data empty, for
        anything else: a pipe, a device or a folder is never opened. */
    static bool readSoundFile (const juce::File& file, juce::MemoryBlock& data);

    /** Replaces the target whole through a temporary file that is read back and compared first; false for
        empty data or any failure, with the target as it was. */
    static bool writeVerified (const juce::File& target, const juce::MemoryBlock& data);

private:
    juce::File folder;
    std::vector<Entry> entries;
    std::map<juce::String, Cached> cache; // by full path

    juce::String uniqueName (const juce::String& name) const;
    juce::File newPresetFile (juce::String& id) const;
};
