// The buttons in the wave views' headers: "Undo", "Warped", "Morph..." and "Expand", their places, and the
// undo buttons following their views' histories.

#include "editor/Editor.h"

#include "processor/Processor.h"

namespace
{
// Workshop source numbers: the mod envelopes start at 4, so selectedModEnvelope 1 opens source 5;
// the amp envelope is source 6.
constexpr int firstModEnvelopeSource = 4;
constexpr int ampEnvelopeSource = 6;

const juce::String warpedText ("Warped");
const juce::String rawText ("Raw");
} // namespace

void TeskEditor::buildWaveButtons()
{
    for (auto* button : { &undoA, &undoB, &undoLfo, &warpedA, &warpedB })
        canvas.addAndMakeVisible (button);
    undoA.onClick = [this] { waveA.undo(); };
    undoB.onClick = [this] { waveB.undo(); };
    undoLfo.onClick = [this] { lfoDraw.undo(); };
    // Undo buttons start disabled; followWaveHistories enables each one while its view has
    // history.
    for (auto* button : { &undoA, &undoB, &undoLfo })
        button->setEnabled (false);

    warpedA.setTooltip ("Switch between the source waveform and local warped preview. Drawing edits the raw frame.");
    warpedB.setTooltip (warpedA.getTooltip());
    warpedB.setColour (juce::TextButton::textColourOnId, ui::activePalette.accent2);
    // Both toggles start on; each click copies the new toggle state into its view's warped flag,
    // relabels the button and repaints the view.
    for (auto [button, view] : { std::pair { &warpedA, &waveA }, std::pair { &warpedB, &waveB } })
    {
        button->setClickingTogglesState (true);
        button->setToggleState (true, juce::dontSendNotification);
        // Init-captures copy the two pointers because a C++17 lambda cannot capture structured
        // bindings.
        button->onClick = [button = button, view = view]
        {
            view->warped = button->getToggleState();
            button->setButtonText (view->warped ? warpedText : rawText);
            view->repaint();
        };
    }

    morphA.setComponentID ("morphA");
    morphB.setComponentID ("morphB");
    morphA.setTooltip ("Draw two endpoints, build a morph and animate it.");
    morphB.setTooltip (morphA.getTooltip());
    morphA.onClick = [this] { showMorph (waveA); };
    morphB.onClick = [this] { showMorph (waveB); };
    canvas.addAndMakeVisible (morphA);
    canvas.addAndMakeVisible (morphB);

    // Each expander gets a component ID; A and B enlarge their own drawing, while LFO, mod and amp
    // open the modulation workshop with a source number.
    const std::pair<juce::TextButton*, const char*> expanders[] {
        { &expandA, "expandA" }, { &expandB, "expandB" }, { &expandLfo, "expandLfo" },
        { &expandMod, "expandMod" }, { &expandAmp, "expandAmp" }
    };
    for (const auto& [button, id] : expanders)
    {
        button->setComponentID (id);
        canvas.addAndMakeVisible (*button);
    }
    expandA.onClick = [this] { expandDrawing (waveA); };
    expandB.onClick = [this] { expandDrawing (waveB); };
    expandLfo.onClick = [this] { showModulationWorkshop (selectedMotion); };
    expandMod.onClick = [this] { showModulationWorkshop (firstModEnvelopeSource + selectedModEnvelope); };
    expandAmp.onClick = [this] { showModulationWorkshop (ampEnvelopeSource); };
}

void TeskEditor::placeWaveButtons()
{
    // Fixed design coordinates: wave A's header row starts at x 376 and wave B's, with the
    // oscillator select and add/remove buttons, at x 817, both at y 84; the envelope and LFO
    // headers sit at y 491.
    shapeChoice[0].setBounds (376, 84, 66, 24);
    morphA.setBounds (447, 84, 61, 24);
    expandA.setBounds (512, 84, 64, 24);
    warpedA.setBounds (584, 84, 64, 24);
    undoA.setBounds (656, 84, 54, 24);

    oscillatorSelect.setBounds (817, 84, 76, 24);
    addOscillator.setBounds (897, 84, 22, 24);
    removeOscillator.setBounds (923, 84, 22, 24);
    shapeChoice[1].setBounds (949, 84, 66, 24);
    morphB.setBounds (1020, 84, 61, 24);
    expandB.setBounds (1085, 84, 64, 24);
    warpedB.setBounds (1157, 84, 64, 24);
    undoB.setBounds (1229, 84, 54, 24);

    expandAmp.setBounds (498, 491, 64, 24);
    expandMod.setBounds (822, 491, 64, 24);
    shapeChoice[2].setBounds (1102, 491, 80, 24);
    expandLfo.setBounds (1222, 491, 64, 24);
    undoLfo.setBounds (1294, 491, 54, 24);
}

void TeskEditor::followWaveHistories()
{
    // Only reads the histories, so it must run again after each edit or undo for the buttons to
    // follow.
    undoA.setEnabled (waveA.canUndo());
    undoB.setEnabled (waveB.canUndo());
    undoLfo.setEnabled (lfoDraw.canUndo());
}
