#pragma once

// Where this plug-in keeps its per-user files (appearance, favourites, user presets).
//
// Threads: any; only builds a path, touches nothing on disk. Never called on the audio thread.

#include <juce_core/juce_core.h>

namespace tesk
{
/** "Application Support/Teskworks/Vintrel" under the user's application-data folder, on every system, so
    the update cache ("Teskworks/Vintrel/Updates" directly under that folder) always stays outside it. */
juce::File vintrelUserDataFolder();
} // namespace tesk
