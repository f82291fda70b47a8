#pragma once

// The process-wide appearance: the chosen theme and accent set, the palette in use, the observers told of a
// change, the appearance file "ui-theme.txt", and the re-mapping of colours components already hold.
//
// Threads: message thread only. The once-flag of initialiseTheme is the only synchronised part; the
// observer list has no lock. The audio thread never touches anything here.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>

#include "ui/Palette.h"

namespace ui
{
/** Told after the appearance globals changed (the main editor). */
class ThemeObserver
{
public:
    virtual ~ThemeObserver() = default;
    virtual void appearanceChanged() = 0;
};

/** A component that keeps a colour of its own; refreshComponentColours asks it to re-map that colour. */
class ThemeClient
{
public:
    virtual ~ThemeClient() = default;
    virtual void themeChanged (int oldKey) { juce::ignoreUnused (oldKey); }
};

/** The current theme 0-7 and accent set 0-5; both 0 until initialiseTheme reads the appearance file. */
extern int themeId;
extern int accentId;

/** The colours in use: paletteFor (0, 0) from static initialisation on, so valid before any editor exists. */
extern Palette activePalette;

/** Observers of appearance changes, called in registration order. */
extern juce::ListenerList<ThemeObserver> themeObservers;

/** The key naming one of the 48 palettes: accent × 8 + theme. */
constexpr int appearanceKey (int theme, int accent) noexcept { return accent * 8 + theme; }
/** The key of the current appearance. */
int appearanceKey() noexcept;

/** Reads the appearance file once per process (later calls do nothing), sets the globals and notifies. */
void initialiseTheme();

/** Clamps, sets the globals and the palette, notifies every observer, then (when persist) writes the file;
    a failed write is ignored: the appearance stays in effect for the process. */
void setAppearance (int theme, int accent, bool persist);

/** "ui-theme.txt" in the per-user data folder. */
juce::File appearanceFile();

/** The largest appearance file read: the writer's three bytes, with room for a hand editor's stray blanks
    and line ends. */
inline constexpr std::size_t largestAppearanceFile = 256;

/** The (theme, accent) pair a file holds, theme in the lower 32 bits and accent in the upper 32. Only
    single digits among plain blanks (space, tab, carriage return, line feed) are taken, after a UTF-8
    byte-order mark an editor may add; (0, 0) for anything else, for an out-of-range value, and for what is
    not a regular file of at most largestAppearanceFile bytes (a pipe or a device is never opened). */
std::uint64_t readAppearance (const juce::File& file);

/** Writes the clamped pair as "theme accent" (three bytes), creating the folder; false when that failed. */
bool writeAppearance (int theme, int accent, const juce::File& file);

/** The colour of the same role in the active palette, keeping the alpha, when the colour (alpha ignored)
    is one of the ten roles of the palette oldKey names (first match in role order); otherwise unchanged. */
juce::Colour remap (juce::Colour colour, int oldKey);

/** Re-maps a whole component tree, depth first: theme clients, text-editor placeholders and the colour
    ids each component has set on itself; repaints every component. */
void refreshComponentColours (juce::Component& root, int oldKey);
} // namespace ui
