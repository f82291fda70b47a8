// A voice with four or more live routes applies them side by side when no two share a target. Against the
// plain reference, route by route: partly muted routes, a quantised sequencer route into a tuning (whose
// pitch must stay bit-identical), routes driven past either end of their target's range, and the same set
// with two routes sharing a target, which must take the route-by-route pass.

#include "EquivalenceSupport.h"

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
} // namespace tesk::testing
