// A bent modulator sends the A/B pair through the general step, whose voices move their phases and are mixed
// side by side in lanes while no route writes a value the mix reads, and voice by voice while one does. Both
// ways must give the plain voice-by-voice step's bits, and a route that starts or stops mid-note hands the
// voices from one way to the other. Each session below moves the ring and the sub level, steals a voice
// while the filter is on and again while it fades out, ends two voices part-way through and restarts an
// idle slot, with either oscillator modulating, with routes into the mix, the sub, the filter and the
// interaction, and with the filters' key tracking.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/support/EquivalenceSupport.h"
#include "engine/support/SideBySide.h"

namespace tesk::testing
{
namespace
{
struct Event
{
    int sample;
    int param;   // -1: a note-on of note `value`; -2: a note-off of note `value`
    float value;
};

struct LaneSession
{
    const char* name;
    float route = 0.0f;      // 0: B modulates A, 1: A modulates B
    int destination = -1;    // of route slot 1 from LFO 2, live from sample 800 to 1700; -1: no route
    int fxDestination = 0;   // the slot's filter destination (wins over `destination`)
    int depthDestination = 0; // the slot's interaction destination (wins over `destination`)
    float key = 0.0f;        // both filters' key tracking
    bool extraModulates = false; // oscillator C modulates A and B through the interaction
    bool subByRouteOnly = false; // the sub's own level stays 0: only the route gives voices a sub
};

template <typename E>
void setUpLaneSession (E& engine, const LaneSession& s)
{
    engine.prepare (48000.0);
    auto& p = engine.parameters;
    p[16] = s.route;
    p[s.route < 0.5f ? 9 : 1] = 0.4f; // the modulator bends its phase
    p[0] = 0.3f;
    p[15] = 0.5f;  // B heard too
    p[17] = 0.7f;  // the modulator moves the carrier's phase
    p[18] = 1.5f;  // and its frequency, less its DC mean
    p[19] = 0.3f;  // ring
    p[20] = s.subByRouteOnly ? 0.0f : 0.3f; // sub
    p[21] = 0.1f;  // noise
    p[25] = 0.005f; // the shortest release
    p[288] = 1.0f;
    p[290] = 1500.0f;
    p[295] = 1.0f;
    p[297] = 4000.0f;
    p[294] = p[301] = s.key;
    p[44] = 7.0f; // LFO 2, fast enough to move a routed value within a few hundred samples
    if (s.extraModulates)
    {
        p[97 + 8] = 1.0f; // C sounds, on a bank of its own
        engine.extraBanks[0] = sixteenFrameBanks()[3];
        p[145] = p[146] = 1.0f;
        p[147] = 0.2f;
        p[148] = 0.3f;
        p[149] = 0.25f;
        p[150] = 0.1f;
    }
    const auto slot = (size_t) slotParams[0];
    p[slot + 1] = (float) std::max (0, s.destination);
    p[slot + 2] = 0.2f;
    p[(size_t) slotFxDestination (1)] = (float) s.fxDestination;
    p[(size_t) slotDepthDestination (1)] = (float) s.depthDestination;
    for (int n = 0; n < Engine::numVoices; ++n)
        engine.midi (juce::MidiMessage::noteOn (1, 30 + 9 * n, (juce::uint8) (60 + 8 * n)));
}

/** What happens to every session, in sample order. */
std::vector<Event> events (const LaneSession& s)
{
    std::vector<Event> list { { 300, 19, 0.8f },   // the ring glides up
                              { 900, -1, 100.0f }, // a steal under the filters
                              { 1100, 288, 0.0f }, // both filters off: they fade
                              { 1100, 295, 0.0f },
                              { 1140, -1, 101.0f }, // a steal while they fade
                              { 1500, -2, 39.0f },  // two voices end part-way through later samples
                              { 1500, -2, 66.0f },
                              { 1900, -1, 45.0f },  // an idle slot restarts, filter 1 comes back at once
                              { 1901, 288, 1.0f },
                              { 2100, 19, 0.0f } };
    if (! s.subByRouteOnly)
    {
        list.push_back ({ 500, 20, 0.0f }); // the sub falls silent, then comes back louder
        list.push_back ({ 700, 20, 0.5f });
    }
    if (s.destination >= 0 || s.fxDestination > 0 || s.depthDestination > 0)
    {
        list.push_back ({ 800, slotParams[0], (float) sourceLfo2 });
        list.push_back ({ 1700, slotParams[0], 0.0f });
    }
    return list;
}

/** Which of the voices' pair state, output and routing mix differ from the plain engine's, a bit each. */
uint32_t differingVoices (const SideBySide& engines)
{
    const auto& p = *engines.plain;
    const auto& o = *engines.optimised;
    uint32_t differing = 0;
    for (int v = 0; v < Engine::numVoices; ++v)
    {
        const bool same = engines.samePairState (v) && sameValue (p.voices[v].routingMix, o.voices[v].routingMix);
        differing |= same ? 0u : 1u << v;
    }
    return differing;
}

TEST (GeneralStepLanes, VoicesMixedInLanesOrOneByOneKeepThePlainStepsBits)
{
    const LaneSession sessions[] {
        { "B modulating" },
        { "A modulating", 1.0f },
        { "a route into the ring part-way", 0.0f, 14 },
        { "a route into A's level part-way, A modulating", 1.0f, 17 },
        { "a route into the noise level part-way", 0.0f, 20 },
        { "a route into the sub level part-way", 0.0f, 19 },
        { "a route into the sub level part-way, the sub's own level 0", 0.0f, 19, 0, 0, 0.0f, false, true },
        { "a route into filter 1's cutoff part-way, key tracking", 0.0f, 0, 1, 0, 0.7f },
        { "key tracking", 1.0f, -1, 0, 0, -0.4f },
        { "C modulating A and B, a route into B's FM depth part-way", 0.0f, 0, 0, 4, 0.0f, true },
    };
    const auto& banks = sixteenFrameBanks();
    for (const auto& s : sessions)
    {
        SCOPED_TRACE (s.name);
        SideBySide engines;
        engines.both ([&s] (auto& e) { setUpLaneSession (e, s); });
        const auto list = events (s);
        int differingOutputs = 0, firstDiffering = -1;
        float peak = 0.0f;
        for (int n = 0; n < 2600; ++n)
        {
            for (const auto& e : list)
                if (e.sample == n)
                    engines.both ([&e] (auto& engine) {
                        if (e.param == -1)
                            engine.midi (juce::MidiMessage::noteOn (1, (int) e.value, (juce::uint8) 90));
                        else if (e.param == -2)
                            engine.midi (juce::MidiMessage::noteOff (1, (int) e.value));
                        else
                            engine.parameters[(size_t) e.param] = e.value;
                    });
            engines.plain->sample (*banks[1], *banks[2], nullptr);
            engines.optimised->sample (*banks[1], *banks[2], nullptr);
            differingOutputs += sameValue (engines.plain->lastOutput, engines.optimised->lastOutput) ? 0 : 1;
            if (firstDiffering < 0 && differingVoices (engines) != 0)
                firstDiffering = n;
            peak = std::max (peak, std::abs (engines.optimised->lastOutput));
        }
        EXPECT_EQ (differingOutputs, 0);
        EXPECT_EQ (firstDiffering, -1);
        EXPECT_GT (peak, 0.05f);
    }
}
} // namespace
} // namespace tesk::testing
