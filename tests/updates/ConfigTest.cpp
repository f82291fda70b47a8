/*
 * Tests the update settings: officialUrl's acceptance of HTTPS links to listed hosts,
 * Config::valid's rules for version, channel, audience, platform and link, the identity text, and
 * cacheKey. expectedKey recomputes the documented 101-multiplier hash, so the tests can state
 * exactly which fields feed the cache key. validConfig is the baseline that valid() accepts, and
 * each case changes one or two fields of a fresh copy. This build's own Config::configured() is
 * expected to name its version, channel, platform and build id, but not to be valid.
 */
#include "updates/Config.h"
#include "updates/OfficialUrl.h"

#include "processor/BuildId.h"

#include <gtest/gtest.h>

using tesk::updates::Config;
using tesk::updates::officialUrl;

namespace
{
// The fields are in declaration order; the build id's first eight characters appear in the
// identity text.
Config validConfig()
{
    return { "1.4.0", "stable", "", "https://updates.example.com/vintrel/manifest.json", "updates.example.com,cdn.example.com",
             "", "linux", "0123456789abcdef" };
}

// The cache key's hash as the framework documents it: h = 101 h + code point, wrapping at 64 bits.
juce::String expectedKey (const juce::String& text)
{
    // Unsigned 64-bit arithmetic wraps on overflow, which gives the wrapping the hash needs.
    std::uint64_t h = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        h = 101u * h + (std::uint64_t) *p;
    // Returns "0" for a zero hash, since the digit loop below would otherwise produce an empty
    // string.
    if (h == 0)
        return "0";
    juce::String hex;
    // Builds lowercase hex with the most significant digit first and no leading zeros.
    for (; h != 0; h >>= 4)
        hex = juce::String::charToString ("0123456789abcdef"[h & 15]) + hex;
    return hex;
}
} // namespace

