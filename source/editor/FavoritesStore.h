#pragma once

// The favourites of one user: the file "favorites.txt" that every plug-in instance shares, one browser
// preset key per line (a factory sound's name, or "user:" and a user preset's identifier). The file may be
// edited by hand, so reading is forgiving: any line ends, a byte-order mark, blank and repeated lines, and
// lines that are not UTF-8 are passed over. Changes re-read the file under an inter-process lock and replace
// it whole, so stars set at once by two instances both stay.
//
// Threads: message thread only (the editor's constructor, poll and star clicks). Blocks on file I/O and,
// when setting a star, waits up to a second for the lock; never on the audio thread.

#include <juce_core/juce_core.h>

#include <cstddef>

class FavoritesStore
{
public:
    /** The largest favourites file read (far more stars than the browser has rows: a user preset's key is 37
        bytes); a larger one is left as it is, never read and never replaced. */
    static constexpr std::size_t largestFile = 1024 * 1024;

    /** An empty file selects "favorites.txt" in the per-user data folder. Reads it once; creates nothing. */
    explicit FavoritesStore (juce::File file);

    /** Reads the file again (missing or unreadable: no favourites); true when the keys changed. */
    bool reload();

    /** Stars (favourite true) or unstars the key and writes the file; true only when it was written. Under
        the lock the file is read first, so stars set meanwhile elsewhere are kept; a file that is there but
        cannot be read is never replaced. */
    bool set (const juce::String& key, bool favourite);

    /** The starred keys: unique, in plain character order, compared exactly (case counts, spaces too). */
    const juce::StringArray& getKeys() const noexcept { return keys; }
    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    juce::StringArray keys;

    bool adopt (const juce::StringArray& list);
};
