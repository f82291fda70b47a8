/*
 * Builds blank factory patches and reads or writes their values by parameter id, which paramIndex
 * turns into a table position; an unknown id throws std::logic_error, and a null id is named
 * "(null)" in the message.
 */
#include "FactoryPatch.h"

#include <stdexcept>
#include <string>

namespace tesk
{
namespace
{
Param requireParam (const char* id)
{
    const Param index = paramIndex (id);
    if (index < 0)
        throw std::logic_error (std::string ("unknown parameter id in a factory design: ") + (id != nullptr ? id : "(null)"));
    return index;
}
} // namespace

FactoryPatch blankPatch()
{
    FactoryPatch patch {};
    patch.category = "";
    patch.name = "";
    patch.description = "";
    for (int i = 0; i < numParams; ++i)
        patch.values[(size_t) i] = specs[(size_t) i].defaultValue;
    // Written after the defaults loop, so the gain ends at blankPatchGainDb rather than the
    // parameter's own default.
    patch.values[(size_t) paramIndex ("gain")] = blankPatchGainDb;
    patch.lfo2Preset = -1;
    patch.lfo3Preset = -1;
    return patch;
}

void setValue (FactoryPatch& patch, const char* id, float value)
{
    patch.values[(size_t) requireParam (id)] = value;
}

float valueOf (const FactoryPatch& patch, const char* id)
{
    return patch.values[(size_t) requireParam (id)];
}
} // namespace tesk
