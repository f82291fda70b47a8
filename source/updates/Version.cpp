/*
 * Parses version texts of the form major.minor.patch, with an optional pre-release after "-" and
 * optional build data after "+", and orders them. Build data is dropped at parse time, so two
 * versions that differ only in build data compare as equal.
 */
#include "updates/Version.h"

#include <regex>
#include <string>

namespace tesk::updates
{
namespace
{
constexpr int longestVersionText = 128;

const std::regex& versionPattern()
{
    // Core numbers may not have leading zeros, while pre-release identifiers are checked for
    // leading zeros only after the match.
    static const std::regex pattern (
        R"(^((0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*))(-([0-9A-Za-z-]+(\.[0-9A-Za-z-]+)*))?)"
        R"((\+([0-9A-Za-z-]+(\.[0-9A-Za-z-]+)*))?$)",
        std::regex::ECMAScript);
    return pattern;
}

bool isNumeric (const juce::String& identifier)
{
    return identifier.isNotEmpty() && identifier.containsOnly ("0123456789");
}

// Turns the unbounded result of String::compare into -1, 0 or 1.
int sign (int value) { return (value > 0) - (value < 0); }

// Digit strings without leading zeros: the longer one is the larger; equal lengths compare as text.
int compareNumeric (const juce::String& a, const juce::String& b)
{
    // Compares digit texts by length and then as text, so numbers of any size work without
    // conversion: "10" against "9" is longer and therefore larger.
    if (a.length() != b.length())
        return a.length() < b.length() ? -1 : 1;
    return sign (a.compare (b));
}

int compareIdentifier (const juce::String& a, const juce::String& b)
{
    const bool aNumeric = isNumeric (a);
    const bool bNumeric = isNumeric (b);
    if (aNumeric && bNumeric)
        return compareNumeric (a, b);
    // A numeric identifier ranks below an alphanumeric one, so "1" is below "alpha".
    if (aNumeric != bNumeric)
        return aNumeric ? -1 : 1;
    return sign (a.compare (b)); // code point order
}
} // namespace

std::optional<Version> Version::parse (const juce::String& text)
{
    // Too long a text is refused before the regex runs.
    if (text.length() > longestVersionText)
        return std::nullopt;

    const std::string utf8 = text.toStdString();
    if (! std::regex_match (utf8, versionPattern()))
        return std::nullopt;

    const auto withoutBuild = text.upToFirstOccurrenceOf ("+", false, false);
    Version version;
    // The regex guarantees exactly three core parts, which compare relies on when it indexes 0 to
    // 2.
    version.core = juce::StringArray::fromTokens (withoutBuild.upToFirstOccurrenceOf ("-", false, false), ".", "");
    if (withoutBuild.containsChar ('-'))
        version.prerelease = juce::StringArray::fromTokens (withoutBuild.fromFirstOccurrenceOf ("-", false, false),
                                                            ".", "");

    // Refuses identifiers such as "01", which the regex lets through.
    for (const auto& identifier : version.prerelease)
        if (isNumeric (identifier) && identifier.length() >= 2 && identifier[0] == '0')
            return std::nullopt;

    return version;
}

int Version::compare (const Version& other) const
{
    for (int i = 0; i < 3; ++i)
        if (const int order = compareNumeric (core[i], other.core[i]); order != 0)
            return order;

    // A release ranks above its own pre-releases, so 1.0.0 is above 1.0.0-beta.
    if (prerelease.isEmpty() != other.prerelease.isEmpty())
        return prerelease.isEmpty() ? 1 : -1;

    const int shared = juce::jmin (prerelease.size(), other.prerelease.size());
    for (int i = 0; i < shared; ++i)
        if (const int order = compareIdentifier (prerelease[i], other.prerelease[i]); order != 0)
            return order;

    // When all shared identifiers are equal, the longer list ranks higher, so 1.0.0-alpha is below
    // 1.0.0-alpha.1.
    if (prerelease.size() != other.prerelease.size())
        return prerelease.size() < other.prerelease.size() ? -1 : 1;
    return 0;
}
} // namespace tesk::updates
