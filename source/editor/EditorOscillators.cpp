// The extra oscillators shown in waveB: the selector of the enabled ones, "+" and "-", and the built-in shape
// boxes of the three wave views.

#include "editor/Editor.h"

#include "library/BuiltInShapes.h"
#include "processor/Processor.h"

namespace
{
// Kinds 2 to 5 are oscillators C to F. In the enable mask each takes bit k - 2, so four bits, and
// 15 means all four are enabled.
constexpr int firstExtra = 2; // C
constexpr int lastExtra = 5;  // F

// Oscillator B has no enable parameter: it is always present.
constexpr int enableParameter (int k)
{
    // The enable parameter for kind k: C (k = 2) gives 87 + 18 = 105, and F (k = 5) gives 132,
    // nine apart.
    return 87 + 9 * k;
}

juce::String letter (int k)
{
    // The display letter for a kind: 1 gives "B", 2 gives "C".
    return juce::String::charToString ((juce::juce_wchar) ('A' + k));
}
} // namespace

bool TeskEditor::oscillatorEnabled (int k) const
{
    // B counts as enabled without reading any parameter. Kinds outside 2 to 5 count as disabled.
    if (k == 1)
        return true;
    if (k < firstExtra || k > lastExtra)
        return false;
    // A parameter value of 0.5 or more counts as enabled.
    return teskProcessor.parameterValues[(size_t) enableParameter (k)]->load() >= 0.5f;
}

void TeskEditor::selectOscillator (int k)
{
    // A disabled or unknown kind falls back to B. This is how the selector leaves a just-removed
    // oscillator.
    if (! oscillatorEnabled (k))
        k = 1;
    if (k != waveB.kind)
    {
        // Open overlays are closed only when the shown kind actually changes.
        closeOverlays();
        waveB.kind = k;
    }
    // Item ids are kind + 1 (B is id 2). Without notification, onChange does not call back into
    // this method.
    oscillatorSelect.setSelectedId (k + 1, juce::dontSendNotification);
    // B cannot be removed, so the button is only enabled for C to F.
    removeOscillator.setEnabled (k >= firstExtra);
    // While the constructor runs the window has no size yet (a zero scale), and its first size lays it out.
    if (! getBounds().isEmpty())
        resized();
    waveB.repaint();
    canvas.repaint();
}

void TeskEditor::refreshOscillators()
{
    // With C and E enabled, bits 0 and 2 are set and the mask is 5.
    int mask = 0;
    for (int k = firstExtra; k <= lastExtra; ++k)
        if (oscillatorEnabled (k))
            mask |= 1 << (k - firstExtra);
    // poll calls this on every tick, so the selector is rebuilt only when the set of enabled
    // oscillators changes.
    if (mask == oscillatorMask)
        return;
    oscillatorMask = mask;
    oscillatorSelect.clear (juce::dontSendNotification);
    oscillatorSelect.addItem ("OSC B", 2);
    for (int k = firstExtra; k <= lastExtra; ++k)
        if ((mask & (1 << (k - firstExtra))) != 0)
            oscillatorSelect.addItem ("OSC " + letter (k), k + 1);
    // Adding is possible while at least one of C to F is disabled.
    addOscillator.setEnabled (mask < 15);
    // The current kind is selected again. If it has just been disabled, this falls back to B.
    selectOscillator (waveB.kind);
}

void TeskEditor::setOscillatorEnabled (int k, bool enabled)
{
    auto* parameter = teskProcessor.parameterObjects[(size_t) enableParameter (k)];
    // The gesture brackets the change, so the host records it as one edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (enabled ? 1.0f : 0.0f);
    parameter->endChangeGesture();
}

void TeskEditor::addExtraOscillator()
{
    // The first disabled slot in C-to-F order is enabled. When all four are on, nothing happens.
    for (int k = firstExtra; k <= lastExtra; ++k)
    {
        if (oscillatorEnabled (k))
            continue;
        setOscillatorEnabled (k, true);
        // Refreshing first adds the new item to the selector, so selecting its id can succeed.
        refreshOscillators();
        selectOscillator (k);
        report ("Oscillator " + letter (k) + " added. Choose Shape, tune or draw its wave.");
        return;
    }
}

void TeskEditor::removeExtraOscillator()
{
    const int k = waveB.kind;
    // B has no enable parameter and is never removed.
    if (k < firstExtra)
        return;
    setOscillatorEnabled (k, false);
    // Refreshing sees the current kind disabled and moves the selector back to B.
    refreshOscillators();
    report ("Oscillator removed. + restores the first available slot with its settings.");
}

void TeskEditor::buildOscillatorSelector()
{
    oscillatorSelect.setComponentID ("oscillatorSelect");
    oscillatorSelect.setTooltip ("Select oscillator B, C, D, E or F to edit. All enabled oscillators play together.");
    // An id of 0 (nothing selected) gives kind -1, which selectOscillator turns into B.
    oscillatorSelect.onChange = [this] { selectOscillator (oscillatorSelect.getSelectedId() - 1); };
    addOscillator.setComponentID ("addOscillator");
    addOscillator.setTooltip ("Add an oscillator, up to six total. Removed slots keep their waveform and settings.");
    addOscillator.onClick = [this] { addExtraOscillator(); };
    removeOscillator.setComponentID ("removeOscillator");
    removeOscillator.setTooltip ("Remove this extra oscillator from the sound. Its settings are retained for re-adding.");
    removeOscillator.onClick = [this] { removeExtraOscillator(); };
    for (auto* control : std::initializer_list<juce::Component*> { &oscillatorSelect, &addOscillator, &removeOscillator })
        canvas.addAndMakeVisible (control);
    refreshOscillators();
}

// A box loads its shape and shows "Shape..." again at once, so the same shape can be chosen twice running.
void TeskEditor::buildShapeBoxes()
{
    // Views are indexed by the box's position: 0 is waveA, 1 is waveB, 2 is lfoDraw. shapeChoice
    // must hold no more than three boxes.
    WaveView* const views[] { &waveA, &waveB, &lfoDraw };
    for (size_t k = 0; k < shapeChoice.size(); ++k)
    {
        auto& box = shapeChoice[k];
        // The first two boxes list wave shapes, the third lists motion shapes.
        const auto& shapes = k < 2 ? tesk::waveShapes : tesk::motionShapes;
        box.setComponentID ("shapeChoice" + juce::String ((int) k));
        for (int s = 0; s < tesk::numBuiltInShapes; ++s)
            box.addItem (shapes.names[(size_t) s], s + 1);
        box.setTextWhenNothingSelected ("Shape...");
        box.setTooltip ("Load a shape into the selected frame or motion source. Drawing and Undo remain available. "
                        "Expand for frame editing and redo.");
        box.onChange = [&box, view = views[k]]
        {
            if (box.getSelectedId() > 0)
                view->applyShape (box.getSelectedId() - 1);
            // Clearing without notification keeps the handler from running a second time.
            box.setSelectedId (0, juce::dontSendNotification);
        };
        canvas.addAndMakeVisible (box);
    }
}
