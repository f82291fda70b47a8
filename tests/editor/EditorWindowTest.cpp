/*
 * Tests for the editor window: how it opens through the processor or directly, which components
 * hang on its canvas with which ids, texts and tooltips, how its size follows the stored interface
 * scale, and what opening and closing do to the processor's comparison slots, routing undo and
 * MIDI learn. The helpers build an editor straight from a processor, read a component's text or
 * tooltip whatever its kind, and set a parameter in its own units. Several tests destroy the
 * editor with reset() to trigger its closing work and then check the processor's state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editor/Editor.h"
#include "processor/Processor.h"
#include "processor/UserDataFolder.h"
#include "ui/Appearance.h"

namespace
{
// Builds the window directly instead of through createEditor, passing default-constructed files
// for the favourites file and the user preset folder.
std::unique_ptr<TeskEditor> openEditor (TeskProcessor& processor)
{
    return std::make_unique<TeskEditor> (processor, juce::File(), juce::File());
}

// Only buttons, labels and combo boxes have text here; any other component gives an empty string,
// which the row table treats as "nothing to check".
juce::String textOf (juce::Component& component)
{
    if (auto* button = dynamic_cast<juce::Button*> (&component))
        return button->getButtonText();
    if (auto* label = dynamic_cast<juce::Label*> (&component))
        return label->getText();
    if (auto* box = dynamic_cast<juce::ComboBox*> (&component))
        return box->getText();
    return {};
}

// Components that are not TooltipClients report an empty tooltip rather than failing the cast.
juce::String tooltipOf (juce::Component& component)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (&component))
        return client->getTooltip();
    return {};
}

// The value is in the parameter's own units and goes through convertTo0to1 before
// setValueNotifyingHost, so callers can write 0.7f or 0.4f without knowing the parameter's range.
void setParameter (TeskProcessor& processor, int index, float value)
{
    auto* parameter = processor.parameterObjects[(size_t) index];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

TEST (EditorWindow, OpensThroughTheProcessorWithTheDefaultFilesOrTheGivenOnes)
{
    TeskProcessor processor;
    const auto dataFolder = tesk::vintrelUserDataFolder();
    // The default data folder sits under the user application data directory, and both default
    // files are children of it.
    EXPECT_EQ (dataFolder, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                               .getChildFile ("Application Support/Teskworks/Vintrel"));

    // createEditor hands back a base-class pointer, so the window is owned here and downcast with
    // a null check before TeskEditor members are used.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* tesk = dynamic_cast<TeskEditor*> (editor.get());
    ASSERT_NE (tesk, nullptr);
    // 1380 × 940 is the size at the default 100 % scale.
    EXPECT_EQ (tesk->getWidth(), 1380);
    EXPECT_EQ (tesk->getHeight(), 940);
    EXPECT_EQ (tesk->favouritesFile(), dataFolder.getChildFile ("favorites.txt"));
    EXPECT_EQ (tesk->userPresetFolder(), dataFolder.getChildFile ("User Presets"));
    EXPECT_EQ (editor->getAudioProcessor(), &processor);
    editor.reset();

    const auto favourites = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("f.txt");
    const auto presets = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("presets");
    TeskEditor explicitFiles (processor, favourites, presets);
    EXPECT_EQ (explicitFiles.favouritesFile(), favourites);
    EXPECT_EQ (explicitFiles.userPresetFolder(), presets);
}

// Ids and fixed texts of the window's components, and that each hangs on the canvas.
TEST (EditorWindow, ComponentsCarryTheirIdsTextsAndTooltips)
{
    TeskProcessor processor;
    auto editor = openEditor (processor);
    auto& e = *editor;
    struct Row
    {
        juce::Component* component;
        const char* id;
        const char* text;
        const char* tooltip;
    };
    // An empty id expects the component to carry no id. An empty text or tooltip skips that check
    // instead of demanding an empty value.
    const Row rows[] {
        { &e.settingsButton, "settingsButton", "Settings",
          "Polyphony, pitch-bend range, Panic, processing load, interface size and MIDI assignments" },
        { &e.statusMessage, "statusMessage", "Draw a waveform. Shape it. Make it move.", "" },
        { &e.waveA, "waveA", "", "" },
        { &e.waveB, "waveB", "", "" },
        { &e.lfoDraw, "lfoDraw", "", "" },
        { &e.importA, "", "Import", "" },
        { &e.importB, "", "Import", "" },
        { &e.importFrameSize, "", "1024 samples", "Samples per frame for WAV/AIFF imports" },
        { e.spectrumView.get(), "spectrumView", "", "" },
        { e.outputMeter.get(), "outputMeter", "", "" },
        { &e.keyboard, "", "", "" },
        { &e.ampEnvelope, "", "", "" },
        { &e.modEnvelope, "", "", "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        ASSERT_NE (row.component, nullptr);
        EXPECT_EQ (row.component->getComponentID(), row.id);
        if (! juce::String (row.text).isEmpty())
        {
            EXPECT_EQ (textOf (*row.component), row.text);
        }
        if (! juce::String (row.tooltip).isEmpty())
        {
            EXPECT_EQ (tooltipOf (*row.component), row.tooltip);
        }
        // Each listed component must be a direct child of the canvas, not of the editor itself;
        // the canvas is in turn the editor's child.
        EXPECT_EQ (row.component->getParentComponent(), &e.canvas);
        EXPECT_TRUE (row.component->isVisible());
    }
    EXPECT_EQ (e.canvas.getParentComponent(), &e);
    EXPECT_EQ (e.waveA.kind, 0);
    EXPECT_EQ (e.waveB.kind, 1);
    EXPECT_EQ (e.lfoDraw.kind, -1);
    EXPECT_EQ (e.ampEnvelope.firstParameter, 22);
    EXPECT_EQ (e.modEnvelope.firstParameter, 26);
    // The keyboard spans notes 24 to 108 at 20 px per key.
    EXPECT_EQ (e.keyboard.getRangeStart(), 24);
    EXPECT_EQ (e.keyboard.getRangeEnd(), 108);
    EXPECT_EQ (e.keyboard.getKeyWidth(), 20.0f);
    EXPECT_EQ (&e.getLookAndFeel(), &e.look);
}

// The window opens at the interface size the state holds, within the resize limits of 70-125 %.
TEST (EditorWindow, OpensAtTheStoredInterfaceSize)
{
    struct Case
    {
        int scale, width, height;
    };
    // Width and height scale 1380 × 940 by the percentage, for example 70 % gives 966 × 658. The
    // constrainer's limits stay the 70 % and 125 % sizes whatever the stored scale.
    for (const auto& c : { Case { 70, 966, 658 }, Case { 100, 1380, 940 }, Case { 125, 1725, 1175 } })
    {
        SCOPED_TRACE (c.scale);
        TeskProcessor processor;
        processor.uiScale = c.scale;
        auto editor = openEditor (processor);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        auto* limits = editor->getConstrainer();
        ASSERT_NE (limits, nullptr);
        EXPECT_EQ (limits->getMinimumWidth(), 966);
        EXPECT_EQ (limits->getMinimumHeight(), 658);
        EXPECT_EQ (limits->getMaximumWidth(), 1725);
        EXPECT_EQ (limits->getMaximumHeight(), 1175);
    }
}

// Closing the window keeps the user's edits in the active comparison slot, records an open routing edit as
// its undo step and cancels a pending MIDI learn. A sound loaded while the window was open (the comparison
// no longer belongs to it) is not captured.
TEST (EditorWindow, ClosingHandsTheSessionBackToTheProcessor)
{
    // The same edits run twice, once on the sound the window opened with and once after another
    // sound is loaded meanwhile.
    for (const bool loadedMeanwhile : { false, true })
    {
        SCOPED_TRACE (loadedMeanwhile ? "another sound loaded" : "same sound");
        TeskProcessor processor;
        auto editor = openEditor (processor);
        // A fresh window leaves the comparison generation equal to the preset generation, with
        // slot 1 active.
        ASSERT_EQ (processor.comparisonGeneration, processor.presetGeneration.load());
        ASSERT_EQ (processor.activeComparison, 1);
        const auto opened = processor.comparisonSlots[1];

        if (loadedMeanwhile)
            processor.factory (2);
        setParameter (processor, 0, 0.7f);
        processor.midiLearnTarget = 12;
        processor.beginRoutingEdit (33);
        setParameter (processor, 33, 0.4f);
        // An open routing edit is not yet an undo step; only closing the window records it.
        ASSERT_FALSE (processor.canUndoRouting());

        // Destroying the editor runs its closing work on the processor.
        editor.reset();

        EXPECT_EQ (processor.midiLearnTarget.load(), -1);
        EXPECT_TRUE (processor.canUndoRouting());
        juce::MemoryBlock now;
        processor.getPresetInformation (now);
        if (loadedMeanwhile)
        {
            EXPECT_EQ (processor.comparisonSlots[1], opened);
            EXPECT_FALSE (processor.comparisonEdited[1]);
        }
        else
        {
            // The captured slot holds exactly the bytes getPresetInformation now returns.
            EXPECT_EQ (processor.comparisonSlots[1], now);
            EXPECT_TRUE (processor.comparisonEdited[1]);
        }
    }
}

// A comparison that belongs to the current sound survives the window; a stale one starts again as the
// current sound with B active.
TEST (EditorWindow, OpeningKeepsACurrentComparisonAndResetsAStaleOne)
{
    TeskProcessor processor;
    // A first open and close makes the comparison current, so the edited A slot set up next is
    // still current when the window reopens.
    openEditor (processor).reset();
    processor.activeComparison = 0;
    processor.comparisonEdited[0] = true;
    const auto keptA = processor.comparisonSlots[0];
    auto editor = openEditor (processor);
    EXPECT_EQ (processor.activeComparison, 0);
    EXPECT_TRUE (processor.comparisonEdited[0]);
    // The window's edited flag starts from the active slot's edited mark.
    EXPECT_TRUE (editor->edited);
    editor.reset();

    // Loading another sound makes the comparison stale, so the next open rebuilds both slots from
    // the current sound.
    processor.factory (3);
    editor = openEditor (processor);
    juce::MemoryBlock now;
    processor.getPresetInformation (now);
    EXPECT_EQ (processor.activeComparison, 1);
    EXPECT_EQ (processor.comparisonSlots[0], now);
    EXPECT_EQ (processor.comparisonSlots[1], now);
    EXPECT_FALSE (processor.comparisonEdited[0] || processor.comparisonEdited[1]);
    EXPECT_FALSE (editor->edited);
    // This guards the stale-case checks: the kept A slot really differed from the new sound.
    EXPECT_NE (keptA, now);
}

// One update manager per process: every window holds the same one, and closing one window leaves it with
// the others.
TEST (EditorWindow, WindowsShareOneUpdateManager)
{
    TeskProcessor first, second;
    auto a = openEditor (first);
    auto b = openEditor (second);
    EXPECT_EQ (&a->updateManager.getObject(), &b->updateManager.getObject());
    // The reference count tracks how many windows hold the shared manager, two here across two
    // processors.
    EXPECT_EQ (a->updateManager.getReferenceCount(), 2);
    auto* shared = &b->updateManager.getObject();
    a.reset();
    EXPECT_EQ (&b->updateManager.getObject(), shared);
    EXPECT_EQ (b->updateManager.getReferenceCount(), 1);
    // A manager that has never been configured reports notConfigured.
    EXPECT_EQ (b->updateManager->snapshot().state, tesk::updates::Snapshot::notConfigured);
}

// An appearance change re-colours what the window set from the old palette; the same key again does nothing.
TEST (EditorWindow, FollowsAnAppearanceChange)
{
    TeskProcessor processor;
    auto editor = openEditor (processor);
    ui::setAppearance (3, 2, false);
    EXPECT_EQ (editor->appearanceKey, ui::appearanceKey (3, 2));
    // The status line takes the new palette's dim text colour, and the look and feel takes its
    // main text colour.
    EXPECT_EQ (editor->statusMessage.findColour (juce::Label::textColourId), ui::activePalette.dimText);
    EXPECT_EQ (editor->look.findColour (juce::Label::textColourId), ui::activePalette.text);
    ui::setAppearance (0, 0, false);
    // After switching back, the status line still matches the dim text colour of whatever palette
    // is active.
    EXPECT_EQ (editor->statusMessage.findColour (juce::Label::textColourId), ui::activePalette.dimText);
}
