/*
 * Builds the route part of a parameter's popup menu from the processor's routing slots. It also
 * builds the text that names a route.
 */
#include "editor/ControlMenu.h"

#include "editor/RouteSlots.h"
#include "editor/RouteTexts.h"
#include "processor/Processor.h"

juce::String routeLabel (int slot, int source, float depth, bool muted)
{
    // The source is clamped to 0-14 before indexing the names. Slot 2 at depth 0.45 gives "3:
    // <name> / 45.0%".
    auto text = juce::String (slot + 1) + ": " + tesk::shortSourceNames[(size_t) juce::jlimit (0, 14, source)] + " / "
                + juce::String (depth * 100.0f, 1) + "%";
    return muted ? text + " [muted]" : text;
}

std::vector<RouteMenuEntry> appendConnectionMenu (juce::PopupMenu& menu, TeskProcessor& processor, int param)
{
    std::vector<RouteMenuEntry> entries;
    for (int s = 0; s < tesk::numRouteSlots; ++s)
    {
        const int source = tesk::slotSource (processor, s);
        // Slots with source 0 are skipped, and so are slots aimed at another parameter.
        if (source == 0 || tesk::slotTarget (processor, s) != param)
            continue;
        const bool muted = tesk::slotMuted (processor, s);
        // The state generation is captured now so that a choice made after the routing changed can
        // be recognised as out of date.
        entries.push_back ({ s, source, param, (int) processor.stateGeneration.load(), muted });

        // Each slot owns four consecutive ids. Slot 2 gives 108 to 111, and adding an action (0-3)
        // picks one.
        const int first = controlMenu::routeItemBase + 4 * s;
        juce::PopupMenu route;
        route.addItem (first + controlMenu::setAmount, "Set amount...");
        route.addItem (first + controlMenu::toggleMute, muted ? "Unmute connection" : "Mute connection");
        route.addItem (first + controlMenu::removeRoute, "Remove connection");
        route.addItem (first + controlMenu::showSource, "Show only this source");
        menu.addSubMenu (routeLabel (s, source, tesk::slotDepth (processor, s), muted), route);
    }
    if (! entries.empty())
        menu.addSeparator();
    return entries;
}
