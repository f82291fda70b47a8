#pragma once

// The update manifest: a JSON document of the releases per channel, audience and platform. Validation is
// strict and all or nothing; the release that matches the configuration decides the state.
//
// Threads: pure function; any thread (the manager's worker calls it).

#include "updates/Config.h"
#include "updates/Snapshot.h"

namespace tesk::updates
{
inline constexpr unsigned largestManifestBytes = 32768;

/** The state the manifest text gives this configuration: 2, 3 or 4, or 5 with the reason. checking is false
    and lastSuccess 0; the manager fills those. */
Snapshot evaluate (const juce::String& manifest, const Config& config);
} // namespace tesk::updates
