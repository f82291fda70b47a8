// The editor's 24 Hz poll: the only road from the processor to the window besides the parameter attachments.

#include "editor/Editor.h"

#include "editor/ParameterChoices.h"
#include "processor/Processor.h"

namespace
{
constexpr int voiceModeParameter = 75;
constexpr int firstClockParameter = 46; // LFO 1-3 clocks follow

// Made once, so a tick that changes nothing builds no text.
const juce::String settingsText ("Settings");
const juce::String updateText ("Update!");
} // namespace

void TeskEditor::timerCallback()
{
    poll();
}

void TeskEditor::poll()
{
    const auto update = updateChecker->snapshot();
    settingsButton.setButtonText (update.state == tesk::updates::Snapshot::updateAvailable ? updateText : settingsText);
    // The routing tools, the route target boxes and the oscillator selector refresh here.
    refreshRoutingTools();
    refreshRoutingTargets();
    refreshOscillators();
    showPolyphony();
    applyInterfaceScale();
    const int learnTarget = teskProcessor.midiLearnTarget.load();
    reportLearnedController();
    if (pollTicks >= 23)
        reloadStores(); // once a second
    pollTicks = pollTicks >= 23 ? 0 : pollTicks + 1;
    checkWireSelection();
    findHoverTarget();
    enableFreeRates();
    for (juce::Component* view : { (juce::Component*) &waveA, (juce::Component*) &waveB, (juce::Component*) &lfoDraw,
                                   (juce::Component*) &ampEnvelope, (juce::Component*) &modEnvelope })
        view->repaint();
    takeInNewSound();
    takeInNewIdentity();
    scanParameters (learnTarget);
    followWaveHistories();
}

void TeskEditor::takeValueSnapshot()
{
    for (int p = 0; p < tesk::numParams; ++p)
        valueSnapshot[(size_t) p] = teskProcessor.parameterValues[(size_t) p]->load();
    lastStateGeneration = teskProcessor.stateGeneration.load();
}

// The framework leaves a closed box showing an item's old text when that item's text changes (and then no
// longer counts the item as selected), so a box showing the first item gets the new text shown too.
void TeskEditor::showPolyphony()
{
    const int polyphony = teskProcessor.maxPolyphony.load();
    if (polyphony == shownPolyphony)
        return;
    shownPolyphony = polyphony;
    auto& box = *parameterBoxes[voiceModeParameter];
    const auto text = tesk::polyphonyText (polyphony);
    const bool showing = box.getSelectedId() == 1;
    box.changeItemText (1, text);
    if (showing)
        box.setText (text, juce::dontSendNotification);
}

void TeskEditor::reportLearnedController()
{
    const int learned = teskProcessor.lastLearnedParameter.exchange (-1);
    if (learned < 0 || learned >= tesk::numParams)
        return;
    const int key = teskProcessor.midiMap[(size_t) learned].load();
    if (key < 0)
        return;
    report ("MIDI CC " + juce::String (key % 128) + " / ch " + juce::String (key / 128) + " learned.");
}

// A whole sound loaded (here or by the host): it counts as unedited, and both comparison slots start again
// as this sound with B active.
void TeskEditor::takeInNewSound()
{
    if (teskProcessor.comparisonGeneration == teskProcessor.presetGeneration.load())
        return;
    restoreDisplayIdentity();
    edited = false;
    rememberState();
    resetComparison();
    updateTitle();
    refreshBrowser();
}

void TeskEditor::scanParameters (int learnTarget)
{
    bool changed = lastStateGeneration != teskProcessor.stateGeneration.load();
    for (int p = 0; p < tesk::numParams; ++p)
    {
        const float now = teskProcessor.parameterValues[(size_t) p]->load();
        changed = changed || ! (now == valueSnapshot[(size_t) p]); // a NaN on either side differs
        const bool mapped = teskProcessor.midiMap[(size_t) p].load() >= 0;
        const bool learning = p == learnTarget;
        if (auto* control = parameterControls[(size_t) p].get())
        {
            auto& dial = control->dial;
            const float offset = teskProcessor.modulationOffsets[(size_t) p].load();
            if (dial.mapped != mapped || dial.learning != learning || dial.modulationOffset != offset)
            {
                dial.mapped = mapped;
                dial.learning = learning;
                dial.modulationOffset = offset;
                dial.repaint();
            }
        }
        else if (auto* box = parameterBoxes[(size_t) p].get())
        {
            if (box->mapped != mapped || box->learning != learning)
            {
                box->mapped = mapped;
                box->learning = learning;
                box->repaint();
            }
        }
    }
    if (! changed)
        return;
    edited = true;
    rememberState();
    updateTitle();
}

void TeskEditor::enableFreeRates()
{
    const auto freeWhileUnclocked = [this] (int control, int clock)
    {
        if (auto* c = parameterControls[(size_t) control].get())
            c->setEnabled (teskProcessor.parameterValues[(size_t) clock]->load() < 0.5f);
    };
    freeWhileUnclocked (310, 311); // modulation effect rate
    freeWhileUnclocked (318, 317); // delay time
    for (int n = 0; n < 3; ++n)
        freeWhileUnclocked (tesk::rateParams[(size_t) n], firstClockParameter + n);
}
