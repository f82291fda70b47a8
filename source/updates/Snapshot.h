#pragma once

// What the update checker publishes: the state code with its message, the offered release, whether a check
// is under way and when the last one succeeded.
//
// Threads: plain value records; copied whole under the manager's mutex, read on any thread.

#include <juce_core/juce_core.h>

namespace tesk::updates
{
struct Release
{
    juce::String version; // exactly as the manifest writes it
    juce::String updateUrl;
    juce::String releaseNotesUrl;
    juce::String message;
    bool mandatory = false;
    bool securityUpdate = false;
};

struct Snapshot
{
    enum State
    {
        notConfigured = 0,
        idle = 1,
        upToDate = 2,
        updateAvailable = 3,
        noCompatibleRelease = 4,
        failed = 5
    };

    int state = idle;
    bool checking = false;
    juce::String message;
    Release release;
    juce::int64 lastSuccess = 0; // milliseconds since 1970; 0 = never
};

/** A failed check with the reason to show. */
inline Snapshot error (const juce::String& message)
{
    Snapshot s;
    s.state = Snapshot::failed;
    s.message = message;
    return s;
}
} // namespace tesk::updates
