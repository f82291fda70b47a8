#include "updates/UpdateCache.h"

#include "updates/BoundedJson.h"

#include <cmath>

namespace tesk::updates
{
namespace
{
// A time written as a huge or non-finite floating-point number would overflow the conversion: none then.
juce::int64 readTime (const juce::var& value)
{
    if (value.isDouble())
    {
        const auto d = (double) value;
        return std::isfinite (d) && std::abs (d) < 9.0e18 ? (juce::int64) d : 0;
    }
    return (juce::int64) value;
}
} // namespace

CacheContent readCache (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > (juce::int64) largestCacheBytes)
        return {};

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.getSize() > largestCacheBytes)
        return {};
    const auto text = decodeUtf8 (bytes.getData(), bytes.getSize());
    if (! text || ! boundedJson (*text, largestCacheBytes))
        return {};

    const auto root = parseStrictJson (*text);
    auto* object = root.getDynamicObject();
    if (object == nullptr)
        return {};

    CacheContent content;
    content.lastAttempt = readTime (object->getProperty ("lastAttempt"));
    content.lastSuccess = readTime (object->getProperty ("lastSuccess"));
    content.manifest = object->getProperty ("manifest").toString();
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
    file.replaceWithText (juce::JSON::toString (root, false, 15), false, false, "\r\n");
}
} // namespace tesk::updates