TEST (OfficialUrl, TrustsOnlyHttpsLinksToListedHosts)
{
    const juce::String hosts ("updates.example.com,cdn.example.com,127.0.0.1");
    const juce::String longPath = "https://cdn.example.com/" + juce::String::repeatedString ("a", 2048 - 24);
    ASSERT_EQ (longPath.length(), 2048);

    // Host names must match a listed entry exactly, including case. A port, user part, query,
    // fragment, whitespace, backslash or empty label makes the link fail.
    const struct { juce::String url; bool trusted; } cases[] = {
        { "https://updates.example.com/vintrel/1.5.0", true },
        { "https://cdn.example.com", true },
        { "https://127.0.0.1/manifest.json", true },
        { longPath, true },
        { longPath + "a", false },
        { "http://updates.example.com/", false },
        { "HTTPS://updates.example.com/", false },
        { "https://Updates.example.com/", false },
        { "https://updates.example.com:443/", false },
        { "https://user@updates.example.com/", false },
        { "https://updates.example.com.evil.net/", false },
        { "https://evil.net/updates.example.com", false },
        { "https://example.com/", false },
        { "https://localhost/", false },
        { "https://updates.example.com?x=1", false },
        { "https://updates.example.com/#top", false },
        { "https://updates.example.com/a b", false },
        { "https://updates.example.com/a\tb", false },
        { "https://updates.example.com/a\nb", false },
        { "https://updates.example.com/a\rb", false },
        { "https://updates.example.com\\@evil.net/", false },
        { "https://updates..example.com/", false },
        { "https://.example.com/", false },
        { "https:///", false },
        { "", false },
        // The rule is about the host; the path may hold shell characters, which the opener passes on as is.
        { "https://updates.example.com/$(id)`id`\"';|&", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (officialUrl (c.url, hosts), c.trusted) << c.url;

    // An empty list accepts nothing, and a space before a name is not trimmed. Empty entries
    // between commas are skipped.
    EXPECT_FALSE (officialUrl ("https://updates.example.com/", ""));
    EXPECT_FALSE (officialUrl ("https://updates.example.com/", " updates.example.com"));
    EXPECT_FALSE (officialUrl ("https://updates.example.com/", "UPDATES.example.com"));
    EXPECT_TRUE (officialUrl ("https://updates.example.com/", ",,updates.example.com,"));
}

TEST (Config, ValidOnlyWithAUsableVersionChannelPlatformAndLink)
{
    EXPECT_TRUE (validConfig().valid());

    // Changes each run on a fresh copy of the baseline, which is stable on linux with no audience.
    const struct { const char* what; std::function<void (Config&)> change; bool valid; } cases[] = {
        { "bad version", [] (Config& c) { c.version = "1.4"; }, false },
        { "unknown channel", [] (Config& c) { c.channel = "nightly"; }, false },
        { "channel case", [] (Config& c) { c.channel = "Stable"; }, false },
        { "stable prerelease", [] (Config& c) { c.version = "1.0.0-beta"; }, false },
        { "beta prerelease", [] (Config& c) { c.version = "1.0.0-beta"; c.channel = "beta"; }, true },
        { "audience on stable", [] (Config& c) { c.audience = "studio"; }, false },
        { "private without audience", [] (Config& c) { c.channel = "private"; }, false },
        { "private with audience", [] (Config& c) { c.channel = "private"; c.audience = "studio"; }, true },
        { "windows", [] (Config& c) { c.platform = "windows"; }, true },
        { "macos", [] (Config& c) { c.platform = "macos"; }, true },
        { "unknown platform", [] (Config& c) { c.platform = "Linux"; }, false },
        { "plain http", [] (Config& c) { c.manifestUrl = "http://updates.example.com/m.json"; }, false },
        { "host not listed", [] (Config& c) { c.allowedHosts = "cdn.example.com"; }, false },
        { "no hosts", [] (Config& c) { c.allowedHosts = ""; }, false },
    };
    for (const auto& c : cases)
    {
        auto config = validConfig();
        c.change (config);
        EXPECT_EQ (config.valid(), c.valid) << c.what;
    }
}

TEST (Config, ThisBuildIsNotConfiguredAndNamesItself)
{
    // This build's settings, which lack a manifest link and hosts and so are not valid.
    const auto config = Config::configured();
    EXPECT_FALSE (config.valid());
    EXPECT_EQ (config.version, "0.19.1");
    EXPECT_EQ (config.channel, "stable");
    EXPECT_EQ (config.platform, "linux");
    EXPECT_EQ (config.buildId, juce::String (tesk::sourceBuildId));
    EXPECT_EQ (config.identity(), "0.19.1 / build " + juce::String (tesk::sourceBuildId).substring (0, 8) + " [stable]");
    // "|stable||linux|" shows that the manifest link, the audience and the host list are all empty
    // in this build.
    EXPECT_EQ (config.cacheKey(), expectedKey ("|stable||linux|"));
    // The key is stable across separate calls.
    EXPECT_EQ (config.cacheKey(), Config::configured().cacheKey());
}

TEST (Config, IdentityPrefersTheLabelAndShowsTheAudience)
{
    auto config = validConfig();
    // Without a label, the identity shows the version, the first eight characters of the build id,
    // and the channel in brackets.
    EXPECT_EQ (config.identity(), "1.4.0 / build 01234567 [stable]");
    config.channel = "private";
    config.audience = "studio";
    EXPECT_EQ (config.identity(), "1.4.0 / build 01234567 [private / studio]");
    // A label takes the place of the build part.
    config.label = "Festival";
    EXPECT_EQ (config.identity(), juce::String::fromUTF8 ("1.4.0 \xe2\x80\x94 Festival [private / studio]"));
    config.label.clear();
    config.buildId.clear();
    // With neither a label nor a build id, only the version and the bracket remain.
    EXPECT_EQ (config.identity(), "1.4.0 [private / studio]");
}

TEST (Config, CacheKeyHashesTheFiveEndpointFields)
{
    const auto base = validConfig();
    // The key hashes the manifest link, channel, audience, platform and hosts, joined by "|".
    EXPECT_EQ (base.cacheKey(),
               expectedKey (base.manifestUrl + "|stable||linux|" + base.allowedHosts));

    // Each change touches one of the five joined fields, and each must alter the key.
    const std::function<void (Config&)> endpointChanges[] = {
        [] (Config& c) { c.manifestUrl += "?"; },     [] (Config& c) { c.channel = "beta"; },
        [] (Config& c) { c.audience = "studio"; },    [] (Config& c) { c.platform = "macos"; },
        [] (Config& c) { c.allowedHosts += ",x.y"; },
    };
    for (const auto& change : endpointChanges)
    {
        auto config = base;
        change (config);
        EXPECT_NE (config.cacheKey(), base.cacheKey());
        EXPECT_EQ (config.cacheKey(), expectedKey (config.manifestUrl + "|" + config.channel + "|" + config.audience
                                                   + "|" + config.platform + "|" + config.allowedHosts));
    }

    // Version, label and build id are outside the key, so changing them keeps it the same.
    auto other = base;
    other.version = "9.9.9";
    other.label = "x";
    other.buildId = "y";
    EXPECT_EQ (other.cacheKey(), base.cacheKey());
}
