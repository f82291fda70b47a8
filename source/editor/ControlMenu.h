#pragma once

// The route part of the control menu: one submenu for each route that modulates a parameter, and the
// identities of those routes as they were when the menu was built, so a late choice can be checked.
// The MIDI learn part and the result handling are the editor's (EditorControlMenu.cpp).
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class TeskProcessor;

/** One route offered in the control menu: the route identity captured with the menu, and its mute. */
struct RouteMenuEntry
{
    int route = -1;
    int source = 0;
    int target = -1;
    int generation = 0;
    bool muted = false;
};

/** Menu item ids of the control menu. Route items are routeItemBase + 4 x slot + action. */
namespace controlMenu
{
inline constexpr int learn = 1;
inline constexpr int cancelLearn = 2;
inline constexpr int removeAssignment = 3;
inline constexpr int removeAllAssignments = 4;
inline constexpr int assignedInfo = 10;
inline constexpr int routeItemBase = 100;
inline constexpr int setAmount = 0, toggleMute = 1, removeRoute = 2, showSource = 3;
} // namespace controlMenu

/** Appends a submenu for every route (slot order) whose source is not Off and whose target is param, then a
    separator when there was any; returns their identities in the same order. */
std::vector<RouteMenuEntry> appendConnectionMenu (juce::PopupMenu& menu, TeskProcessor& processor, int param);

/** "3: LFO 1 / 45.0%", with " [muted]" for a muted route: how badges and submenus name a route. */
juce::String routeLabel (int slot, int source, float depth, bool muted);
