#pragma once

// Readers of the factory library's patches, defined once for every library test: the test program compiles
// several test files as one translation unit, where a second definition would not compile.

#include "library/FactoryLibrary.h"
#include "processor/ParameterTable.h"

namespace librarytest
{
/** The library entry of factory index `factoryIndex` (6 and up). */
inline const tesk::FactoryPatch& entry (int factoryIndex)
{
    return tesk::factoryLibrary().at ((size_t) (factoryIndex - 6));
}

/** The value of parameter `id` in `p`. */
inline float v (const tesk::FactoryPatch& p, const char* id)
{
    return p.values[(size_t) tesk::paramIndex (id)];
}
} // namespace librarytest
