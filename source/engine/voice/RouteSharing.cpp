// A unison layer whose routes would read, voice by voice, the same bits as the main engine's takes the main
// engine's route results instead of applying its routes again: the main engine records them, a layer proves
// the inputs equal and copies them. Threads: the audio thread, inside Engine::sample; never allocates, locks
// or waits.

#include <bit>
#include <cstdint>

#include "engine/voice/Engine.h"

namespace tesk
{
namespace
{
constexpr Param macro1Param = 49;
constexpr Param macro2Param = 50;
constexpr Param seqQuantParam = 92;

bool sameBits (float a, float b) noexcept
{
    return std::bit_cast<uint32_t> (a) == std::bit_cast<uint32_t> (b);
}

bool sameRoute (const LiveRoute& a, const LiveRoute& b) noexcept
{
    return a.source == b.source && a.target == b.target && sameBits (a.depth, b.depth) && sameBits (a.range, b.range)
           && sameBits (a.gain, b.gain) && a.quantise == b.quantise && sameBits (a.minimum, b.minimum)
           && sameBits (a.maximum, b.maximum);
}

/** Every element's bits, gathered without a branch per element, so the compiler compares them as vectors. */
template <size_t n>
bool sameArray (const float (&a)[n], const float (&b)[n]) noexcept
{
    uint32_t differ = 0;
    for (size_t i = 0; i < n; ++i)
        differ |= std::bit_cast<uint32_t> (a[i]) ^ std::bit_cast<uint32_t> (b[i]);
    return differ == 0;
}
} // namespace

uint32_t Engine::leaderRouteTakers (const Engine& leader, bool mirroring, bool fillLfos) const noexcept
{
    // applyRoutes reads the routes, `values` at their targets, at the macros and at the quantiser, the
    // voice's record (the leader's own, unless LFO values are filled in), its velocity, note and channel,
    // the channel's controllers and the voice's random values. A layer holds its own random values unless
    // it mirrors the leader, which makes them the leader's step by step.
    if (fillLfos || ! leader.routeResultsRecorded || leader.liveRouteCount != liveRouteCount || liveRouteCount == 0
        || leader.frameTargetCount != frameTargetCount)
        return 0u;
    for (int i = 0; i < liveRouteCount; ++i)
    {
        const auto& route = liveRoutes[(size_t) i];
        if (! sameRoute (route, leader.liveRoutes[(size_t) i])
            || ! sameBits (values[(size_t) route.target], leader.values[(size_t) route.target])
            || (! mirroring && (route.source == sourceRandomHold || route.source == sourceRandomSmooth)))
            return 0u;
    }
    if (! sameBits (values[macro1Param], leader.values[macro1Param]) || ! sameBits (values[macro2Param], leader.values[macro2Param])
        || ! sameBits (values[seqQuantParam], leader.values[seqQuantParam]) || ! sameArray (modWheel, leader.modWheel)
        || ! sameArray (pressure, leader.pressure))
        return 0u;

    uint32_t takers = 0;
    for (int v = 0; v < numVoices; ++v)
    {
        const auto& mine = voices[v];
        const auto& theirs = leader.voices[v];
        if (sameBits (mine.velocity, theirs.velocity) && mine.note == theirs.note && mine.channel == theirs.channel)
            takers |= 1u << v;
    }
    return takers;
}

void Engine::recordRouteResults (float* frameValues, const VoiceWork& work) const noexcept
{
    for (int n = 0; n < frameTargetCount; ++n)
        frameValues[n] = work.own.values[frameSlots[n]];
}

void Engine::takeRouteResults (const Engine& leader) noexcept
{
    // Nothing writes the leader's `modulated` between its last voice's routes and here. Routes into a shared
    // target all find its last result.
    for (int i = 0; i < liveRouteCount; ++i)
    {
        const auto target = (size_t) liveRoutes[(size_t) i].target;
        modulated[target] = leader.modulated[target];
    }
}
} // namespace tesk
