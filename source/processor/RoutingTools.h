#pragma once

// The twelve modulation routes as operations (find, connect, disconnect, mute, change depth) and the
// undoable routing history kept beside the host's own undo. Routes exist only as parameters, seven per
// slot; everything here reads and writes them through RoutingAccess, which the processor implements with
// its parameter tree (ParameterTreeRouting) and tests with a fake.
//
// Routing edits do not nest: beginEdit while an edit is open first closes that edit (recording its step)
// and opens a new one. Callers that bracket a drag or a menu action must not rely on an outer edit.
//
// The history belongs to one routing and one state generation: a routing change made outside an edit (host
// automation, a loaded sound) or any publish of a bank, shape or contour drops it at the next check.
//
// Threads: message thread only; nothing here is ever called on the audio thread, which sees only the
// parameter values. No locks are taken.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "processor/ParameterTable.h"

namespace juce
{
class AudioProcessorValueTreeState;
class RangedAudioParameter;
} // namespace juce

namespace tesk
{
inline constexpr int numRouteSlots = 12;
inline constexpr int routingMembersPerSlot = 7;
inline constexpr int numRoutingParams = numRouteSlots * routingMembersPerSlot;
inline constexpr int maxRoutingSteps = 64;

/** The 84 routing values, slot-major: source, destination, depth, C-F destination, interaction
    destination, mute, filter-FX destination of each slot in turn. */
using RoutingSnapshot = std::array<float, numRoutingParams>;

/** One history step. */
struct RoutingChange
{
    RoutingSnapshot before {};
    RoutingSnapshot after {};
};

/** Members of a slot in snapshot order. */
enum RoutingMember
{
    routeSource,
    routeDestination,
    routeDepth,
    routeExtDestination,
    routeDepthDestination,
    routeMute,
    routeFxDestination
};

/** The parameter of one member of route slot 0-11. */
Param routingParameter (int slot, int member) noexcept;

/** Position 0-83 of a routing parameter in a snapshot; -1 for any other parameter. */
int routingPosition (int parameter) noexcept;

/** A route value as a whole number: truncated toward zero, 0 when it is not finite. */
int wholeRouteValue (float value) noexcept;

/** What the routing operations need of the processor. */
class RoutingAccess
{
public:
    virtual ~RoutingAccess() = default;

    /** The parameter's current value in its own units, as the audio thread reads it. */
    virtual float currentValue (Param parameter) const = 0;

    /** Sets the parameter as one host change gesture: begin, set with host notification, end. */
    virtual void writeValue (Param parameter, float value) = 0;

    /** The processor's publication counter. */
    virtual uint32_t stateGeneration() const = 0;
};

/** RoutingAccess over the processor's parameter tree and state generation. Both must outlive it; the tree
    must hold every parameter of the table when this is constructed. */
class ParameterTreeRouting final : public RoutingAccess
{
public:
    ParameterTreeRouting (juce::AudioProcessorValueTreeState& tree, const std::atomic<uint32_t>& generation);

    float currentValue (Param parameter) const override;
    void writeValue (Param parameter, float value) override;
    uint32_t stateGeneration() const override;

private:
    std::array<const std::atomic<float>*, numParams> values {};
    std::array<juce::RangedAudioParameter*, numParams> objects {};
    const std::atomic<uint32_t>& generation;
};

/** The route operations and the routing history. */
class RoutingTools
{
public:
    explicit RoutingTools (RoutingAccess& parameters) : access (parameters) {}

    RoutingSnapshot snapshot() const;

    /** False while an edit is open (and nothing else happens); otherwise confirms the history against the
        current routing and generation, dropping it when either moved, and returns true. */
    bool historyCurrent();

    /** Opens an edit of one routing parameter, or of any with -1. An open edit is closed first. */
    void beginEdit (int parameter);

    /** Closes the open edit and records its step; nothing without an open edit. */
    void endEdit();

    bool canUndo();
    bool canRedo();
    bool undo();
    bool redo();

    /** Sets one parameter in its own host gesture, without checks. */
    void writeValue (int parameter, float value);

    /** One checked, undoable change of one routing parameter; ignored outside the 84, for a non-finite
        value or one outside the parameter's range. */
    void editParameter (int parameter, float value);

    /** Writes a snapshot back into the parameters (a slot's source to 0 first and last to its value). */
    void restore (const RoutingSnapshot& target);

    /** True while route slot `slot` still holds this source and target and the state generation is still
        `generation` (compared as the unsigned counter it was read from). */
    bool routeMatches (int slot, int source, int target, int generation) const;

    /** The slot routing source 1-14 to a modulation target: an existing route, or a new one in the first free
        slot (depth 0.15) as one undo step. -1 when no slot is free, -2 for an invalid request. */
    int connect (int source, int target);

    bool disconnect (int slot, int source, int target, int generation);
    bool setMuted (int slot, bool muted, int source, int target, int generation);
    bool setAmount (int slot, float amount, int source, int target, int generation);

    /** The parameter a slot of this snapshot modulates. */
    static Param resolvedTarget (const RoutingSnapshot& routing, int slot) noexcept;

    const std::vector<RoutingChange>& undoSteps() const noexcept { return routingUndo; }
    const std::vector<RoutingChange>& redoSteps() const noexcept { return routingRedo; }
    const RoutingSnapshot& confirmedRouting() const noexcept { return routingCurrent; }
    uint32_t historyGeneration() const noexcept { return routingHistoryGeneration; }
    bool editing() const noexcept { return routingEditing; }

private:
    void dropHistory (const RoutingSnapshot& now);

    RoutingAccess& access;
    std::vector<RoutingChange> routingUndo;
    std::vector<RoutingChange> routingRedo;
    RoutingSnapshot routingCurrent {};
    RoutingSnapshot routingBefore {};
    uint32_t routingHistoryGeneration = 0xffffffffu;
    int32_t routingEditParameter = -1;
    bool routingEditing = false;
};
} // namespace tesk
