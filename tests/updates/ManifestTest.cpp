/*
 * Tests evaluate, which turns manifest text and an installed Config into a Snapshot, along with
 * its helpers boundedJson and decodeUtf8. Manifests are assembled as text: release() builds one
 * release object whose members can be replaced, dropped or extended, and manifest() wraps releases
 * with a schema version. The main table maps each rule (size and nesting limits, strict JSON, the
 * schema, required fields, release metadata, flags, the minimum version, duplicate targets and
 * matching) to its exact state and message. Other tests cover the offered release's fields, the
 * minimum version, the installed version, malformed JSON and UTF-8, characters outside the basic
 * plane, and the two helpers on their own.
 */
#include "updates/BoundedJson.h"
#include "updates/Manifest.h"

#include <gtest/gtest.h>

#include <chrono>

using tesk::updates::Config;
using tesk::updates::evaluate;
using tesk::updates::Snapshot;

namespace
{
// Each rule group has its own message, and the tables below expect them word for word.
const juce::String invalid ("Invalid update manifest.");
// For text over 32,768 bytes, nesting deeper than 16, or brackets and strings that do not balance.
const juce::String oversized ("Invalid or oversized update manifest.");
const juce::String fields ("Update manifest has missing or invalid fields.");
// For a release field of the wrong form, a link that is not https or whose host is not trusted, or
// a message too long or holding a line break.
const juce::String metadata ("Invalid release metadata or untrusted link.");
const juce::String flag ("Invalid update flag.");
const juce::String minimum ("Invalid minimum supported version.");
// For two releases of the same platform and channel, even with different versions.
const juce::String duplicate ("Duplicate release target.");
const juce::String none ("No compatible release in this channel.");
// Names the channel; the private-channel case expects the same message with "private".
const juce::String upToDate ("You are up to date in the stable channel.");

// The default installed build: version 1.4.0 unless given, channel stable and platform linux,
// trusting the two hosts the default release links use.
Config installed (juce::String version = "1.4.0")
{
    return { version, "stable", "", "https://updates.example.com/m.json", "updates.example.com,cdn.example.com",
             "", "linux", "abc" };
}

// One release object; every field can be replaced or removed (an empty replacement removes it) and extra
// raw members appended.
juce::String release (std::map<juce::String, juce::String> overrides = {}, juce::String extra = {})
{
    // The defaults, in output order; each value is raw JSON text, so strings carry their quotes.
    std::vector<std::pair<juce::String, juce::String>> members = {
        { "version", "\"1.5.0\"" },
        { "channel", "\"stable\"" },
        { "platform", "\"linux\"" },
        { "updateUrl", "\"https://updates.example.com/vintrel/1.5.0\"" },
        { "releaseNotesUrl", "\"https://cdn.example.com/notes/1.5.0\"" },
        { "message", "\"Smoother unison.\"" },
    };
    // A replaced member keeps its place in the order.
    for (auto& [key, value] : members)
        if (auto found = overrides.find (key); found != overrides.end())
            value = found->second;
    // Keys not among the defaults, such as "audience" or "mandatory", are appended after them.
    for (const auto& [key, value] : overrides)
        if (std::none_of (members.begin(), members.end(), [&] (auto& m) { return m.first == key; }))
            members.push_back ({ key, value });

    juce::StringArray parts;
    for (const auto& [key, value] : members)
        if (value.isNotEmpty())
            parts.add ("\"" + key + "\": " + value);
    if (extra.isNotEmpty())
        parts.add (extra);
    return "{" + parts.joinIntoString (", ") + "}";
}

juce::String manifest (juce::StringArray releases, juce::String schema = "1")
{
    // schema goes in as raw text, so "\"1\"" yields a string schema and "1.0" a fractional one.
    return "{\"schemaVersion\": " + schema + ", \"releases\": [" + releases.joinIntoString (", ") + "]}";
}

// Adds quotes only; the caller must already have escaped s.
juce::String quoted (const juce::String& s) { return "\"" + s + "\""; }
} // namespace

