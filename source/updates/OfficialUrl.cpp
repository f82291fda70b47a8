/*
 * Decides whether a link may be fetched or opened: an https prefix, a host made of lower-case
 * dotted labels, and an exact match with one entry of a comma-separated list.
 */
#include "updates/OfficialUrl.h"

#include <regex>
#include <string>

namespace tesk::updates
{
namespace
{
constexpr int longestUrl = 2048;
const juce::String scheme ("https://");

const std::regex& hostPattern()
{
    static const std::regex pattern (R"(^[a-z0-9-]+(\.[a-z0-9-]+)+$)", std::regex::ECMAScript);
    return pattern;
}
} // namespace

bool officialUrl (const juce::String& url, const juce::String& allowedHosts)
{
    if (url.length() > longestUrl || ! url.startsWith (scheme) || url.containsAnyOf ("\\@\r\n\t #"))
        return false;

    // The host is the text up to the first slash, so a port such as ":443" or a "?" query is kept
    // in it and then fails the pattern.
    const auto host = url.substring (scheme.length()).upToFirstOccurrenceOf ("/", false, false);
    if (! std::regex_match (host.toStdString(), hostPattern()))
        return false;

    // Split by hand: every piece counts, empty ones too, with no trimming and no quoting.
    int start = 0;
    // For example, "a.com,,b.com" yields "a.com", "" and "b.com"; an empty piece never matches,
    // because the pattern refuses an empty host.
    for (;;)
    {
        const int comma = allowedHosts.indexOfChar (start, ',');
        const auto piece = allowedHosts.substring (start, comma < 0 ? allowedHosts.length() : comma);
        if (piece == host)
            return true;
        if (comma < 0)
            return false;
        start = comma + 1;
    }
}
} // namespace tesk::updates
