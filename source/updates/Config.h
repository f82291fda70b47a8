#pragma once

// The build's update configuration: which version is installed, which channel and platform it follows and
// where its manifest lives; its display identity, its cache key and whether it is usable at all.
//
// Threads: plain value record and pure functions; any thread.

#include <juce_core/juce_core.h>

namespace tesk::updates
{
struct Config
{
    juce::String version;      // installed version
    juce::String channel;      // "stable", "beta" or "private"
    juce::String audience;     // audience of a private channel, empty otherwise
    juce::String manifestUrl;  // https link of the manifest
    juce::String allowedHosts; // comma-separated trusted host names, no spaces
    juce::String label;        // optional display label of the build
    juce::String platform;     // "windows", "macos" or "linux"
    juce::String buildId;      // the source build identifier

    /** This build's configuration. Without a manifest link and trusted hosts it is not valid. */
    static Config configured();

    /** "0.19.1 / build local [stable]": the version, the label or the build, the channel and audience. */
    juce::String identity() const;

    /** Lower-case hexadecimal hash of the endpoint fields: names the cache file and the process lock. */
    juce::String cacheKey() const;

    bool valid() const;
};
} // namespace tesk::updates
