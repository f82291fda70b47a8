// Mouse gestures on the source jacks and the drawn wires, turned into route edits. Every deferred action
// names its route by identity {slot, source, target, state generation} and does nothing once that no
// longer matches; an amount drag holds one host gesture and one routing edit, always closed in pairs.

#include "editor/Editor.h"

#include "editor/RouteSlots.h"
#include "processor/Processor.h"
#include "ui/SecondaryClick.h"

namespace
{
// Passed as the int code to cableEvent and wireEvent.
enum MouseCode
{
    press,
    drag,
    release,
    secondary // a secondary click on a jack, a double click on the wire layer
};

// Dragging 150 px changes a route amount by 1.0, so the whole range from -1 to 1 spans 300 px.
constexpr float pixelsPerFullAmount = 150.0f;
// A release closer than this to the press counts as a click, not a drag.
constexpr float clickDistance = 5.0f;
} // namespace

// True only while the slot is in range and its source, its resolved target and the state
// generation all still equal what was captured at press.
bool TeskEditor::wireSelectionCurrent() const
{
    const int slot = wireGesture.route;
    return slot >= 0 && slot < tesk::numRouteSlots
           && (int) teskProcessor.stateGeneration.load() == wireGesture.generation
           && tesk::slotSource (teskProcessor, slot) == wireGesture.source && resolvedTarget (slot) == wireGesture.target;
}

void TeskEditor::finishWireGesture()
{
    if (wireGestureParameter == nullptr)
        return;
    // The pointer is cleared before the gesture is ended, so a repeated call does nothing. The
    // host gesture and the routing edit close together.
    auto* parameter = std::exchange (wireGestureParameter, nullptr);
    parameter->endChangeGesture();
    teskProcessor.endRoutingEdit();
}

// A route that changed under its selection (automation, undo, a publish) is let go before anything is
// written to it.
void TeskEditor::checkWireSelection()
{
    if (wireGesture.route >= 0 && ! wireSelectionCurrent())
    {
        finishWireGesture();
        wireGesture.route = -1;
    }
}

void TeskEditor::cableEvent (int jack, const juce::MouseEvent& e, int code)
{
    const auto point = canvas.getLocalPoint (e.eventComponent, e.position);
    if (code == press || code == secondary)
    {
        cableDrag.source = jackSource (jack);
        // A secondary click on a jack only filters the wires to its source. It never starts a
        // cable.
        if (code == secondary)
        {
            if (cableDrag.source != 0)
                filterWireSource (cableDrag.source);
            cableDrag.source = 0;
            return;
        }
        cableDrag.press = point;
        cableDrag.start = centreOf (cableSource[(size_t) jack]);
        // A jack with no source reports, then leaves source at 0, so the later drag and release
        // are ignored.
        if (cableDrag.source == 0)
        {
            report ("Choose a source in this row first.");
            return;
        }
    }
    if (cableDrag.source == 0)
        return;

    cableDrag.end = point;
    cableDrag.target = cableTargetAt (point);
    // Press and drag only move the rubber-band cable end and its highlighted target. Only release
    // acts.
    if (code != release)
    {
        wireOverlay.repaint();
        return;
    }
    releaseCable();
}

void TeskEditor::releaseCable()
{
    const bool moved = cableDrag.press.getDistanceFrom (cableDrag.end) >= clickDistance;
    if (cableDrag.target < 0)
    {
        // Released off a target: a short move counts as a click and filters wires by the source,
        // while a longer one cancels.
        if (moved)
            report ("Cable cancelled: drop on a highlighted target.");
        else
            filterWireSource (cableDrag.source);
        cableDrag = {};
        wireOverlay.repaint();
        return;
    }

    const int slot = teskProcessor.connectModulation (cableDrag.source, cableDrag.target);
    if (slot >= 0)
    {
        refreshRoutingTargets();
        // Four routes to a page: slot 5 shows page 5/4+1 = 2 and is reported as "Route 6".
        routePage.setSelectedId (slot / 4 + 1, juce::sendNotificationSync);
        report ("Route " + juce::String (slot + 1) + ": adjust Amount; choose Off to remove.");
    }
    else
    {
        // connectModulation returns -1 when every route is in use. Any other negative value means
        // the target was refused.
        report (slot == -1 ? "All 12 routes used. Set a source to Off first." : "This target is unavailable.");
    }
    cableDrag = {};
    wireOverlay.repaint();
}

void TeskEditor::wireEvent (const juce::MouseEvent& e, int code)
{
    switch (code)
    {
        case press: pressWire (e); break;
        case drag: dragWire (e); break;
        case release: finishWireGesture(); break;
        case secondary:
        {
            // Any open amount gesture is closed before the amount editor opens for the wire under
            // the point.
            finishWireGesture();
            const int slot = wireAt (canvas.getLocalPoint (e.eventComponent, e.position));
            if (slot >= 0)
                showRouteAmount (slot);
            break;
        }
        default: break;
    }
}

