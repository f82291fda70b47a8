#pragma once

// The update checker's small cache file, shared by every process with the same configuration: the time of
// the last fetch attempt, the time of the last valid fetch and that fetch's manifest.
//
// Threads: any, one caller per file at a time (the manager's worker, under the process lock).

#include <juce_core/juce_core.h>

namespace tesk::updates
{
struct CacheContent
{
    juce::int64 lastAttempt = 0; // milliseconds since 1970
    juce::int64 lastSuccess = 0; // 0 = never
    juce::String manifest;       // empty = none
};

/** The most an accepted manifest can take once written: JSON escapes a byte as up to six characters. */
inline constexpr unsigned largestCacheBytes = 6 * 32768 + 4096;

/** A missing, oversized, malformed or unreadable file, or anything in its place that is not a regular file,
    reads as the empty cache; so does one that is not strict JSON. Times that are not numbers read as 0, a
    manifest that is not a string as none. Reading never changes the file. */
CacheContent readCache (const juce::File& file);

/** Replaces the file whole (creating its folder); a failure is ignored, as the cache is only a hint. */
void writeCache (const juce::File& file, const CacheContent& content);
} // namespace tesk::updates
