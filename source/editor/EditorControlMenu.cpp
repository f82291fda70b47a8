// The control menu of every sound control: the routes that modulate its parameter, then MIDI learn. The
// menu is asynchronous, so its result re-checks the editor's existence and each route's identity. The MIDI
// map and the learn target are shared with the audio thread and written only with atomic exchanges.

#include "editor/Editor.h"

#include "editor/RouteSlots.h"
#include "processor/Processor.h"

namespace
{
juce::String assignedText (int key)
{
    // The key holds channel × 128 + CC. For example, key 261 reads "CC 5 / channel 2".
    return "Assigned: CC " + juce::String (key % 128) + " / channel " + juce::String (key / 128);
}
} // namespace

void TeskEditor::bindControlMenu()
{
    for (int p = 0; p < tesk::numParams; ++p)
    {
        // A parameter with a dial takes its menu from the dial, otherwise from its box. A
        // parameter with neither gets no menu.
        if (auto* control = parameterControls[(size_t) p].get())
            control->dial.onPopupClick = [this, p, control] { showMidiMenu (p, control->dial); };
        else if (auto* box = parameterBoxes[(size_t) p].get())
            box->onPopupClick = [this, p, box] { showMidiMenu (p, *box); };
    }
}

juce::PopupMenu TeskEditor::midiMenu (int param, std::vector<RouteMenuEntry>& entries)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (tesk::specs[(size_t) param].name);
    // entries records each route item as it was when the menu opened, for midiMenuResult to check
    // again.
    entries = appendConnectionMenu (menu, teskProcessor, param);

    const int key = teskProcessor.midiMap[(size_t) param].load();
    if (key >= 0)
    {
        menu.addItem (controlMenu::assignedInfo, assignedText (key), false);
        menu.addItem (controlMenu::learn, "MIDI Learn (replace assignment)");
    }
    else
    {
        menu.addItem (controlMenu::learn, "MIDI Learn");
    }
    // Enabled only while a learn is pending, which a non-negative target marks.
    menu.addItem (controlMenu::cancelLearn, "Cancel MIDI Learn", teskProcessor.midiLearnTarget.load() >= 0);
    menu.addItem (controlMenu::removeAssignment, "Remove MIDI assignment", key >= 0);
    menu.addSeparator();
    const bool anyMapped = std::any_of (teskProcessor.midiMap.begin(), teskProcessor.midiMap.end(),
                                        [] (const std::atomic<int>& k) { return k.load() >= 0; });
    menu.addItem (controlMenu::removeAllAssignments, "Remove all MIDI assignments", anyMapped);
    return menu;
}

void TeskEditor::showMidiMenu (int param, juce::Component& target)
{
    std::vector<RouteMenuEntry> entries;
    auto menu = midiMenu (param, entries);
    // The weak reference turns the callback into a no-op if the editor is deleted before the menu
    // closes.
    const juce::WeakReference<TeskEditor> editor (this);
    openMenu (menu, juce::PopupMenu::Options().withTargetComponent (&target),
              [editor, param, entries = std::move (entries)] (int id)
              {
                  if (auto* owner = editor.get())
                      owner->midiMenuResult (param, entries, id);
              });
}

void TeskEditor::midiMenuResult (int param, const std::vector<RouteMenuEntry>& entries, int id)
{
    auto& p = teskProcessor;
    switch (id)
    {
        case controlMenu::learn:
            p.midiLearnTarget.exchange (param);
            report ("MIDI Learn: move a controller knob or fader.");
            return;
        case controlMenu::cancelLearn:
            p.midiLearnTarget.exchange (-1);
            report ("MIDI Learn cancelled.");
            return;
        case controlMenu::removeAssignment:
            p.midiMap[(size_t) param].exchange (-1);
            {
                int waiting = param;
                // Clears a pending learn only if it is for this parameter; a learn waiting on
                // another parameter is left alone.
                p.midiLearnTarget.compare_exchange_strong (waiting, -1);
            }
            report ("MIDI assignment removed.");
            return;
        case controlMenu::removeAllAssignments:
            for (auto& key : p.midiMap)
                key.exchange (-1);
            p.midiLearnTarget.exchange (-1);
            report ("All MIDI assignments removed.");
            return;
        default: break;
    }
    // Any other id below routeItemBase, including a dismissed menu's, does nothing.
    if (id < controlMenu::routeItemBase)
        return;

    // Route items are numbered routeItemBase + 4 × slot + action. id % 4 yields the action only
    // while routeItemBase is a multiple of 4.
    const int slot = (id - controlMenu::routeItemBase) / 4;
    // The route must still have the source, target and generation it had when the menu opened.
    // Otherwise the choice is dropped.
    const auto match = std::find_if (entries.begin(), entries.end(), [&p, slot] (const RouteMenuEntry& e)
                                     { return e.route == slot && p.routeMatches (e.route, e.source, e.target, e.generation); });
    if (match == entries.end())
        return;
    const auto& e = *match;
    switch (id % 4)
    {
        case controlMenu::setAmount: showRouteAmount (slot); break;
        // The new mute state is the opposite of the one recorded when the menu opened.
        case controlMenu::toggleMute: p.setRouteMuted (slot, ! e.muted, e.source, e.target, e.generation); break;
        case controlMenu::removeRoute: p.disconnectModulation (slot, e.source, e.target, e.generation); break;
        // The remaining action narrows the wire view to this route's source.
        default: filterWireSource (e.source); break;
    }
    refreshRoutingTools();
    wireOverlay.repaint();
}
