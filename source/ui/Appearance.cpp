#include "ui/Appearance.h"

#include "processor/UserDataFolder.h"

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

// One decimal digit, nothing else.
bool singleDigit (const juce::String& token)
{
    return token.length() == 1 && juce::CharacterFunctions::isDigit (token[0]);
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
    juce::StringArray tokens;
    tokens.addTokens (file.loadFileAsString().trim(), " \r\n\t", "");
    tokens.removeEmptyStrings();

    if (tokens.isEmpty() || tokens.size() > 2)
        return 0;

    for (const auto& token : tokens)
        if (! singleDigit (token))
            return 0;

    const auto theme = tokens[0].getIntValue();
    const auto accent = tokens.size() == 2 ? tokens[1].getIntValue() : 0;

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
