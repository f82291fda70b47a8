/*
 * Implements the twelve modulation route slots as parameter operations, plus an undo history for
 * routing edits. routingParameter and routingPosition translate between a slot's seven members and
 * parameter numbers. RoutingTools reads the routing as an 84-value snapshot through a
 * RoutingAccess, which ParameterTreeRouting backs with the parameter tree. Every change is
 * bracketed by beginEdit and endEdit, which record a before/after step. historyCurrent discards
 * the steps whenever the routing or the state generation moved outside such a bracket. undo and
 * redo write snapshots back slot by slot through restore.
 */
#include "processor/RoutingTools.h"

#include <algorithm>
#include <cmath>

#include <juce_audio_processors/juce_audio_processors.h>

namespace tesk
{
namespace
{
// connect refuses a route to rateParams[i] while the parameter at the same index here reads 0.5 or
// more.
constexpr Param lfoClockParams[] { 46, 47, 48 };
constexpr float newRouteDepth = 0.15f;

int targetPosition (int target) noexcept
{
    // The index found here is the k that connect splits across the slot's destination members.
    const auto found = std::find (modulationTargets.begin(), modulationTargets.end(), target);
    return found != modulationTargets.end() ? (int) (found - modulationTargets.begin()) : -1;
}

bool sameValues (const float* a, const float* b, int n) noexcept
{
    // Written as ! (a == b), so a NaN counts as a difference even against another NaN.
    for (int i = 0; i < n; ++i)
        if (! (a[i] == b[i]))
            return false;
    return true;
}

bool sameRouting (const RoutingSnapshot& a, const RoutingSnapshot& b) noexcept
{
    return sameValues (a.data(), b.data(), numRoutingParams);
}
} // namespace

// The first three members are consecutive from the slot's base in slotParams; the rest sit at
// fixed bases plus the slot, e.g. slot 3's mute is 166. An unknown member gives -1.
Param routingParameter (int slot, int member) noexcept
{
    switch (member)
    {
        case routeSource: return slotParams[(size_t) slot];
        case routeDestination: return slotParams[(size_t) slot] + 1;
        case routeDepth: return slotParams[(size_t) slot] + 2;
        case routeExtDestination: return 133 + slot;
        case routeDepthDestination: return 151 + slot;
        case routeMute: return 163 + slot;
        case routeFxDestination: return 331 + slot;
        default: return -1;
    }
}

// Linear search over all 84 pairs; the position is slot * 7 + member, so parameter 166 (slot 3,
// mute) gives 26.
int routingPosition (int parameter) noexcept
{
    for (int slot = 0; slot < numRouteSlots; ++slot)
        for (int member = 0; member < routingMembersPerSlot; ++member)
            if (routingParameter (slot, member) == parameter)
                return slot * routingMembersPerSlot + member;
    return -1;
}

// For example, 3.9 gives 3, -2.5 gives -2 and NaN gives 0.
int wholeRouteValue (float value) noexcept
{
    // Limited before the conversion: a float beyond the int range has no int value.
    return std::isfinite (value) ? (int) std::trunc (std::clamp (value, -1.0e6f, 1.0e6f)) : 0;
}

//==================================================================================================
ParameterTreeRouting::ParameterTreeRouting (juce::AudioProcessorValueTreeState& tree,
                                            const std::atomic<uint32_t>& stateGeneration)
    : generation (stateGeneration)
{
    // Caches both pointers for every parameter of specs, so later reads and writes index by Param
    // without looking up ids.
    for (int p = 0; p < numParams; ++p)
    {
        values[(size_t) p] = tree.getRawParameterValue (specs[(size_t) p].id);
        objects[(size_t) p] = tree.getParameter (specs[(size_t) p].id);
        jassert (values[(size_t) p] != nullptr && objects[(size_t) p] != nullptr);
    }
}

float ParameterTreeRouting::currentValue (Param parameter) const
{
    return values[(size_t) parameter]->load();
}

void ParameterTreeRouting::writeValue (Param parameter, float value)
{
    auto* object = objects[(size_t) parameter];
    object->beginChangeGesture();
    // The host takes a 0-1 value, while callers pass the parameter's own units.
    object->setValueNotifyingHost (object->convertTo0to1 (value));
    object->endChangeGesture();
}

uint32_t ParameterTreeRouting::stateGeneration() const
{
    return generation.load();
}

//==================================================================================================
RoutingSnapshot RoutingTools::snapshot() const
{
    // Slot-major order matches routingPosition: position = slot * 7 + member.
    RoutingSnapshot routing {};
    for (int slot = 0; slot < numRouteSlots; ++slot)
        for (int member = 0; member < routingMembersPerSlot; ++member)
            routing[(size_t) (slot * routingMembersPerSlot + member)] = access.currentValue (routingParameter (slot, member));
    return routing;
}

Param RoutingTools::resolvedTarget (const RoutingSnapshot& routing, int slot) noexcept
{
    // Limited first: the shared resolution truncates finite values to int as they are.
    const auto value = [&] (int member)
    {
        const float v = routing[(size_t) (slot * routingMembersPerSlot + member)];
        return std::isfinite (v) ? std::clamp (v, -1.0e6f, 1.0e6f) : 0.0f;
    };
    return routeTarget (value (routeDestination), value (routeExtDestination), value (routeDepthDestination),
                        value (routeFxDestination));
}

void RoutingTools::dropHistory (const RoutingSnapshot& now)
{
    // Resetting the confirmed routing and generation as well makes later checks compare against
    // this moment.
    routingUndo.clear();
    routingRedo.clear();
    routingCurrent = now;
    routingHistoryGeneration = access.stateGeneration();
}

bool RoutingTools::historyCurrent()
{
    // During an open edit the routing is expected to differ from routingCurrent, so no check is
    // made.
    if (routingEditing)
        return false;

    const auto now = snapshot();
    // A change of either kind made outside an edit means the recorded steps no longer lead to this
    // routing.
    if (routingHistoryGeneration != access.stateGeneration() || ! sameRouting (now, routingCurrent))
        dropHistory (now);
    return true;
}

void RoutingTools::beginEdit (int parameter)
{
    if (routingEditing)
        endEdit();
    // Drops stale history before the before-snapshot, so the step recorded later starts from the
    // confirmed routing.
    historyCurrent();
    routingBefore = snapshot();
    routingEditing = true;
    routingEditParameter = parameter;
}

void RoutingTools::endEdit()
{
    if (! routingEditing)
        return;
    routingEditing = false;
    const auto after = snapshot();

    // The edit stays clean only when the generation is unchanged and, for a single-parameter edit,
    // no other position moved. Editing slot 3's mute (26) while automation changed another slot's
    // depth drops the history. With -1, as connect uses, any change counts as the edit's own.
    bool clean = routingHistoryGeneration == access.stateGeneration();
    if (clean && routingEditParameter >= 0)
    {
        const int edited = routingPosition (routingEditParameter);
        for (int i = 0; i < numRoutingParams && clean; ++i)
            clean = i == edited || after[(size_t) i] == routingBefore[(size_t) i];
    }

    if (! clean)
    {
        dropHistory (after);
        return;
    }

    if (! sameRouting (after, routingBefore))
    {
        // A new step clears redo, and the oldest step goes once the undo list exceeds 64.
        routingUndo.push_back ({ routingBefore, after });
        routingRedo.clear();
        if ((int) routingUndo.size() > maxRoutingSteps)
            routingUndo.erase (routingUndo.begin());
    }
    // Confirms the routing even when nothing changed, so the next historyCurrent does not drop
    // history.
    routingCurrent = after;
    routingHistoryGeneration = access.stateGeneration();
}

bool RoutingTools::canUndo()
{
    return historyCurrent() && ! routingUndo.empty();
}

bool RoutingTools::canRedo()
{
    return historyCurrent() && ! routingRedo.empty();
}

bool RoutingTools::undo()
{
    if (! historyCurrent() || routingUndo.empty())
        return false;
    // Copied before pop_back, which destroys the stored element.
    const auto step = routingUndo.back();
    routingUndo.pop_back();
    // restore also updates routingCurrent, so the next historyCurrent keeps the moved step.
    restore (step.before);
    routingRedo.push_back (step);
    return true;
}

bool RoutingTools::redo()
{
    if (! historyCurrent() || routingRedo.empty())
        return false;
    const auto step = routingRedo.back();
    routingRedo.pop_back();
    restore (step.after);
    routingUndo.push_back (step);
    return true;
}

void RoutingTools::writeValue (int parameter, float value)
{
    access.writeValue (parameter, value);
}

void RoutingTools::editParameter (int parameter, float value)
{
    // Range is checked in the parameter's own units, the same units writeValue takes.
    if (routingPosition (parameter) < 0 || ! std::isfinite (value))
        return;
    const auto& spec = specs[(size_t) parameter];
    if (value < spec.min || value > spec.max)
        return;

    // The bracket turns this single write into one undo step.
    beginEdit (parameter);
    writeValue (parameter, value);
    endEdit();
}

void RoutingTools::restore (const RoutingSnapshot& target)
{
    const auto now = snapshot();
    for (int slot = 0; slot < numRouteSlots; ++slot)
    {
        const auto first = (size_t) (slot * routingMembersPerSlot);
        // Untouched slots get no writes and no host notifications.
        if (sameValues (&now[first], &target[first], routingMembersPerSlot))
            continue;

        // The audio thread may run between writes: the slot stays off until its last write.
        writeValue (routingParameter (slot, routeSource), 0.0f);
        for (int member = routeDestination; member < routingMembersPerSlot; ++member)
            if (! (now[first + (size_t) member] == target[first + (size_t) member]))
                writeValue (routingParameter (slot, member), target[first + (size_t) member]);
        // Written last, so a slot whose restored source is 0 never becomes active.
        writeValue (routingParameter (slot, routeSource), target[first]);
    }
    // Re-read from the parameters so routingCurrent holds what they actually store.
    routingCurrent = snapshot();
}

bool RoutingTools::routeMatches (int slot, int source, int target, int generation) const
{
    // The int generation is cast to unsigned, matching the counter it was read from.
    if (slot < 0 || slot >= numRouteSlots || source <= 0 || (uint32_t) generation != access.stateGeneration())
        return false;
    const auto routing = snapshot();
    return wholeRouteValue (routing[(size_t) (slot * routingMembersPerSlot)]) == source
           && resolvedTarget (routing, slot) == target;
}

int RoutingTools::connect (int source, int target)
{
    const int k = targetPosition (target);
    if (source < 1 || source > 14 || k < 0)
        return -2;
    // Rate targets of an LFO whose matching clock parameter is on are refused.
    for (int lfo = 0; lfo < 3; ++lfo)
        if (target == rateParams[(size_t) lfo] && access.currentValue (lfoClockParams[lfo]) >= 0.5f)
            return -2;

    const auto routing = snapshot();
    int freeSlot = -1;
    // An existing route with the same source and target returns its slot unchanged; otherwise the
    // first slot whose source is 0 is taken.
    for (int slot = 0; slot < numRouteSlots; ++slot)
    {
        const int slotSource = wholeRouteValue (routing[(size_t) (slot * routingMembersPerSlot)]);
        if (slotSource == source && resolvedTarget (routing, slot) == target)
            return slot;
        if (slotSource == 0 && freeSlot < 0)
            freeSlot = slot;
    }
    if (freeSlot < 0)
        return -1;

    // One undo step; the route stays silent (depth 0) until its source is written last.
    const int s = freeSlot;
    beginEdit (-1);
    writeValue (routingParameter (s, routeDepth), 0.0f);
    writeValue (routingParameter (s, routeMute), 0.0f);
    // Each destination member carries its own part of k: 60 and above go to the FX member as k -
    // 59, 56-59 to the depth member as k - 55, 24-55 to the ext member as k - 23, and 0-23 to the
    // plain destination. For example, k = 30 writes ext 7 and zeros the other two; the plain
    // destination is left as it was.
    writeValue (routingParameter (s, routeFxDestination), k >= 60 ? (float) (k - 59) : 0.0f);
    writeValue (routingParameter (s, routeDepthDestination), k >= 56 && k <= 59 ? (float) (k - 55) : 0.0f);
    writeValue (routingParameter (s, routeExtDestination), k >= 24 && k <= 55 ? (float) (k - 23) : 0.0f);
    if (k < 24)
        writeValue (routingParameter (s, routeDestination), (float) k);
    writeValue (routingParameter (s, routeDepth), newRouteDepth);
    // The source is written last, so the route switches on only after its destination and depth
    // are in place.
    writeValue (routingParameter (s, routeSource), (float) source);
    endEdit();
    return s;
}

bool RoutingTools::disconnect (int slot, int source, int target, int generation)
{
    // Refuses a request built from an older view whose slot, source, target or generation no
    // longer holds.
    if (! routeMatches (slot, source, target, generation))
        return false;
    // A source of 0 also marks the slot as free for connect.
    editParameter (routingParameter (slot, routeSource), 0.0f);
    return true;
}

bool RoutingTools::setMuted (int slot, bool muted, int source, int target, int generation)
{
    if (! routeMatches (slot, source, target, generation))
        return false;
    editParameter (routingParameter (slot, routeMute), muted ? 1.0f : 0.0f);
    return true;
}

bool RoutingTools::setAmount (int slot, float amount, int source, int target, int generation)
{
    if (! routeMatches (slot, source, target, generation))
        return false;
    // editParameter repeats this check against the depth parameter's own range.
    if (! std::isfinite (amount) || amount > 1.0f || amount < -1.0f)
        return false;
    editParameter (routingParameter (slot, routeDepth), amount);
    return true;
}
} // namespace tesk
