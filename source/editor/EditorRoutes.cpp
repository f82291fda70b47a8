// The twelve route rows (source, target, amount, mute), the routing Undo and Redo, and the "C-F > A/B..."
// switch. The rows keep no route state: the poll re-reads them from the parameters on every tick, and every
// edit goes through the processor's routing operations, so one user action is one routing undo step.

#include "editor/Editor.h"

#include "editor/RouteSlots.h"
#include "editor/RouteTexts.h"
#include "processor/Processor.h"

namespace
{
// Targets 97-132 belong to oscillators C-F, nine numbers each, so (target - 97) / 9 gives 0 for C
// up to 3 for F; target 110, for instance, gives 1, oscillator D.
constexpr int firstCfTarget = 97, lastCfTarget = 132;
constexpr int extraEnable[] { 105, 114, 123, 132 }; // oscillators C-F
constexpr const char* extraLetters[] { "C", "D", "E", "F" };

const juce::String removedMark (" (removed)");
const juce::String removedTip ("Target oscillator is removed. Route retained; re-add the oscillator to resume.");
const juce::String targetTip ("Cable destination. Right-click for MIDI Learn of the selected A/B or C-F destination "
                              "parameter.");
const juce::String firstTargetTip ("Cable destination. Removed oscillator routes sleep until re-added. Original A/B "
                                   "automation remains unchanged.");

// Index 0-3 picks C-F; the oscillator counts as removed while its enable parameter reads below one
// half.
bool oscillatorRemoved (const TeskProcessor& processor, int index)
{
    return tesk::currentValue (processor, extraEnable[index]) < 0.5f;
}
} // namespace

void TeskEditor::buildRouteRows()
{
    for (int s = 0; s < tesk::numRouteSlots; ++s)
    {
        auto& box = routeTarget[(size_t) s];
        canvas.addAndMakeVisible (box);
        box.setComponentID ("routeTarget" + juce::String (s + 1));
        // Item ids start at 1, one past each item's index, because a combo box uses id 0 for no
        // selection; changeRouteTarget and refreshRoutingTargets both use this numbering.
        for (int id = 1; id <= (int) tesk::routeTargetItems.size(); ++id)
            box.addItem (tesk::routeTargetItems[(size_t) (id - 1)], id);
        box.setTooltip (firstTargetTip);
        box.onChange = [this, s] { changeRouteTarget (s); };
        // Right-click learns whichever destination parameter targetBoxParameter finds active for
        // this row at that moment.
        box.onPopupClick = [this, s] { showMidiMenu (targetBoxParameter (s), routeTarget[(size_t) s]); };
    }
    refreshRoutingTargets();

    for (int s = 0; s < tesk::numRouteSlots; ++s)
    {
        // A slot's parameters start at slotParams[s]: the base one enables the mute button, +1
        // holds the A/B target and +2 the depth this dial edits.
        const int depth = tesk::slotParams[(size_t) s] + 2;
        auto& dial = parameterControls[(size_t) depth]->dial;
        // Drag start and end bracket the whole drag as one routing edit, so one drag is one undo
        // step.
        dial.onDragStart = [this, depth] { teskProcessor.beginRoutingEdit (depth); };
        dial.onDragEnd = [this] { teskProcessor.endRoutingEdit(); };

        auto& mute = routeMute[(size_t) s];
        canvas.addAndMakeVisible (mute);
        mute.setButtonText ("M");
        mute.setComponentID ("routeMute" + juce::String (s + 1));
        mute.setTooltip ("Mute/unmute this connection without losing its amount.");
        mute.onClick = [this, s]
        {
            // Writes the opposite of the current mute state, 1 to mute and 0 to unmute; slotMute
            // takes the 1-based route number.
            teskProcessor.editRoutingParameter (tesk::slotMute (s + 1), tesk::slotMuted (teskProcessor, s) ? 0.0f : 1.0f);
            refreshRoutingTools();
            wireOverlay.repaint();
        };
    }

    canvas.addAndMakeVisible (interactions);
    interactions.setComponentID ("interactions");
    interactions.setTooltip ("Choose independent C-F sources for A and B. Removed sources fade out; routes resume when "
                             "re-added. No feedback loops.");
    interactions.onClick = [this]
    {
        // resized() runs the layout again after the flag flips, then the canvas repaints.
        interactionsOpen = ! interactionsOpen;
        interactions.setButtonText (interactionsOpen ? "A/B + sources" : "C-F > A/B...");
        resized();
        canvas.repaint();
    };
}

void TeskEditor::placeRouteRow (int slot, juce::Rectangle<int> target, bool shown)
{
    routeTarget[(size_t) slot].setBounds (target);
    routeTarget[(size_t) slot].setVisible (shown);
    routeMute[(size_t) slot].setBounds (target.getX() + 341, target.getY() + 4, 24, 24);
    routeMute[(size_t) slot].setVisible (shown);
    if (slot == 0)
        interactions.setBounds (1087, 404, 111, 30);
}

int TeskEditor::targetBoxParameter (int slot) const
{
    // Checks the destinations in the same order refreshRoutingTargets uses to pick the box's item
    // (filter FX, then depth, then C-F) and falls back to the A/B target parameter when none is
    // above one half.
    const int number = slot + 1;
    if (tesk::currentValue (teskProcessor, tesk::slotFxDestination (number)) > 0.5f)
        return tesk::slotFxDestination (number);
    if (tesk::currentValue (teskProcessor, tesk::slotDepthDestination (number)) > 0.5f)
        return tesk::slotDepthDestination (number);
    if (tesk::currentValue (teskProcessor, tesk::slotExtDestination (number)) > 0.5f)
        return tesk::slotExtDestination (number);
    return tesk::slotParams[(size_t) slot] + 1;
}

