#include "editor/FavoritesStore.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editor/VerifiedReplace.h"
#include "processor/OutsideFile.h"
#include "processor/StrictUtf8.h"
#include "processor/UserDataFolder.h"

namespace
{
constexpr int lockTimeoutMs = 1000;

/** The keys of the file's bytes: lines split at any line end, blank lines and lines that are not clean
    UTF-8 dropped, each key once, in plain character order. Keys are not trimmed. */
juce::StringArray parseKeys (const juce::MemoryBlock& bytes)
{
    const auto* p = static_cast<const unsigned char*> (bytes.getData());
    size_t n = bytes.getSize(), start = 0;
    if (n >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
        start = 3;

    std::vector<juce::String> lines;
    while (start <= n)
    {
        size_t end = start;
        while (end < n && p[end] != '\r' && p[end] != '\n')
            ++end;
        // A line the framework could not give back exactly (not UTF-8, or holding a zero) names no preset.
        if (end > start && tesk::isStrictUtf8 (p + start, end - start))
            if (auto line = juce::String::fromUTF8 ((const char*) p + start, (int) (end - start)); line.trim().isNotEmpty())
                lines.push_back (std::move (line));
        start = end + 1;
    }

    std::sort (lines.begin(), lines.end(), [] (const auto& a, const auto& b) { return a.compare (b) < 0; });
    lines.erase (std::unique (lines.begin(), lines.end()), lines.end());
    juce::StringArray keys;
    keys.ensureStorageAllocated ((int) lines.size());
    for (auto& line : lines)
        keys.add (std::move (line));
    return keys;
}

/** The keys in the file; none when it is missing; nothing when something is there that cannot be read
    whole (a folder, a pipe, a device, a file past the limit), so that it is never replaced. */
std::optional<juce::StringArray> readKeys (const juce::File& file)
{
    const auto read = tesk::readOutsideFile (file, FavoritesStore::largestFile);
    if (read.status == tesk::OutsideFile::Status::missing)
        return juce::StringArray();
    if (! read.wasRead())
        return std::nullopt;
    return parseKeys (read.bytes);
}

void sortPlain (juce::StringArray& list)
{
    std::sort (list.begin(), list.end(), [] (const auto& a, const auto& b) { return a.compare (b) < 0; });
}
} // namespace

FavoritesStore::FavoritesStore (juce::File favouritesFile)
    : file (favouritesFile == juce::File() ? tesk::vintrelUserDataFolder().getChildFile ("favorites.txt")
                                           : favouritesFile)
{
    reload();
}

bool FavoritesStore::reload()
{
    return adopt (readKeys (file).value_or (juce::StringArray()));
}

bool FavoritesStore::set (const juce::String& key, bool favourite)
{
    // A key the file could not give back as it is (one line, not blank) is never written.
    if (key.trim().isEmpty() || key.containsAnyOf ("\r\n"))
        return false;

    juce::InterProcessLock lock ("VintrelFavorites-" + juce::String (file.getFullPathName().hashCode64()));
    if (! lock.enter (lockTimeoutMs))
        return false;
    const juce::ScopeGuard release { [&lock] { lock.exit(); } };

    // Read under the lock, so that stars another instance set meanwhile are written back too. A file that
    // cannot be read would lose all of its stars if it were replaced now.
    const auto current = readKeys (file);
    adopt (current.value_or (juce::StringArray()));
    if (! current)
        return false;

    auto list = keys;
    if (favourite && ! list.contains (key))
        list.add (key);
    if (! favourite)
        list.removeString (key);
    sortPlain (list);

    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;
    const auto text = list.joinIntoString ("\r\n");
    if (text.getNumBytesAsUTF8() > FavoritesStore::largestFile)
        return false; // it could not be read back
    if (! tesk::replaceFileVerified (file, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return false;
    keys = list;
    return true;
}

bool FavoritesStore::adopt (const juce::StringArray& list)
{
    if (list == keys)
        return false;
    keys = list;
    return true;
}
