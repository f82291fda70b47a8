/*
 * Loads a factory sound by index. It resets the three contours and the banks of slots 2-5, removes
 * the user preset identity and sends all parameter values to the host. It then publishes the
 * sound's banks, LFO shapes, sequence and valid contours, and records the factory index in the
 * state. importWave loads a wave file into one slot's bank.
 */
#include "processor/Processor.h"

#include "processor/FactorySound.h"
#include "processor/PresetTables.h"
#include "processor/WaveImport.h"

namespace
{
// These are removed on every factory load, so the state no longer names a user preset.
constexpr const char* userPresetProperties[] { "userPresetId", "userPresetName", "userPresetCategory", "userPresetNotes" };

/** A whole sound's values go to the host without change gestures: it is one load, not a user's edit. */
void setAllParameters (juce::AudioProcessorValueTreeState& parameters, const std::array<float, tesk::numParams>& values)
{
    // Ids the tree does not know are skipped; each value is converted from the parameter's own
    // units to 0-1.
    for (int i = 0; i < tesk::numParams; ++i)
        if (auto* parameter = parameters.getParameter (tesk::specs[(size_t) i].id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (values[(size_t) i]));
}
} // namespace

void TeskProcessor::factory (int factoryIndex)
{
    const auto sound = tesk::factorySound (factoryIndex);
    if (! sound)
        return;

    // Incremented only once the index has produced a sound; an unknown index returns before any
    // state changes.
    ++presetGeneration;

    // A sound that stores less than everything must not inherit the previous sound's contours or C-F banks.
    for (int lfo = 0; lfo < 3; ++lfo)
        publishBreakpoints (lfo, tesk::Breakpoints {});
    // Slots 0 and 1 are not reset here; they change only if the sound lists them in its banks.
    for (int slot = 2; slot < 6; ++slot)
        publishBank (slot, tesk::presetTable (tesk::basicTable));

    auto state = parameters.state;
    for (auto* property : userPresetProperties)
        state.removeProperty (property, nullptr);

    setAllParameters (parameters, sound->values);

    // Published after the reset, so the sound's own banks replace the basic table in those slots.
    for (const auto& load : sound->banks)
        publishBank (load.slot, tesk::presetTable (load.table));
    for (int lfo = 0; lfo < 3; ++lfo)
        publishShape (sound->lfoShapes[(size_t) lfo], lfo);
    // The sequence uses shape index 3, after the three LFO shapes at 0-2.
    publishShape (sound->sequence, 3);
    // An invalid contour leaves the default contour published by the reset above.
    for (int lfo = 0; lfo < 3; ++lfo)
        if (sound->contours[(size_t) lfo].valid())
            publishBreakpoints (lfo, sound->contours[(size_t) lfo]);

    state.setProperty ("factoryIndex", factoryIndex, nullptr);
    state.setProperty ("factoryRevision", 1, nullptr);
}

juce::String TeskProcessor::importWave (int slot, const juce::File& file, int frameSize)
{
    auto imported = tesk::importWaveBank (slot, file, frameSize);
    // On failure the importer's error text is returned and the slot keeps its bank; an empty
    // string means success.
    if (imported.bank == nullptr)
        return imported.error;
    publishBank (slot, std::move (imported.bank));
    return {};
}
