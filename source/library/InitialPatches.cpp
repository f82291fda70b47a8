/*
 * Builds one FactoryPatch per entry of initialDesigns, in the same order, from blankPatch plus the
 * design's waves, LFO 1 drawing and settings. The array is built on the first call to
 * initialPatches and kept in a function-local static, so every later call returns that same array.
 */
#include "FactoryFamilies.h"
#include "InitialDesigns.h"

namespace tesk
{
namespace
{
std::array<FactoryPatch, numInitialPatches> buildInitialPatches()
{
    std::array<FactoryPatch, numInitialPatches> patches;
    for (size_t i = 0; i < patches.size(); ++i)
    {
        const auto& design = initialDesigns[i];
        auto patch = blankPatch();
        patch.category = design.category;
        patch.name = design.name;
        patch.waveA = design.waveA;
        patch.waveB = design.waveB;
        patch.lfo1Preset = design.lfo1Preset;
        // Null ids mark unused setting slots and are skipped.
        for (const auto& setting : design.settings)
            if (setting.id != nullptr)
                setValue (patch, setting.id, setting.value);
        patches[i] = patch;
    }
    return patches;
}
} // namespace

const std::array<FactoryPatch, numInitialPatches>& initialPatches()
{
    static const std::array<FactoryPatch, numInitialPatches> patches = buildInitialPatches();
    return patches;
}
} // namespace tesk
