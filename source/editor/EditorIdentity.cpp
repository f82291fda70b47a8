// What the window says about the loaded sound (its name, category and browser row, taken from the identity
// the state itself carries) and the A/B comparison, whose two slots live in the processor so that a
// comparison outlasts the window.

#include "editor/Editor.h"

#include "editor/PresetNames.h"
#include "library/FactoryLibrary.h"
#include "processor/Processor.h"
#include "ui/TextFit.h"

namespace
{
const juce::String userPatch ("User patch");
} // namespace

juce::ValueTree TeskEditor::state() const
{
    return teskProcessor.parameters.state;
}

void TeskEditor::buildComparison()
{
    struct Button
    {
        juce::TextButton& button;
        const char* id;
        const char* tip;
    };
    const Button buttons[] {
        { compareA, "compareA", "Compare A: starts as the loaded sound. Edits in each slot are retained." },
        { compareB, "compareB", "Compare B: working copy. Loading another preset resets both slots." },
        { copyAtoB, "copyAtoB", "Replace B with A, then select B. This overwrites the previous B comparison." },
    };
    for (const auto& b : buttons)
    {
        b.button.setComponentID (b.id);
        b.button.setTooltip (b.tip);
        canvas.addAndMakeVisible (b.button);
    }
    compareA.onClick = [this] { switchComparison (0); };
    compareB.onClick = [this] { switchComparison (1); };
    copyAtoB.onClick = [this] { copyComparisonAtoB(); };
}

juce::String TeskEditor::presetIdentity() const
{
    const auto s = state();
    return s.getProperty ("factoryIndex", 0).toString() + "|" + s["userPresetId"].toString() + "|"
           + s["userPresetName"].toString() + "|" + s["userPresetCategory"].toString() + "|"
           + s["userPresetNotes"].toString();
}

void TeskEditor::restoreDisplayIdentity()
{
    const auto s = state();
    if (const auto name = s["userPresetName"].toString(); name.isNotEmpty())
    {
        displayName = name.substring (0, UserPresetStore::maxNameLength);
        displayCategory = "User / " + s["userPresetCategory"].toString().substring (0, UserPresetStore::maxCategoryLength);
        const auto id = s["userPresetId"].toString();
        currentRow = -1;
        for (int row = factoryCount; row < (int) presets.size(); ++row)
            if (presets[(size_t) row].userId.isNotEmpty() && presets[(size_t) row].userId == id)
            {
                currentRow = row;
                break;
            }
        return;
    }

    const int index = s.getProperty ("factoryIndex", 0);
    if (index < 0 || index >= factoryCount)
    {
        currentRow = -1;
        displayName = displayCategory = userPatch;
        return;
    }
    currentRow = index;
    displayName = presets[(size_t) index].name;
    displayCategory = presets[(size_t) index].category;
    // A state saved before these sounds were replaced still plays the old sound: it keeps its old name.
    if (index >= tesk::firstLegacyFactoryIndex && index <= tesk::lastLegacyFactoryIndex
        && (int) s.getProperty ("factoryRevision", 0) == 0)
    {
        displayName = tesk::legacyFactoryNames[(size_t) (index - tesk::firstLegacyFactoryIndex)];
        displayCategory = "Legacy patch";
        currentRow = -1;
    }
}

void TeskEditor::rememberState()
{
    lastIdentity = presetIdentity();
    takeValueSnapshot();
}

void TeskEditor::resetComparison()
{
    auto& p = teskProcessor;
    juce::MemoryBlock info;
    p.getPresetInformation (info);
    p.comparisonSlots[0] = info;
    p.comparisonSlots[1] = std::move (info);
    p.comparisonEdited[0] = p.comparisonEdited[1] = false;
    p.activeComparison = 1;
    p.comparisonGeneration = p.presetGeneration.load();
    refreshComparisonButtons();
}

void TeskEditor::refreshComparisonButtons()
{
    compareA.setToggleState (teskProcessor.activeComparison == 0, juce::dontSendNotification);
    compareB.setToggleState (teskProcessor.activeComparison == 1, juce::dontSendNotification);
}

void TeskEditor::switchComparison (int slot)
{
    auto& p = teskProcessor;
    takeInNewSound(); // a sound the poll has not seen yet starts the comparison again from itself
    if (p.activeComparison == slot)
        return;
    captureComparison();

    const auto before = p.presetGeneration.load();
    const auto& data = p.comparisonSlots[slot == 0 ? 0 : 1];
    p.setPresetInformation (data.getData(), (int) data.getSize());
    if (p.presetGeneration.load() == before)
    {
        report ("Could not restore comparison.");
        return;
    }
    p.activeComparison = slot == 0 ? 0 : 1;
    p.comparisonGeneration = p.presetGeneration.load();

    restoreDisplayIdentity();
    edited = p.comparisonEdited[p.activeComparison];
    rememberState();
    updateTitle();
    refreshBrowser();
    refreshComparisonButtons();
    report (slot == 1 ? "Comparing B. Your A edits are retained." : "Comparing A. Your B edits are retained.");
    refreshAfterSwitch();
}

// The controls that follow loaded values only through the poll are brought up to date at once.
void TeskEditor::refreshAfterSwitch()
{
    enableFreeRates();
    waveA.repaint();
    waveB.repaint();
    lfoDraw.repaint();
    refreshOscillators();
    refreshRoutingTargets();
    refreshRoutingTools();
}

void TeskEditor::copyComparisonAtoB()
{
    auto& p = teskProcessor;
    switchComparison (0);
    if (p.activeComparison != 0)
        return; // A could not be restored: B keeps playing and keeps its own version
    captureComparison();
    p.comparisonSlots[1] = p.comparisonSlots[0];
    p.comparisonEdited[1] = p.comparisonEdited[0];
    switchComparison (1);
}

void TeskEditor::updateTitle()
{
    const auto s = state();
    const bool user = s["userPresetName"].toString().isNotEmpty();
    juce::String tip;
    if (user)
        tip = s["userPresetNotes"].toString().substring (0, UserPresetStore::maxNotesLength);
    else if (currentRow >= tesk::firstLibraryFactoryIndex && currentRow < factoryCount)
        tip = tesk::factoryLibrary()[(size_t) (currentRow - tesk::firstLibraryFactoryIndex)].description;
    patchTitle.setText (edited ? displayName + "  *" : displayName, juce::dontSendNotification);
    patchTitle.setTooltip (ui::tooltipWhenCut (patchTitle, tip));

    juce::String mark ("  /  FACTORY");
    if (edited)
        mark = "  /  EDITED";
    else if (user || displayCategory == userPatch)
        mark = "  /  LOCAL";
    patchCategoryLabel.setText (displayCategory.toUpperCase() + mark, juce::dontSendNotification);
    patchCategoryLabel.setTooltip (ui::tooltipWhenCut (patchCategoryLabel, {}));
}

// Identity properties changed by something that did not take them in itself (another window writing a
// user preset's details, say): the display follows, the comparison stays.
void TeskEditor::takeInNewIdentity()
{
    if (lastIdentity == presetIdentity())
        return;
    restoreDisplayIdentity();
    edited = false;
    rememberState();
    updateTitle();
    refreshBrowser();
}
