#pragma once

// The ten colour roles every view paints with, and how a theme and an accent set compose them.
//
// Threads: pure functions and constant data; callable from any thread (the interface uses them on the
// message thread only). Nothing here is touched by the audio thread.

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace ui
{
/** One palette: six neutral roles fixed by the theme, four accents fixed by the accent set. */
struct Palette
{
    juce::Colour background;
    juce::Colour panel;
    juce::Colour surface;
    juce::Colour outline;
    juce::Colour text;
    juce::Colour dimText;
    juce::Colour accent1;
    juce::Colour accent2;
    juce::Colour accent3;
    juce::Colour accent4;

    static constexpr int numRoles = 10;

    /** Role 0-9 in the field order above; transparent black for any other index. */
    juce::Colour role (int index) const noexcept;
};

inline constexpr int numThemes = 8;
inline constexpr int numAccents = 6;

/** Names in id order; the settings offer them as combo ids 1-8 and 1-6. */
inline constexpr std::array<const char*, numThemes> themeNames {
    "Original dark", "White", "Grey", "Graphite", "Midnight", "Ocean", "Plum", "Sand"
};
inline constexpr std::array<const char*, numAccents> accentNames {
    "Spectrum", "Neon", "Ocean", "Sunset", "Orchid", "Monochrome"
};

/** True for the light themes (1 "White", 2 "Grey", 7 "Sand"), which take the deep accent variants. */
bool isLightTheme (int theme) noexcept;

/** The palette of a theme (clamped to 0-7) and an accent set (clamped to 0-5). */
Palette paletteFor (int theme, int accent) noexcept;
} // namespace ui
