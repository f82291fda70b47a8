#pragma once

// The one rule for links the update checker fetches or opens: a plain https link to a host listed exactly.
//
// Threads: pure function; any thread.

#include <juce_core/juce_core.h>

namespace tesk::updates
{
/** True when url is an https link of at most 2048 characters, without backslash, "@", space, tab, line
    breaks or "#", whose host (lower-case labels, at least two, no port, no user information) is one of
    the comma-separated allowedHosts exactly. An empty host list trusts nothing. */
bool officialUrl (const juce::String& url, const juce::String& allowedHosts);
} // namespace tesk::updates
