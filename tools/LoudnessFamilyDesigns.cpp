/*
 * Builds, once, a copy of the factory library in which the initial patches, the expansion family
 * and the workshop family stand as their families built them, and tells whether the finished
 * library still plays those designs. buildFamilyDesigns starts from factoryLibrary() and
 * overwrites entries through place, which keeps each entry's category. replacedByCuration compares
 * one built entry with the finished one.
 */
#include "LoudnessFamilyDesigns.h"

#include <string_view>

#include "library/FactoryCatalogue.h"
#include "library/FactoryFamilies.h"
#include "library/FactoryGainTables.h"
#include "library/FactoryLibrary.h"

namespace tesk::loudness
{
namespace
{
constexpr Param gainParam = 43;
constexpr Param firstResetParam = 94;
constexpr int firstExpansionIndex = 86; // the workshop family follows the expansion family directly

std::vector<FactoryPatch> buildFamilyDesigns()
{
    auto designs = factoryLibrary();
    const auto place = [&designs] (int factoryIndex, FactoryPatch patch)
    {
        // Factory index to vector slot: index 6 is slot 0 when firstLibraryFactoryIndex is 6. The
        // category is copied before the overwrite, so the categories stay the library's.
        auto& entry = designs[(size_t) (factoryIndex - firstLibraryFactoryIndex)];
        patch.category = entry.category;
        entry = std::move (patch);
    };

    const auto& initial = initialPatches();
    for (int i = 0; i < numInitialPatches; ++i)
    {
        auto patch = initial[(size_t) i];
        // The trim is added to the design's own gain, so the built sound plays at the level its
        // trim table gives it.
        patch.values[gainParam] += initialGainTrimsDb[(size_t) i];
        place (firstLibraryFactoryIndex + i, patch);
    }

    // The library resets everything from unison on for these two families before anything reads them.
    FactoryList later;
    appendExpansion (later);
    appendWorkshop (later);
    for (size_t i = 0; i < later.size(); ++i)
    {
        auto patch = later[i];
        for (int p = firstResetParam; p < numParams; ++p)
            patch.values[(size_t) p] = specs[(size_t) p].defaultValue;
        // Expansion entries land from 86 on and the workshop entries straight after them, because
        // both were appended to one list in that order.
        place (firstExpansionIndex + (int) i, patch);
    }
    return designs;
}
} // namespace

const std::vector<FactoryPatch>& familyDesigns()
{
    // A function-local static is initialised once, and concurrent first callers wait for it.
    static const auto designs = buildFamilyDesigns();
    return designs;
}

bool replacedByCuration (int factoryIndex)
{
    const auto i = (size_t) (factoryIndex - firstLibraryFactoryIndex);
    // Indices before the library or past its end report false.
    if (factoryIndex < firstLibraryFactoryIndex || i >= factoryLibrary().size())
        return false;
    const auto& built = familyDesigns()[i];
    const auto& final = factoryLibrary()[i];
    auto builtValues = built.values, finalValues = final.values;
    // The gain is zeroed in both copies, so a difference in gain alone never counts as a replaced
    // design.
    builtValues[gainParam] = finalValues[gainParam] = 0.0f;
    return std::string_view (built.name) != final.name || builtValues != finalValues || built.waveA != final.waveA
        || built.waveB != final.waveB || built.lfoShapes != final.lfoShapes || built.sequence != final.sequence;
}
} // namespace tesk::loudness
