#include "FactoryLibrary.h"

#include <stdexcept>
#include <string>

#include "FactoryCatalogue.h"
#include "FactoryFamilies.h"
#include "FactoryGainTables.h"

namespace tesk
{
namespace
{
constexpr Param gainParam = 43;
constexpr Param firstResetParam = 94; // unison onwards: everything added after the first families existed

/** Every later step finds entries by position, so a family of the wrong size would silently shift every
    sound after it: stop the build instead. */
void expectSize (const FactoryList& library, size_t expected, const char* step)
{
    if (library.size() != expected)
        throw std::logic_error (std::string ("factory library has the wrong size after ") + step);
}

void resetUpperParameters (FactoryList& library)
{
    for (auto& patch : library)
        for (int i = firstResetParam; i < numParams; ++i)
            patch.values[(size_t) i] = specs[(size_t) i].defaultValue;
}

FactoryList buildLibrary()
{
    const auto& initial = initialPatches();
    FactoryList library;
    library.reserve ((size_t) numInitialPatches);
    library.insert (library.end(), initial.begin(), initial.end());

    for (size_t i = 0; i < (size_t) numInitialPatches; ++i)
        library[i].values[gainParam] += initialGainTrimsDb[i];

    appendRevoicedBass (library);
    expectSize (library, 80, "the revoiced bass family");
    for (size_t i = 0; i < (size_t) numRevoicedBass; ++i)
        library[(size_t) numInitialPatches + i].values[gainParam] += revoicedGainsDb[i];

    appendExpansion (library);
    expectSize (library, 296, "the expansion family");
    appendWorkshop (library);
    expectSize (library, 344, "the workshop family");

    // The older families were designed before the upper parameters existed; from here on every entry
    // starts from their defaults, and the families appended below set them deliberately.
    resetUpperParameters (library);

    appendUnison (library);
    expectSize (library, 350, "the unison family");
    appendInteractions (library);
    expectSize (library, 362, "the interactions family");
    refreshMotionVoices (library);
    expectSize (library, 386, "the motion voices pass");
    curateFactoryLibrary (library);
    expectSize (library, 386, "the curation pass");
    appendHeavyBass (library);
    expectSize (library, 412, "the heavy bass family");
    appendFilterFxShowcase (library);
    expectSize (library, (size_t) numLibraryEntries, "the filter and effects showcase family");

    // The builders' categories describe how a family was made; the browser sorts by the catalogue's.
    for (size_t i = 0; i < library.size(); ++i)
        library[i].category = factoryClassifications[i + (size_t) firstLibraryFactoryIndex].category;

    return library;
}
} // namespace

const std::vector<FactoryPatch>& factoryLibrary()
{
    // A build that throws leaves the static unbuilt, so a later call tries again.
    static const FactoryList patches = buildLibrary();
    return patches;
}
} // namespace tesk
