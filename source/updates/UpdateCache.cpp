#include "updates/UpdateCache.h"

#include "processor/OutsideFile.h"
#include "updates/StrictJson.h"

#include <cmath>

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
} // namespace

CacheContent readCache (const juce::File& file)
{
    const auto read = readOutsideFile (file, largestCacheBytes);
    if (! read.wasRead())
        return {};

    const auto root = parseStrictJson ({ static_cast<const char*> (read.bytes.getData()), read.bytes.getSize() });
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
    file.replaceWithText (juce::JSON::toString (root, false, 15), false, false, "\r\n");
}
} // namespace tesk::updates
