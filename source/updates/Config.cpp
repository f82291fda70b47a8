/*
 * Assembles the update configuration from compile-time definitions, the plugin's version string
 * and the build id, and derives a display identity, a cache key and a validity check from it.
 * Definitions left out become empty strings, except the channel, which defaults to stable.
 */
#include "updates/Config.h"

#include "processor/BuildId.h"
#include "updates/OfficialUrl.h"
#include "updates/Version.h"

// The update endpoint belongs to the maker's release builds; a build that defines none checks nothing.
#ifndef VINTREL_UPDATE_MANIFEST_URL
    #define VINTREL_UPDATE_MANIFEST_URL ""
#endif
#ifndef VINTREL_UPDATE_ALLOWED_HOSTS
    #define VINTREL_UPDATE_ALLOWED_HOSTS ""
#endif
#ifndef VINTREL_UPDATE_CHANNEL
    #define VINTREL_UPDATE_CHANNEL "stable"
#endif
#ifndef VINTREL_UPDATE_AUDIENCE
    #define VINTREL_UPDATE_AUDIENCE ""
#endif
#ifndef VINTREL_BUILD_LABEL
    #define VINTREL_BUILD_LABEL ""
#endif

namespace tesk::updates
{
namespace
{
// Any platform that is neither Windows nor macOS reports itself as linux.
const char* thisPlatform()
{
#if JUCE_WINDOWS
    return "windows";
#elif JUCE_MAC
    return "macos";
#else
    return "linux";
#endif
}
} // namespace

Config Config::configured()
{
    return { JucePlugin_VersionString,     VINTREL_UPDATE_CHANNEL, VINTREL_UPDATE_AUDIENCE,
             VINTREL_UPDATE_MANIFEST_URL,  VINTREL_UPDATE_ALLOWED_HOSTS,
             juce::String::fromUTF8 (VINTREL_BUILD_LABEL), thisPlatform(), tesk::sourceBuildId };
}

juce::String Config::identity() const
{
    juce::String text (version);
    // A label wins over the build id; a build id is cut to its first eight characters.
    if (label.isNotEmpty())
        text << " " << juce::String::charToString ((juce::juce_wchar) 0x2014) << " " << label;
    else if (buildId.isNotEmpty())
        text << " / build " << buildId.substring (0, 8);
    text << " [" << channel;
    if (audience.isNotEmpty())
        text << " / " << audience;
    return text + "]";
}

juce::String Config::cacheKey() const
{
    // The version, label and build id are left out, so an upgrade keeps the same cache file and
    // lock, while any change to the link, channel, audience, platform or hosts gives a new key.
    const auto endpoint = manifestUrl + "|" + channel + "|" + audience + "|" + platform + "|" + allowedHosts;
    return juce::String::toHexString (endpoint.hashCode64());
}

bool Config::valid() const
{
    // In turn: the version must parse; the channel must be one of three; an audience is required
    // exactly for private; stable rejects a prerelease version; the platform must be known; the
    // link must pass officialUrl against the hosts.
    const auto installed = Version::parse (version);
    if (! installed)
        return false;
    if (channel != "stable" && channel != "beta" && channel != "private")
        return false;
    if (audience.isNotEmpty() != (channel == "private"))
        return false;
    if (channel == "stable" && ! installed->prerelease.isEmpty())
        return false;
    if (platform != "windows" && platform != "macos" && platform != "linux")
        return false;
    return officialUrl (manifestUrl, allowedHosts);
}
} // namespace tesk::updates
