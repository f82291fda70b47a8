// A voice with four or more live routes applies them side by side when no two share a target. Against the
// plain reference, route by route: partly muted routes, a quantised sequencer route into a tuning (whose
// pitch must stay bit-identical), routes driven past either end of their target's range, and the same set
// with two routes sharing a target, which must take the route-by-route pass.
// The routes in lanes also find the lanes of A's and B's tunes and of the LFO rates afresh whenever a route
// moves mid-note to another target, goes or comes back.

#include <memory>

#include "engine/support/EquivalenceSupport.h"

namespace tesk::testing
{
namespace
{
equivalence::Scenario manyRoutes (bool sharedTarget, float quantiseMode)
{
    auto s = equivalence::heavyRealistic();
    s.name = "many routes";
    s.restrikeSeconds = 0.05;
    for (size_t i = 0; i < s.sequence.size(); ++i)
        s.sequence[i] = (float) ((i * 5) % 9) / 9.0f - 0.4f;
    auto& p = s.parameters;
    p[92] = quantiseMode; // sequencer quantise: 1 semitones, 2 minor
    struct Route
    {
        int source, destination;
        float depth, mute;
    };
    const Route routes[] {
        { 1, 0, 0.2f, 0.35f },   // LFO 1 into A's scan, partly muted
        { 13, 15, 0.5f, 0.0f },  // the sequencer into A's tuning, quantised
        { 3, 17, 1.0f, 0.0f },   // velocity past the top of A's level
        { 2, 13, -1.0f, 0.0f },  // the modulation envelope below the bottom of the FM amount
        { 4, 19, 0.4f, 0.6f },   // key tracking into the sub level, mostly muted
        { 5, 0, 0.3f, 0.0f },    // LFO 2 into A's scan again
    };
    const int count = sharedTarget ? 6 : 5;
    for (int slot = 0; slot < count; ++slot)
    {
        equivalence::setRoute (p, slot, routes[slot].source, routes[slot].destination, routes[slot].depth);
        p[(size_t) slotMute (slot + 1)] = routes[slot].mute;
    }
    return s;
}
} // namespace

TEST (ManyRoutes, DistinctAndSharedTargetsMatchTheReference)
{
    for (bool shared : { false, true })
        for (float quantise : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (::testing::Message() << (shared ? "shared target" : "distinct targets") << ", quantise "
                                             << quantise);
            compareScenario (manyRoutes (shared, quantise), 48000.0, underSanitizer ? 0.02 : 0.06);
        }
}

namespace
{
/** Route `slot` from `source` into `destination` at `depth` (0: the route goes). */
template <typename E>
void route (E& engine, int slot, int source, int destination, float depth)
{
    const auto q = (size_t) slotParams[(size_t) slot];
    engine.parameters[q] = (float) source;
    engine.parameters[q + 1] = (float) destination;
    engine.parameters[q + 2] = depth;
}

/** Five routes, each into a target of its own, into both tunings and LFO 1's rate among them. */
template <typename E>
void startRoutes (E& engine)
{
    engine.prepare (48000.0);
    engine.parameters[15] = 0.6f; // B heard, and modulating A by phase
    engine.parameters[17] = 0.3f;
    route (engine, 0, sourceLfo1, 15, 0.2f);        // into A's tune
    route (engine, 1, sourceModEnvelope, 0, 0.3f);  // into A's scan
    route (engine, 2, sourceVelocity, 9, 0.2f);     // into B's sync
    route (engine, 3, sourceLfo2, 21, 0.5f);        // into LFO 1's rate
    route (engine, 4, sourceKeyTracking, 16, 0.3f); // into B's tune
    for (int n = 0; n < Engine::numVoices; ++n)
        engine.midi (juce::MidiMessage::noteOn (1, 45 + 4 * n, (juce::uint8) (60 + 8 * n)));
}

template <typename E>
void applyRouteMove (E& engine, int move)
{
    switch (move)
    {
        case 0: startRoutes (engine); break;
        case 1: route (engine, 0, sourceLfo1, 1, 0.2f); break;         // A's tune route to A's bend
        case 2: route (engine, 3, sourceLfo2, 8, 0.5f); break;         // LFO 1's rate route to B's scan
        case 3: route (engine, 4, sourceKeyTracking, 16, 0.0f); break; // B's tune route goes: four, lanes shift
        case 4: // both come back
            route (engine, 0, sourceLfo1, 15, 0.2f);
            route (engine, 3, sourceLfo2, 21, 0.5f);
            break;
        case 5: route (engine, 1, sourceModEnvelope, 16, 0.3f); break; // A's scan route to B's tune, another lane
        default: break;
    }
}
} // namespace

TEST (ManyRoutes, LanesFollowRoutesMovingBetweenTargetsMidNote)
{
    // Each move lands at a sample in both engines; every voice's phases must stay the plain engine's to the bit.
    const int moveAt[] { 0, 1500, 3000, 4500, 6000, 7500 };
    constexpr int samples = 9000;
    const Bank& bank = *sixteenFrameBanks()[0];
    auto reference = std::make_unique<reference::Engine>();
    auto optimised = std::make_unique<Engine>();
    int next = 0;
    for (int n = 0; n < samples; ++n)
    {
        for (; next < (int) std::size (moveAt) && moveAt[next] == n; ++next)
        {
            applyRouteMove (*reference, next);
            applyRouteMove (*optimised, next);
        }
        reference->sample (bank, bank, nullptr);
        optimised->sample (bank, bank, nullptr);
        ASSERT_NEAR (reference->lastOutput, optimised->lastOutput, outputTolerance) << "sample " << n << ", move " << next - 1;
        for (int v = 0; v < Engine::numVoices; ++v)
            ASSERT_TRUE (sameBits (reference->voices[v].phaseA, optimised->pairState.phaseA[v])
                         && sameBits (reference->voices[v].phaseB, optimised->pairState.phaseB[v]))
                << "voice " << v << " at sample " << n << ", move " << next - 1;
    }
}
} // namespace tesk::testing