// One routing edit for the whole change, each destination written in its own host gesture.
void TeskEditor::changeRouteTarget (int slot)
{
    const int id = routeTarget[(size_t) slot].getSelectedId();
    // The flag stops writes while refreshRoutingTargets selects items; id 0 means no item is
    // selected.
    if (updatingRouteTargets || id <= 0)
        return;
    const int number = slot + 1;
    teskProcessor.beginRoutingEdit (-1);
    // Ids 1-24 are A/B targets 0-23; for any other id the A/B target keeps its value.
    if (id <= 24)
        teskProcessor.writeRoutingValue (tesk::slotParams[(size_t) slot] + 1, (float) (id - 1));
    // All three destinations are written each time, the unchosen ones to 0, so afterwards only the
    // chosen one is nonzero; id 30, for instance, writes C-F destination 6 and zeros filter FX and
    // depth.
    teskProcessor.writeRoutingValue (tesk::slotFxDestination (number), id >= 61 ? (float) (id - 60) : 0.0f);
    teskProcessor.writeRoutingValue (tesk::slotDepthDestination (number), id >= 57 && id <= 60 ? (float) (id - 56) : 0.0f);
    teskProcessor.writeRoutingValue (tesk::slotExtDestination (number), id >= 25 && id <= 56 ? (float) (id - 24) : 0.0f);
    teskProcessor.endRoutingEdit();
}

void TeskEditor::refreshRoutingTargets()
{
    // changeRouteTarget returns at once while this is set, so selecting items here writes nothing
    // back.
    updatingRouteTargets = true;
    for (int s = 0; s < tesk::numRouteSlots; ++s)
    {
        const int number = s + 1;
        const float fx = tesk::currentValue (teskProcessor, tesk::slotFxDestination (number));
        // Values past the box's items are capped: depth destinations at 4, C-F destinations at 32.
        const int interaction = juce::jmin (4, tesk::wholeRouteValue (tesk::currentValue (teskProcessor, tesk::slotDepthDestination (number))));
        const int cf = juce::jmin (32, tesk::wholeRouteValue (tesk::currentValue (teskProcessor, tesk::slotExtDestination (number))));
        const int ab = tesk::wholeRouteValue (tesk::currentValue (teskProcessor, tesk::slotParams[(size_t) s] + 1));
        // The inverse of changeRouteTarget's numbering, filter FX first: a whole FX value of 3
        // gives id 63, else depth 2 gives 58, else C-F 6 gives 30, else A/B target 5 gives 6.
        const int id = fx > 0.5f ? tesk::wholeRouteValue (fx) + 60 : interaction > 0 ? interaction + 56 : cf < 1 ? ab + 1 : cf + 24;
        auto& box = routeTarget[(size_t) s];
        box.setSelectedId (id, juce::dontSendNotification);

        const int target = resolvedTarget (s);
        const bool removed = target >= firstCfTarget && target <= lastCfTarget
                             && oscillatorRemoved (teskProcessor, (target - firstCfTarget) / 9);
        box.setTooltip (removed ? removedTip : targetTip);
    }

    // The framework leaves a closed box showing an item's old text when that item's text changes.
    for (const auto& [parameter, carrier] : { std::pair { 145, " > A" }, std::pair { 146, " > B" } })
    {
        // Boxes 145 and 146 carry the C-F sources for A and B; each of the four C-F items gets its
        // letter, the carrier and, while that oscillator is removed, the removed mark, as in "D >
        // B (removed)".
        auto& box = *parameterBoxes[(size_t) parameter];
        for (int i = 0; i < 4; ++i)
        {
            const int id = i + 2;
            const bool removed = oscillatorRemoved (teskProcessor, i);
            if (box.getItemText (i + 1).endsWith (removedMark) == removed)
                continue; // a tick that changes nothing builds no text
            auto text = juce::String (extraLetters[i]) + carrier;
            if (removed)
                text << removedMark;
            const bool showing = box.getSelectedId() == id;
            box.changeItemText (id, text);
            if (showing)
                box.setText (text, juce::dontSendNotification);
        }
    }
    updatingRouteTargets = false;
}

void TeskEditor::refreshRoutingTools()
{
    // Undo and Redo follow the processor's routing history; mute buttons follow the parameters
    // without notifications, so nothing is written back, and are disabled while a route's base
    // parameter is at or below one half.
    routingUndo.setEnabled (teskProcessor.canUndoRouting());
    routingRedo.setEnabled (teskProcessor.canRedoRouting());
    for (int s = 0; s < tesk::numRouteSlots; ++s)
    {
        routeMute[(size_t) s].setToggleState (tesk::slotMuted (teskProcessor, s), juce::dontSendNotification);
        routeMute[(size_t) s].setEnabled (tesk::currentValue (teskProcessor, tesk::slotParams[(size_t) s]) > 0.5f);
    }
}

void TeskEditor::stepRouting (bool undo)
{
    // Any open wire gesture is finished before the history moves; afterwards the boxes, buttons
    // and cables are re-read from the new parameter values.
    finishWireGesture();
    if (undo)
        teskProcessor.undoRouting();
    else
        teskProcessor.redoRouting();
    refreshRoutingTargets();
    refreshRoutingTools();
    wireOverlay.repaint();
}
