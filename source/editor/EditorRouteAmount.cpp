// Opening the exact amount panel for one route. The panel's callbacks carry the route's identity as it was
// at opening, so an amount typed for a route that has changed since is refused, not written elsewhere.

#include "editor/Editor.h"

#include "editor/RouteSlots.h"
#include "processor/Processor.h"

void TeskEditor::showRouteAmount (int slot)
{
    finishWireGesture();
    const int source = tesk::slotSource (teskProcessor, slot);
    if (source == 0)
        return;
    const int target = resolvedTarget (slot);
    const int generation = (int) teskProcessor.stateGeneration.load();

    if (routeAmountPanel == nullptr)
    {
        routeAmountPanel = std::make_unique<RouteAmountPanel>();
        canvas.addChildComponent (*routeAmountPanel);
    }
    auto& panel = *routeAmountPanel;
    panel.title.setText ("Route " + juce::String (slot + 1) + " / " + tesk::specs[(size_t) target].name + " / amount (%)",
                         juce::dontSendNotification);
    panel.routeAmountValue.setText (juce::String (tesk::slotDepth (teskProcessor, slot) * 100.0f, 3), true);
    panel.routeAmountValue.selectAll();
    panel.message.setText ({}, juce::dontSendNotification);
    panel.onApply = [this, slot, source, target, generation] (float amount)
    { return teskProcessor.setRouteAmount (slot, amount, source, target, generation); };
    panel.onClose = [this]
    {
        routeAmountPanel->setVisible (false);
        refreshRoutingTools();
        wireOverlay.repaint();
    };
    panel.setBounds (475, 365, 430, 184);
    panel.setVisible (true);
    panel.toFront (false);
    if (panel.isShowing())
        panel.routeAmountValue.grabKeyboardFocus();
}