TEST (Manifest, EvaluatesEveryRuleToItsStateAndMessage)
{
    const auto other = release ({ { "platform", "\"windows\"" } });
    // The root object is the first level, so depth - 1 arrays inside "x" give a total depth of
    // depth: nested(16) is the object plus 15 arrays.
    const auto nested = [] (int depth) {
        return "{\"schemaVersion\": 1, \"releases\": [], \"x\": " + juce::String::repeatedString ("[", depth - 1)
               + juce::String::repeatedString ("]", depth - 1) + "}";
    };
    // Each release names its own platform p0, p1 and so on, so none duplicates another and none
    // matches linux; only the count decides.
    juce::StringArray sixtyFour, sixtyFive;
    for (int i = 0; i < 65; ++i)
    {
        const auto r = release ({ { "platform", quoted ("p" + juce::String (i)) } });
        if (i < 64)
            sixtyFour.add (r);
        sixtyFive.add (r);
    }
    // Inserts spaces before "releases" to reach an exact byte size, which must not be smaller than
    // the text's current size.
    const auto padded = [] (juce::String text, int bytes) {
        return text.replace ("\"releases\"", juce::String::repeatedString (" ", bytes - text.getNumBytesAsUTF8()) + "\"releases\"");
    };
    const auto base = manifest ({ release() });

    // Cases worth noting: unbalanced and unterminated text gets the size message, not the JSON
    // one; every release is checked, whatever its platform, so a bad flag or link on another
    // platform fails the whole manifest even after a match; two private releases for different
    // audiences are not duplicates; and build metadata stays in the offered version's message.
    const struct { const char* what; juce::String text; int state; juce::String message; } cases[] = {
        // Structure and size.
        { "empty text", "", Snapshot::failed, invalid },
        { "32,768 bytes", padded (base, 32768), Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
        { "32,769 bytes", padded (base, 32769), Snapshot::failed, oversized },
        { "nesting 16", nested (16), Snapshot::noCompatibleRelease, none },
        { "nesting 17", nested (17), Snapshot::failed, oversized },
        { "unbalanced", base + "]", Snapshot::failed, oversized },
        { "unterminated string", "{\"schemaVersion\": 1, \"releases\": [], \"x\": \"abc}", Snapshot::failed, oversized },
        { "brackets and escaped quotes in strings", manifest ({ release ({ { "message", "\"[{ \\\"quoted\\\" }\"" } }) }),
          Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
        { "root is an array", "[" + release() + "]", Snapshot::failed, invalid },
        { "not JSON", "{schemaVersion: 1}", Snapshot::failed, invalid },
        { "text after the root", base + " x", Snapshot::failed, invalid },
        { "second root", base + "{}", Snapshot::failed, invalid },
        { "white space after the root", base + " \r\n\t", Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
        { "single-quoted string", manifest ({ release ({ { "message", "'hi'" } }) }), Snapshot::failed, invalid },
        // The schema.
        { "schema 1.0", manifest ({}, "1.0"), Snapshot::failed, invalid },
        { "schema 2", manifest ({}, "2"), Snapshot::failed, invalid },
        { "schema as text", manifest ({}, "\"1\""), Snapshot::failed, invalid },
        { "schema wrapping to 1", manifest ({}, "18446744073709551617"), Snapshot::failed, invalid },
        { "schema with leading zeros", manifest ({}, "0000000000000000001"), Snapshot::failed, invalid },
        { "schema of 19 digits", manifest ({}, "1000000000000000001"), Snapshot::failed, invalid },
        { "schema beyond 64 bits", manifest ({}, "-18446744073709551615"), Snapshot::failed, invalid },
        { "no schema", "{\"releases\": []}", Snapshot::failed, invalid },
        { "releases not an array", "{\"schemaVersion\": 1, \"releases\": {}}", Snapshot::failed, invalid },
        { "no releases member", "{\"schemaVersion\": 1}", Snapshot::failed, invalid },
        { "empty releases", manifest ({}), Snapshot::noCompatibleRelease, none },
        { "64 releases", manifest (sixtyFour), Snapshot::noCompatibleRelease, none },
        { "65 releases", manifest (sixtyFive), Snapshot::failed, invalid },
        // Required fields.
        { "release not an object", manifest ({ "\"1.5.0\"" }), Snapshot::failed, fields },
        { "release is an array", manifest ({ "[]" }), Snapshot::failed, fields },
        { "no version", manifest ({ release ({ { "version", "" } }) }), Snapshot::failed, fields },
        { "empty channel", manifest ({ release ({ { "channel", "\"\"" } }) }), Snapshot::failed, fields },
        { "numeric platform", manifest ({ release ({ { "platform", "1" } }) }), Snapshot::failed, fields },
        { "no release notes", manifest ({ release ({ { "releaseNotesUrl", "" } }) }), Snapshot::failed, fields },
        { "null message", manifest ({ release ({ { "message", "null" } }) }), Snapshot::failed, fields },
        // Release metadata, for any platform.
        { "bad version", manifest ({ release ({ { "version", "\"1.5\"" } }) }), Snapshot::failed, metadata },
        { "unknown channel", manifest ({ release ({ { "channel", "\"nightly\"" } }) }), Snapshot::failed, metadata },
        { "stable prerelease", manifest ({ release ({ { "version", "\"1.5.0-rc.1\"" } }) }), Snapshot::failed, metadata },
        { "stable with audience", manifest ({ release ({ { "audience", "\"studio\"" } }) }), Snapshot::failed, metadata },
        { "stable with empty audience", manifest ({ release ({ { "audience", "\"\"" } }) }), Snapshot::failed, metadata },
        { "private without audience", manifest ({ release ({ { "channel", "\"private\"" } }) }), Snapshot::failed, metadata },
        { "private with numeric audience", manifest ({ release ({ { "channel", "\"private\"" }, { "audience", "7" } }) }),
          Snapshot::failed, metadata },
        { "message of 240", manifest ({ release ({ { "message", quoted (juce::String::repeatedString ("m", 240)) } }) }),
          Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
        { "message of 241 elsewhere", manifest ({ release ({ { "platform", "\"macos\"" }, { "message", quoted (juce::String::repeatedString ("m", 241)) } }) }),
          Snapshot::failed, metadata },
        { "message with line feed", manifest ({ release ({ { "message", "\"a\\nb\"" } }) }), Snapshot::failed, metadata },
        { "message with return", manifest ({ release ({ { "message", "\"a\\rb\"" } }) }), Snapshot::failed, metadata },
        { "untrusted update link", manifest ({ release ({ { "updateUrl", "\"https://evil.net/\"" } }) }), Snapshot::failed, metadata },
        { "plain http notes", manifest ({ release ({ { "releaseNotesUrl", "\"http://cdn.example.com/\"" } }) }), Snapshot::failed, metadata },
        { "broken link for another beta platform",
          manifest ({ release(), release ({ { "channel", "\"beta\"" }, { "platform", "\"macos\"" }, { "updateUrl", "\"https://Updates.example.com/\"" } }) }),
          Snapshot::failed, metadata },
        // Flags.
        { "mandatory as text", manifest ({ release ({ { "mandatory", "\"true\"" } }) }), Snapshot::failed, flag },
        { "security as number", manifest ({ release ({ { "securityUpdate", "1" } }) }), Snapshot::failed, flag },
        { "null flag", manifest ({ release ({ { "mandatory", "null" } }) }), Snapshot::failed, flag },
        // Minimum supported version.
        { "minimum not a version", manifest ({ release ({ { "minimumSupportedVersion", "\"one\"" } }) }), Snapshot::failed, minimum },
        { "minimum as number", manifest ({ release ({ { "minimumSupportedVersion", "1" } }) }), Snapshot::failed, minimum },
        { "minimum above the release", manifest ({ release ({ { "minimumSupportedVersion", "\"1.5.1\"" } }) }), Snapshot::failed, minimum },
        { "minimum equal to the release", manifest ({ release ({ { "minimumSupportedVersion", "\"1.5.0\"" } }) }), Snapshot::noCompatibleRelease, none },
        { "minimum at the installed one", manifest ({ release ({ { "minimumSupportedVersion", "\"1.4.0\"" } }) }),
          Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
        // Targets.
        { "duplicate target", manifest ({ other, release ({ { "platform", "\"windows\"" }, { "version", "\"2.0.0\"" } }) }), Snapshot::failed, duplicate },
        { "same channel for two audiences",
          manifest ({ release ({ { "channel", "\"private\"" }, { "audience", "\"a\"" } }), release ({ { "channel", "\"private\"" }, { "audience", "\"b\"" } }) }),
          Snapshot::noCompatibleRelease, none },
        { "a later failure after a match", manifest ({ release(), release ({ { "platform", "\"macos\"" }, { "mandatory", "0" } }) }), Snapshot::failed, flag },
        // Matching.
        { "other platform only", manifest ({ other }), Snapshot::noCompatibleRelease, none },
        { "other channel only", manifest ({ release ({ { "channel", "\"beta\"" } }) }), Snapshot::noCompatibleRelease, none },
        { "platform case differs", manifest ({ release ({ { "platform", "\"Linux\"" } }) }), Snapshot::noCompatibleRelease, none },
        { "same version", manifest ({ release ({ { "version", "\"1.4.0\"" } }) }), Snapshot::upToDate, upToDate },
        { "lower version", manifest ({ release ({ { "version", "\"1.3.9\"" } }) }), Snapshot::upToDate, upToDate },
        { "higher version with build metadata", manifest ({ other, release ({ { "version", "\"1.10.0+build.7\"" } }) }),
          Snapshot::updateAvailable, "Vintrel 1.10.0+build.7 is available." },
        { "unknown members ignored", manifest ({ release ({ { "size", "12345" } }, "\"notes\": {\"x\": [1, 2.5e3]}") }),
          Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
    };

    // evaluate alone never marks a check under way or sets a success time, and it offers a release
    // only with updateAvailable.
    for (const auto& c : cases)
    {
        const auto s = evaluate (c.text, installed());
        EXPECT_EQ (s.state, c.state) << c.what;
        EXPECT_EQ (s.message, c.message) << c.what;
        EXPECT_FALSE (s.checking) << c.what;
        EXPECT_EQ (s.lastSuccess, 0) << c.what;
        if (c.state != Snapshot::updateAvailable)
            EXPECT_TRUE (s.release.version.isEmpty()) << c.what;
    }
}

TEST (Manifest, OffersTheMatchingReleaseWithItsFlags)
{
    const auto text = manifest ({ release ({ { "platform", "\"macos\"" }, { "version", "\"9.0.0\"" } }),
                                  release ({ { "mandatory", "true" }, { "message", "\"Caf\\u00e9 fixes.\"" } }) });
    const auto s = evaluate (text, installed());
    ASSERT_EQ (s.state, Snapshot::updateAvailable);
    EXPECT_EQ (s.release.version, "1.5.0");
    EXPECT_EQ (s.release.updateUrl, "https://updates.example.com/vintrel/1.5.0");
    EXPECT_EQ (s.release.releaseNotesUrl, "https://cdn.example.com/notes/1.5.0");
    EXPECT_EQ (s.release.message, juce::String::fromUTF8 ("Caf\xc3\xa9 fixes."));
    EXPECT_TRUE (s.release.mandatory);
    EXPECT_FALSE (s.release.securityUpdate);

    // 1.5.0-beta.10 must rank above 1.5.0-beta.2, so prerelease parts compare as numbers, not as
    // text; the stable release is ignored in the beta channel.
    auto beta = installed ("1.5.0-beta.2");
    beta.channel = "beta";
    const auto betaText = manifest ({ release(), release ({ { "channel", "\"beta\"" }, { "version", "\"1.5.0-beta.10\"" },
                                                            { "securityUpdate", "true" }, { "mandatory", "false" } }) });
    const auto b = evaluate (betaText, beta);
    ASSERT_EQ (b.state, Snapshot::updateAvailable);
    EXPECT_EQ (b.message, "Vintrel 1.5.0-beta.10 is available.");
    EXPECT_TRUE (b.release.securityUpdate);
    EXPECT_FALSE (b.release.mandatory);

    auto privateBuild = installed();
    privateBuild.channel = "private";
    privateBuild.audience = "studio";
    // The 3.0.0 release is for another audience and skipped; the matching one equals the installed
    // 1.4.0, so the build is up to date.
    const auto privateText = manifest ({ release ({ { "channel", "\"private\"" }, { "audience", "\"other\"" }, { "version", "\"3.0.0\"" } }),
                                         release ({ { "channel", "\"private\"" }, { "audience", "\"studio\"" }, { "version", "\"1.4.0\"" } }) });
    const auto p = evaluate (privateText, privateBuild);
    EXPECT_EQ (p.state, Snapshot::upToDate);
    EXPECT_EQ (p.message, "You are up to date in the private channel.");
}

TEST (Manifest, ARequiredNewerMinimumLeavesTheReleaseUnoffered)
{
    // A minimum of 1.5.0 keeps 2.0.0 from a 1.4.0 build, which gets noCompatibleRelease, but
    // offers it to 1.5.0.
    const auto text = manifest ({ release ({ { "version", "\"2.0.0\"" }, { "minimumSupportedVersion", "\"1.5.0\"" } }) });
    EXPECT_EQ (evaluate (text, installed ("1.4.0")).state, Snapshot::noCompatibleRelease);
    EXPECT_EQ (evaluate (text, installed ("1.5.0")).state, Snapshot::updateAvailable);
}

TEST (Manifest, AnInstalledVersionThatDoesNotParseFailsAfterTheStructure)
{
    // An installed version that does not parse is reported only once the structure is sound; with
    // schema 2 the schema error comes first.
    EXPECT_EQ (evaluate (manifest ({}), installed ("1.4")).message, "Invalid installed version.");
    EXPECT_EQ (evaluate (manifest ({}, "2"), installed ("1.4")).message, invalid);
}

// Every malformed form must give the plain invalid message and state within a second.
TEST (Manifest, TextThatIsNotJsonIsAnInvalidManifest)
{
    // Each fault sits in a manifest that is valid without it, as the value of a member nobody reads or in the
    // release message, so the fault alone decides. The bytes go into the text as they are, valid UTF-8 or not.
    const auto raw = [] (const std::string& bytes) {
        // Builds the string from the byte range as given, with no check and no stop at a zero
        // byte, so invalid sequences reach evaluate.
        return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
    };
    const auto spliced = [&] (const juce::String& pattern, const std::string& bytes) {
        auto text = pattern.toStdString();
        // Replaces the first "@" in the pattern; each pattern here holds exactly one.
        return raw (text.replace (text.find ("@"), 1, bytes));
    };
    // The bytes become the value of an extra member that no rule reads.
    const auto withValue = [&] (const std::string& value) { return spliced (manifest ({ release ({}, "\"extra\": @") }), value); };
    const auto withMessage = [&] (const std::string& text) {
        return spliced (manifest ({ release ({ { "message", "\"@\"" } }) }), text);
    };
    const auto base = manifest ({ release() }).toStdString();

    // Valid forms in the same two slots are accepted first, so each failure below is owed to its
    // own defect alone; 1e-400 passes here while 1e400 fails below.
    ASSERT_EQ (evaluate (withValue ("[1, -0, 2.5e-3, 1E+2, 1e-400, 18446744073709551616, \"\\ud83c\\udfb9\", {\"\\u00e9\": null}]"),
                         installed()).state, Snapshot::updateAvailable);
    ASSERT_EQ (evaluate (withMessage ("Caf\xc3\xa9 \xf0\x9f\x8e\xb9 \x7f"), installed()).state, Snapshot::updateAvailable);

    const struct { const char* what; juce::String text; } cases[] = {
        { "trailing comma in an array", withValue ("[1, 2,]") },
        { "trailing comma in an object", withValue ("{\"a\": 1,}") },
        { "trailing comma after the last release", raw (manifest ({ release() + "," }).toStdString()) },
        { "unknown escape", withMessage ("a\\qb") },
        { "raw control character", withMessage ("a\x01" "b") },
        { "raw tab", withMessage ("a\tb") },
        { "leading zero", withValue ("01") },
        { "leading zero after a minus", withValue ("-01") },
        { "'-,,' as a number", withValue ("[-,,]") },
        { "a minus before a non-digit", withValue ("[-~999999999999999999]") },
        { "plus sign", withValue ("+1") },
        { "fraction without digits", withValue ("1.") },
        { "fraction without integer", withValue (".5") },
        { "exponent without digits", withValue ("1e+") },
        { "hexadecimal", withValue ("0x1F") },
        { "NaN", withValue ("NaN") },
        { "infinity", withValue ("-Infinity") },
        { "number beyond a double", withValue ("1e400") },
        { "capitalised literal", withValue ("True") },
        { "comment", withValue ("1 /* note */") },
        { "single-quoted member name", withValue ("{'a': 1}") },
        { "member without colon", withValue ("{\"a\" 1}") },
        { "empty member name", withValue ("{\"\": 1}") },
        { "U+0000 escape", withMessage ("a\\u0000b") },
        { "encoded surrogate", withMessage ("a\xed\xa0\x80" "b") },
        { "lone high surrogate escape", withMessage ("a\\ud800b") },
        { "lone low surrogate escape", withMessage ("a\\udc00b") },
        { "reversed surrogate escapes", withMessage ("\\udf39\\ud83c") },
        { "byte that is never UTF-8", withMessage ("a\xff") },
        { "truncated sequence", withMessage ("caf\xc3") },
        { "overlong sequence", withMessage ("\xc0\xaf") },
        { "code point above U+10FFFF", withMessage ("\xf4\x90\x80\x80") },
        { "lone continuation byte", withMessage ("\x80") },
        { "non-ASCII outside a string", withValue ("\xc3\xa9") },
        { "truncated sequence ending the text", raw (base + "\xf0") },
        { "byte-order mark twice", raw ("\xef\xbb\xbf\xef\xbb\xbf" + base) },
    };
    for (const auto& c : cases)
    {
        const auto started = std::chrono::steady_clock::now();
        const auto s = evaluate (c.text, installed());
        // Bounds the time spent on malformed input as well as the outcome.
        EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (1)) << c.what;
        EXPECT_EQ (s.state, Snapshot::failed) << c.what;
        EXPECT_EQ (s.message, invalid) << c.what;
        EXPECT_TRUE (s.release.version.isEmpty()) << c.what;
    }
}

// A surrogate-pair escape counts as one character, the same as the character written out.
TEST (Manifest, TextBeyondTheBasicPlaneReadsAsWritten)
{
    // A surrogate-pair escape is one character, the same as the character written out.
    const auto expected = juce::String::fromUTF8 ("Keys \xf0\x9f\x8e\xb9 and \xf0\x9d\x84\x9e clefs");
    for (const auto& written : { juce::String ("Keys \\ud83c\\udfb9 and \\ud834\\udd1e clefs"), expected })
    {
        const auto s = evaluate (manifest ({ release ({ { "message", quoted (written) } }) }), installed());
        ASSERT_EQ (s.state, Snapshot::updateAvailable) << written;
        EXPECT_EQ (s.release.message, expected);
    }

    const auto pianos = [] (int count) { return quoted (juce::String::repeatedString ("\\ud83c\\udfb9", count)); };
    // 240 escaped pairs give a 240-character message, accepted, and 241 are refused, so the
    // message limit counts characters, not UTF-16 units or bytes.
    EXPECT_EQ (evaluate (manifest ({ release ({ { "message", pianos (240) } }) }), installed()).release.message.length(), 240);
    EXPECT_EQ (evaluate (manifest ({ release ({ { "message", pianos (241) } }) }), installed()).message, metadata);
}

// boundedJson takes a byte limit and refuses depth beyond 16, brackets that do not balance and
// strings left open; brackets inside strings do not count, and a backslash escapes the next
// character.
TEST (BoundedJson, CountsOnlyBracketsOutsideStrings)
{
    using tesk::updates::boundedJson;
    // "[\"\\\\\"]" closes its string after an escaped backslash and balances; one more "]" does
    // not.
    const struct { juce::String text; unsigned limit; bool accepted; } cases[] = {
        { "", 10, true },
        { "{}", 2, true },
        { "{}", 1, false },
        { juce::String::fromUTF8 ("\"\xc3\xa9\""), 3, false }, // counted in UTF-8 bytes, not characters
        { juce::String::fromUTF8 ("\"\xc3\xa9\""), 4, true },
        { "[\"]\"]", 100, true },
        { "[\"\\\"]\"]", 100, true },
        { "[\"\\\\\"]", 100, true },
        { "[\"\\\\\"]]", 100, false },
        { "][", 100, false },
        { "[", 100, false },
        { "\"", 100, false },
        { "[\"\\", 100, false },
        { juce::String::repeatedString ("[", 16) + juce::String::repeatedString ("]", 16), 100, true },
        { juce::String::repeatedString ("[", 17) + juce::String::repeatedString ("]", 17), 100, false },
        { "{[}]", 100, true }, // only depth counts; the parser refuses the rest
    };
    for (const auto& c : cases)
        EXPECT_EQ (boundedJson (c.text, c.limit), c.accepted) << c.text;
}

// decodeUtf8 returns a value only for valid UTF-8 without zero bytes.
TEST (StrictJson, DecodesOnlyValidUtf8WithoutZeroBytes)
{
    using tesk::updates::decodeUtf8;
    const struct { std::string bytes; bool valid; } cases[] = {
        { "", true },
        { "{\"a\": \"caf\xc3\xa9\"}", true },
        { "\xf0\x9f\x8e\xb9", true },
        { "caf\xc3", false },
        { "\xc3\x28", false },
        { "\xff", false },
        { "\xed\xa0\x80", false }, // an encoded surrogate, which the framework's own check lets pass
        { "\xed\x9f\xbf\xee\x80\x80", true }, // U+D7FF and U+E000, either side of the surrogates
        { "\xf4\x8f\xbf\xbf", true }, // U+10FFFF, the last code point
        { "\xf4\x90\x80\x80", false },
        { "\xf5\x80\x80\x80", false },
        { "\xc0\xaf", false }, // overlong forms
        { "\xe0\x80\xaf", false },
        { "\xf0\x80\x80\xaf", false },
        { "\xc2\x80", true }, // and the shortest forms right above them
        { "\xe0\xa0\x80", true },
        { "\xf0\x90\x80\x80", true },
        { "\x80", false },
        { "a\xf0\x9f\x8e", false },
        { std::string ("{}\0{}", 5), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (decodeUtf8 (c.bytes.data(), c.bytes.size()).has_value(), c.valid) << c.bytes;
    // The decoded value matches the framework's own decoding of the same bytes.
    EXPECT_EQ (*decodeUtf8 ("caf\xc3\xa9", 5), juce::String::fromUTF8 ("caf\xc3\xa9"));
}
