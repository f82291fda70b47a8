#pragma once

// What the display tests share: a temporary HOME for the whole program, and what the appearance looked like
// right after the process's first initialisation (which can run only once per process).

#include <juce_core/juce_core.h>

namespace tesk::test
{
struct StartupAppearance
{
    int theme = -1, accent = -1;                    // after the first initialiseTheme, file "3 4"
    int themeAfterRepeat = -1, accentAfterRepeat = -1; // after a second call, file rewritten "5 1"
    int observerCalls = 0;                           // observer registered before the first call
};

const StartupAppearance& startupAppearance();

/** The per-user data folder under the temporary HOME. */
juce::File userDataFolder();
} // namespace tesk::test
