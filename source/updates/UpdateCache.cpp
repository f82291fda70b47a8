#include "updates/UpdateCache.h"

#include "processor/OutsideFile.h"
#include "updates/StrictJson.h"

#include <cmath>
#include <string>
#include <string_view>

namespace tesk::updates
{
namespace
{
// The writer writes whole numbers. A huge or non-finite floating-point number would overflow the conversion,
// and so would the framework's conversion of some texts: none of them is a time.
juce::int64 readTime (const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return (juce::int64) value;
    if (value.isDouble())
    {
        const auto d = (double) value;
        return std::isfinite (d) && std::abs (d) < 9.0e18 ? (juce::int64) d : 0;
    }
    return 0;
}

// The framework's JSON writer escapes U+0007 as "\a", which JSON does not know; every other escape it writes
// is JSON's. Caches written so still read, and new ones are strict JSON, with "\u0007" in its place. A
// backslash only ever starts an escape pair, so a pair is stepped over whole ("\\a" stays as it is).
std::string withJsonBellEscape (std::string_view text)
{
    std::string result;
    result.reserve (text.size());
    for (size_t at = 0; at < text.size(); ++at)
    {
        if (text[at] != '\\' || at + 1 == text.size())
        {
            result += text[at];
            continue;
        }
        ++at;
        if (text[at] == 'a')
            result += "\\u0007";
        else
            result.append ({ '\\', text[at] });
    }
    return result;
}
} // namespace

CacheContent readCache (const juce::File& file)
{
    const auto read = readOutsideFile (file, largestCacheBytes);
    if (! read.wasRead())
        return {};

    const auto root = parseStrictJson (withJsonBellEscape ({ static_cast<const char*> (read.bytes.getData()), read.bytes.getSize() }));
    auto* object = root ? root->getDynamicObject() : nullptr;
    if (object == nullptr)
        return {};

    CacheContent content;
    content.lastAttempt = readTime (object->getProperty ("lastAttempt"));
    content.lastSuccess = readTime (object->getProperty ("lastSuccess"));
    if (const auto& manifest = object->getProperty ("manifest"); manifest.isString())
        content.manifest = manifest.toString();
    return content;
}

void writeCache (const juce::File& file, const CacheContent& content)
{
    auto* object = new juce::DynamicObject();
    const juce::var root (object);
    object->setProperty ("lastAttempt", content.lastAttempt);
    object->setProperty ("lastSuccess", content.lastSuccess);
    object->setProperty ("manifest", content.manifest);

    if (! file.getParentDirectory().createDirectory())
        return;
    const auto text = withJsonBellEscape (juce::JSON::toString (root, false, 15).toRawUTF8());
    file.replaceWithText (juce::String::fromUTF8 (text.data(), (int) text.size()), false, false, "\r\n");
}
} // namespace tesk::updates