void TeskEditor::pressWire (const juce::MouseEvent& e)
{
    // Closes any earlier gesture first, so gesture pairs never nest.
    finishWireGesture();
    const auto p = canvas.getLocalPoint (e.eventComponent, e.position);
    const int slot = wireAt (p);
    if (slot < 0)
        return;
    wireGesture = { slot, tesk::slotSource (teskProcessor, slot), resolvedTarget (slot),
                    (int) teskProcessor.stateGeneration.load(), tesk::slotMuted (teskProcessor, slot) };
    routePage.setSelectedId (slot / 4 + 1, juce::sendNotificationSync);
    report ("Route " + juce::String (slot + 1) + ": drag wire up/down for amount.");

    if (ui::isSecondaryClick (e))
    {
        // The route identity is copied into the menu callback. The menu answers later, when the
        // wire may have changed or the editor may be gone.
        const juce::WeakReference<TeskEditor> editor (this);
        const auto route = wireGesture;
        openMenu (wireMenu (route.muted),
                  juce::PopupMenu::Options().withTargetComponent (&wireOverlay).withTargetScreenArea ({ e.getScreenX(), e.getScreenY(), 1, 1 }),
                  [editor, route] (int id)
                  {
                      if (auto* owner = editor.get())
                          owner->wireMenuResult (route, id);
                  });
    }
    else if (e.mods.isLeftButtonDown())
    {
        const int depth = tesk::slotParams[(size_t) slot] + 2;
        wireDragStartY = p.y;
        wireDragStartAmount = tesk::slotDepth (teskProcessor, slot);
        // The routing edit opens before the host gesture. finishWireGesture closes both as a pair.
        teskProcessor.beginRoutingEdit (depth);
        wireGestureParameter = teskProcessor.parameterObjects[(size_t) depth];
        wireGestureParameter->beginChangeGesture();
    }
    wireOverlay.repaint();
}

void TeskEditor::dragWire (const juce::MouseEvent& e)
{
    // Without an open gesture (a miss, or a menu press) a drag only repaints.
    if (wireGestureParameter == nullptr)
    {
        wireOverlay.repaint();
        return;
    }
    // If the wiring is hidden or the route changed mid-drag, the gesture is closed and the
    // selection is dropped.
    if (! showWiring.getToggleState() || ! wireSelectionCurrent())
    {
        finishWireGesture();
        wireGesture.route = -1;
        return;
    }
    const auto p = canvas.getLocalPoint (e.eventComponent, e.position);
    // Screen y grows downward, so dragging up raises the amount. From 0.2, dragging 30 px up gives
    // 0.2 + 30/150 = 0.4, clamped to -1..1.
    const float amount = juce::jlimit (-1.0f, 1.0f, wireDragStartAmount + (wireDragStartY - p.y) / pixelsPerFullAmount);
    wireGestureParameter->setValueNotifyingHost (wireGestureParameter->convertTo0to1 (amount));
    wireOverlay.repaint();
}

juce::PopupMenu TeskEditor::wireMenu (bool muted) const
{
    // Item ids 1 to 5 are the cases that wireMenuResult handles.
    juce::PopupMenu menu;
    menu.addItem (1, "Remove connection");
    menu.addItem (2, muted ? "Unmute connection" : "Mute connection");
    menu.addItem (3, "Set exact amount...");
    menu.addSeparator();
    menu.addItem (4, "Show only this source");
    menu.addItem (5, "Show all sources");
    return menu;
}

void TeskEditor::wireMenuResult (const RouteMenuEntry& route, int id)
{
    // Unknown ids and routes changed while the menu was open are ignored.
    if (id < 1 || id > 5 || ! teskProcessor.routeMatches (route.route, route.source, route.target, route.generation))
        return;
    switch (id)
    {
        case 1:
            // The gesture is cleared and the removal reported only if the processor confirms the
            // disconnect.
            if (teskProcessor.disconnectModulation (route.route, route.source, route.target, route.generation))
            {
                finishWireGesture();
                wireGesture.route = -1;
                wireOverlay.repaint();
                report ("Route " + juce::String (route.route + 1) + " disconnected.");
            }
            break;
        case 2: teskProcessor.setRouteMuted (route.route, ! route.muted, route.source, route.target, route.generation); break;
        case 3: showRouteAmount (route.route); break;
        case 4: filterWireSource (route.source); break;
        // Id 5 clears the source filter.
        default: filterWireSource (0); break;
    }
}
