/*
 * Turns manifest text into the Snapshot for the configured channel, audience and platform.
 * evaluate checks the size, parses with the strict JSON parser and checks the schema, then passes
 * each entry through readRelease. The first entry that breaks a rule or repeats a target fails the
 * whole manifest, even an entry meant for another target. Among valid entries, the one for this
 * configuration decides the state; when there is none, the state stays noCompatibleRelease.
 */
#include "updates/Manifest.h"

#include "updates/BoundedJson.h"
#include "updates/OfficialUrl.h"
#include "updates/StrictJson.h"
#include "updates/Version.h"

#include <optional>
#include <set>

namespace tesk::updates
{
namespace
{
// More entries than this fail the whole manifest rather than being cut short.
constexpr int mostReleases = 64;
constexpr int longestMessage = 240;

const juce::String oversized ("Invalid or oversized update manifest.");
const juce::String invalidManifest ("Invalid update manifest.");
const juce::String invalidInstalled ("Invalid installed version.");
const juce::String noCompatible ("No compatible release in this channel.");
const juce::String missingFields ("Update manifest has missing or invalid fields.");
const juce::String invalidMetadata ("Invalid release metadata or untrusted link.");
const juce::String invalidFlag ("Invalid update flag.");
const juce::String invalidMinimum ("Invalid minimum supported version.");
const juce::String duplicateTarget ("Duplicate release target.");

bool isInteger (const juce::var& v) { return v.isInt() || v.isInt64(); }

// One release object, read into locals; a failure text when it breaks a rule.
struct ReleaseEntry
{
    juce::String channel, audience, platform;
    Release release;
    std::optional<Version> version, minimum;
};

// Fills entry as it goes, so after a failure the entry is partly filled and must not be used.
std::optional<juce::String> readRelease (const juce::var& element, const Config& config, ReleaseEntry& entry)
{
    auto* object = element.getDynamicObject();
    if (object == nullptr || element.isArray())
        return missingFields;

    juce::StringArray texts;
    // The order of the keys fixes the indexes of texts read below: 0 is the version and 5 is the
    // message.
    for (const char* key : { "version", "channel", "platform", "updateUrl", "releaseNotesUrl", "message" })
    {
        const auto& value = object->getProperty (key);
        if (! value.isString() || value.toString().isEmpty())
            return missingFields;
        texts.add (value.toString());
    }
    auto& r = entry.release;
    r.version = texts[0];
    entry.channel = texts[1];
    entry.platform = texts[2];
    r.updateUrl = texts[3];
    r.releaseNotesUrl = texts[4];
    r.message = texts[5];

    entry.version = Version::parse (r.version);
    if (! entry.version)
        return invalidMetadata;
    if (entry.channel != "stable" && entry.channel != "beta" && entry.channel != "private")
        return invalidMetadata;
    if (entry.channel == "stable" && ! entry.version->prerelease.isEmpty())
        return invalidMetadata;
    // Only private releases name an audience; for stable and beta it stays empty, which is what
    // the target key and the match below compare.
    if (entry.channel == "private")
    {
        const auto& audience = object->getProperty ("audience");
        if (! audience.isString() || audience.toString().isEmpty())
            return invalidMetadata;
        entry.audience = audience.toString();
    }
    else if (object->hasProperty ("audience"))
        return invalidMetadata;
    // The message is shown on one line of the panel, so line breaks are refused as well as length
    // over 240.
    if (r.message.length() > longestMessage || r.message.containsAnyOf ("\r\n"))
        return invalidMetadata;
    if (! officialUrl (r.updateUrl, config.allowedHosts) || ! officialUrl (r.releaseNotesUrl, config.allowedHosts))
        return invalidMetadata;

    // Either flag may be left out and then keeps its default false, but a value that is present
    // must be a real boolean and not a number or a string.
    for (auto [key, flag] : { std::pair { "mandatory", &r.mandatory }, std::pair { "securityUpdate", &r.securityUpdate } })
    {
        if (! object->hasProperty (key))
            continue;
        const auto& value = object->getProperty (key);
        if (! value.isBool())
            return invalidFlag;
        *flag = (bool) value;
    }

    if (object->hasProperty ("minimumSupportedVersion"))
    {
        const auto& value = object->getProperty ("minimumSupportedVersion");
        if (value.isString())
            entry.minimum = Version::parse (value.toString());
        // A minimum that is not a string leaves entry.minimum empty and fails here too; a minimum
        // above the release's own version is refused.
        if (! entry.minimum || entry.minimum->compare (*entry.version) > 0)
            return invalidMinimum;
    }
    return std::nullopt;
}
} // namespace

Snapshot evaluate (const juce::String& manifest, const Config& config)
{
    // Checked on the raw text before parsing, so an oversized text is never parsed.
    if (! boundedJson (manifest, largestManifestBytes))
        return error (oversized);

    const auto root = parseStrictJson (manifest.toRawUTF8());
    const auto* object = root ? root->getDynamicObject() : nullptr;
    if (object == nullptr || root->isArray())
        return error (invalidManifest);
    const auto& schema = object->getProperty ("schemaVersion");
    const auto* releases = object->getProperty ("releases").getArray();
    if (! isInteger (schema) || (juce::int64) schema != 1 || releases == nullptr || releases->size() > mostReleases)
        return error (invalidManifest);

    const auto installed = Version::parse (config.version);
    if (! installed)
        return error (invalidInstalled);

    Snapshot result;
    result.state = Snapshot::noCompatibleRelease;
    result.message = noCompatible;
    std::set<juce::String> seenTargets;

    for (const auto& element : *releases)
    {
        ReleaseEntry entry;
        if (const auto failure = readRelease (element, config, entry))
            return error (*failure);

        // Identical triples give identical keys, so at most one valid entry can match the
        // configured target exactly.
        if (! seenTargets.insert (entry.channel + "|" + entry.audience + "|" + entry.platform).second)
            return error (duplicateTarget);

        if (entry.channel != config.channel || entry.audience != config.audience || entry.platform != config.platform)
            continue;
        // A release that needs a newer installed version than this one is skipped, as if it were
        // absent. For example, a minimum of 2.0.0 with 1.5.0 installed leaves the result at
        // noCompatibleRelease.
        if (entry.minimum && entry.minimum->compare (*installed) > 0)
            continue;

        Snapshot matched;
        // With 1.2.0 installed, an entry at 1.3.0 offers an update, while an entry at 1.2.0 or
        // 1.1.0 reports up to date.
        if (entry.version->compare (*installed) > 0)
        {
            matched.state = Snapshot::updateAvailable;
            matched.message = "Vintrel " + entry.release.version + " is available.";
            matched.release = entry.release;
        }
        else
        {
            matched.state = Snapshot::upToDate;
            matched.message = "You are up to date in the " + config.channel + " channel.";
        }
        result = matched;
    }
    // The manager fills checking and lastSuccess afterwards, because they stay at their defaults
    // here.
    return result;
}
} // namespace tesk::updates
