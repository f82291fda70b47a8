#include "RevoicedBassDesigns.h"

namespace tesk
{
namespace
{
constexpr int macro1Slot = 11;
constexpr int macro2Slot = 12;
constexpr float macro1Depth = 0.25f;
constexpr float macro2Depth = 0.2f;
constexpr float macro1Source = 11.0f;
constexpr float macro2Source = 12.0f;

void setMacroRoute (FactoryPatch& patch, int slot, float source, int destination, float depth)
{
    const auto first = (size_t) slotParams[(size_t) slot - 1];
    patch.values[first] = source;
    patch.values[first + 1] = (float) destination;
    patch.values[first + 2] = depth;
}
} // namespace

FactoryPatch revoicedBass (const RevoicedBassDesign& design)
{
    auto patch = blankPatch();
    for (const auto& setting : design.settings)
        if (setting.id != nullptr)
            setValue (patch, setting.id, setting.value);

    patch.category = design.category;
    patch.name = design.name;
    patch.description = design.description;
    patch.waveA = design.waveA;
    patch.waveB = design.waveB;
    patch.lfo1Preset = design.lfo1Preset;
    patch.lfo2Preset = design.lfo2Preset;
    patch.lfo3Preset = 0;

    // The steps are stored even when the list is empty, so loading one of these never falls back to the
    // loader's index-derived pattern.
    patch.hasSequence = true;
    for (int k = 0; k < design.sequenceLength && k < motionShapePoints; ++k)
        patch.sequence[(size_t) k] = design.steps[(size_t) k];

    // Written last: the macros are what the descriptions promise, whatever the settings held there.
    setMacroRoute (patch, macro1Slot, macro1Source, design.macro1Destination, macro1Depth);
    setMacroRoute (patch, macro2Slot, macro2Source, design.macro2Destination, macro2Depth);
    return patch;
}

void appendRevoicedBass (FactoryList& library)
{
    for (const auto& design : revoicedBassDesigns)
        library.push_back (revoicedBass (design));
}
} // namespace tesk
