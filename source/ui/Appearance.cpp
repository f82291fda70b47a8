#include "ui/Appearance.h"

#include "processor/OutsideFile.h"
#include "processor/UserDataFolder.h"

#include <cstring>
#include <optional>
#include <vector>

namespace ui
{
int themeId = 0;
int accentId = 0;
Palette activePalette = paletteFor (0, 0);
juce::ListenerList<ThemeObserver> themeObservers;

namespace
{
void applyClamped (int theme, int accent)
{
    themeId = juce::jlimit (0, numThemes - 1, theme);
    accentId = juce::jlimit (0, numAccents - 1, accent);
    activePalette = paletteFor (themeId, accentId);
}

// The framework's list calls its listeners last-added first; observers are told in the order they
// registered, so walk a copy forwards and skip any observer removed by an earlier one meanwhile (an observer
// added meanwhile waits for the next change).
void notifyObservers()
{
    const auto registered = themeObservers.getListeners();
    for (auto* observer : registered)
        if (themeObservers.contains (observer))
            observer->appearanceChanged();
}

bool isPlainBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** The digits of the text, each a token of its own between plain blanks; nothing when anything else is
    there (another character, a digit run, more than two tokens). A leading UTF-8 byte-order mark, which an
    editor may add, is passed over. */
std::optional<std::vector<int>> digitTokens (const juce::MemoryBlock& bytes)
{
    const auto* p = static_cast<const char*> (bytes.getData());
    std::size_t n = bytes.getSize(), i = 0;
    if (n >= 3 && std::memcmp (p, "\xef\xbb\xbf", 3) == 0)
        i = 3;

    std::vector<int> digits;
    for (; i < n; ++i)
    {
        if (isPlainBlank (p[i]))
            continue;
        const bool alone = i + 1 == n || isPlainBlank (p[i + 1]);
        if (p[i] < '0' || p[i] > '9' || ! alone || digits.size() == 2)
            return std::nullopt;
        digits.push_back (p[i] - '0');
    }
    return digits;
}
} // namespace

int appearanceKey() noexcept
{
    return appearanceKey (themeId, accentId);
}

juce::File appearanceFile()
{
    return tesk::vintrelUserDataFolder().getChildFile ("ui-theme.txt");
}

void initialiseTheme()
{
    static const bool done = []
    {
        const auto pair = readAppearance (appearanceFile());
        applyClamped ((int) (pair & 0xffffffffu), (int) (pair >> 32));
        notifyObservers();
        return true;
    }();
    juce::ignoreUnused (done);
}

void setAppearance (int theme, int accent, bool persist)
{
    applyClamped (theme, accent);
    notifyObservers();

    if (persist)
        writeAppearance (themeId, accentId, appearanceFile());
}

std::uint64_t readAppearance (const juce::File& file)
{
    const auto read = tesk::readOutsideFile (file, largestAppearanceFile);
    const auto digits = read.wasRead() ? digitTokens (read.bytes) : std::nullopt;
    if (! digits || digits->empty())
        return 0;

    const auto theme = (*digits)[0];
    const auto accent = digits->size() == 2 ? (*digits)[1] : 0;
    if (theme >= numThemes || accent >= numAccents)
        return 0;

    return ((std::uint64_t) (std::uint32_t) accent << 32) | (std::uint32_t) theme;
}

bool writeAppearance (int theme, int accent, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto text = juce::String (juce::jlimit (0, numThemes - 1, theme)) + " "
                      + juce::String (juce::jlimit (0, numAccents - 1, accent));
    return file.replaceWithText (text, false, false, "\r\n");
}
} // namespace ui
