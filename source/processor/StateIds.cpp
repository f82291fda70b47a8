/*
 * Maps a parameter id text to its index in specs through a hash map built once, on the first call,
 * from every spec's id.
 */
#include "processor/StateIds.h"

#include <string>
#include <unordered_map>

#include "processor/ParameterTable.h"

namespace tesk::stateIds
{
int parameterIndex (const juce::String& text)
{
    static const auto byId = []
    {
        std::unordered_map<std::string, int> map;
        for (int i = 0; i < numParams; ++i)
            map.emplace (specs[(size_t) i].id, i);
        return map;
    }();

    const auto found = byId.find (text.toStdString());
    return found != byId.end() ? found->second : -1;
}
} // namespace tesk::stateIds
