#include "editor/FavoritesStore.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editor/VerifiedReplace.h"
#include "processor/UserDataFolder.h"

namespace
{
constexpr int lockTimeoutMs = 1000;

/** Well-formed UTF-8 without a zero byte: no overlong forms, surrogates or code points past U+10FFFF. The
    framework would turn such bytes into other characters (and stop a text at an encoded zero), so a line
    holding them names no preset. */
bool isCleanUtf8 (const unsigned char* p, size_t n)
{
    for (size_t i = 0; i < n;)
    {
        const unsigned lead = p[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t code = 0, smallest = 0;
        if ((lead & 0xe0) == 0xc0)
            extra = 1, code = lead & 0x1f, smallest = 0x80;
        else if ((lead & 0xf0) == 0xe0)
            extra = 2, code = lead & 0x0f, smallest = 0x800;
        else if ((lead & 0xf8) == 0xf0)
            extra = 3, code = lead & 0x07, smallest = 0x10000;
        else
            return false;
        if (n - i - 1 < extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3f);
        }
        if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += 1 + extra;
    }
    return true;
}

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
        if (end > start && isCleanUtf8 (p + start, end - start))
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

/** The keys in the file; none when it is missing or empty; nothing when it is there but cannot be read. */
std::optional<juce::StringArray> readKeys (const juce::File& file)
{
    if (! file.exists())
        return juce::StringArray();
    if (! file.existsAsFile())
        return std::nullopt;
    // An empty size is not opened: a pipe reports none, and opening one would wait for a writer.
    if (file.getSize() == 0)
        return juce::StringArray();
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return std::nullopt;
    return parseKeys (bytes);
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
