// The workshop's modulation presets: capture, load as one undo step, the Save and Load dialogs, starters.

#include "workshop/WorkshopPresets.h"

#include "processor/Processor.h"
#include "workshop/ModulationParameters.h"
#include "workshop/ModulationPresetFile.h"
#include "workshop/ModulationStarters.h"
#include "workshop/ModulationWorkshop.h"

namespace
{
// The order in which a load writes its parameters. The edit keeps a loop start below its end whichever
// moves, so the pair is written in the order that never meets the old other end.
std::vector<size_t> writeOrder (const TeskProcessor& processor, int source, const std::vector<int>& params,
                                const std::vector<float>& values)
{
    // Writes the parameters in preset order unless the loop pair needs swapping.
    std::vector<size_t> order (params.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // For sources 4 and 5, entries 8 and 9 are the loop start and end. If the new start is not
    // below the current end (with 0.001 slack), the end is written first. For example, with
    // current end 0.4, new start 0.6 and new end 0.9, the end moves to 0.9 before the start moves
    // to 0.6.
    if ((source == 4 || source == 5) && values.size() >= 10)
        if (values[8] > processor.parameterValues[(size_t) params[9]]->load() - 0.001f)
            std::swap (order[8], order[9]);
    return order;
}
} // namespace

namespace tesk
{
// Returns an empty string after success, a cancel or a closed workshop; otherwise it returns the
// message to show. A source switch or state change while the dialog was open refuses both load and
// save.
juce::String presetDialogResult (const PresetDialogMemory& memory, const juce::File& chosen)
{
    auto* workshop = memory.workshop.getComponent();
    if (workshop == nullptr || chosen == juce::File())
        return {};
    if (workshop->source != memory.source || workshop->processor.stateGeneration.load() != memory.generation)
        return presetMessages::changed;
    // Saves the preset captured when the dialog opened, with the source's extension forced onto
    // the chosen name.
    if (memory.save)
        return saveModulationFile (chosen.withFileExtension (memory.extension), memory.captured);

    const auto read = readModulationFile (chosen);
    if (read.message.isNotEmpty())
        return read.message;
    if (! workshop->loadModulation (read.tree))
        return presetMessages::invalid;
    return {};
}
} // namespace tesk

// The drawing is captured only for sources up to the sequencer and the contour only for LFOs;
// other fields keep their defaults.
tesk::ModulationPreset ModulationWorkshop::capturePreset() const
{
    tesk::ModulationPreset preset;
    for (const int p : tesk::modulationParameters (source))
        preset.values.push_back (processor.parameterValues[(size_t) p]->load());
    if (source <= tesk::sequencerSource)
        if (const auto drawing = processor.currentShape (source))
            preset.drawing = *drawing;
    if (tesk::isLfoSource (source))
        preset.breakpoints = processor.readBreakpoints (source);
    return preset;
}

bool ModulationWorkshop::loadModulation (const juce::ValueTree& tree)
{
    tesk::ModulationPreset preset;
    if (! tesk::ModulationPreset::decode (tree, source, preset))
        return false;
    // Decoding is checked before any edit opens, so an invalid preset leaves the source and
    // history untouched. Closing first makes the load exactly one undo step.
    endEdit();
    beginEdit();
    const auto params = tesk::modulationParameters (source);
    for (const size_t i : writeOrder (processor, source, params, preset.values))
        write (params[i], preset.values[i]);
    // The drawing first: while a contour is on, publishing a drawing also replaces the contour, which the
    // preset's own contour then overrides.
    if (source <= tesk::sequencerSource)
        shape (preset.drawing);
    if (tesk::isLfoSource (source))
        publishPoints (preset.breakpoints);
    endEdit();
    refreshPointControls();
    return true;
}

void ModulationWorkshop::choosePreset (bool save)
{
    endEdit();
    const auto folder = tesk::modulationPresetFolder();
    folder.createDirectory();
    const juce::String extension = tesk::modulationExtension (source);
    chooser = std::make_unique<juce::FileChooser> (save ? "Save named modulation preset (existing names are protected)"
                                                        : "Load modulation preset",
                                                   save ? folder.getChildFile ("Untitled" + extension) : folder,
                                                   "*" + extension, true, false, nullptr);
    // The preset is encoded now, so a save writes the state as it was when the dialog opened.
    tesk::PresetDialogMemory memory { this, processor.stateGeneration.load(), source, save, extension,
                                      capturePreset().encode (source) };
    const int mode = (save ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                    | juce::FileBrowserComponent::canSelectFiles;
    chooser->launchAsync (mode, [memory] (const juce::FileChooser& dialog)
    {
        const auto message = tesk::presetDialogResult (memory, dialog.getResult());
        if (message.isNotEmpty())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Modulation preset", message);
    });
}

void ModulationWorkshop::starter (int id)
{
    // Starters load through the same path as files, so each is one undo step, and an unknown id
    // does nothing.
    if (const auto preset = tesk::starterPreset (source, id))
        loadModulation (preset->encode (source));
}
