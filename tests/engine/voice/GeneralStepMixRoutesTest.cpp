// Routes that write the pair's FM amount, ring, levels or noise level give every voice its own mix values;
// the general step then mixes its voices side by side in lanes, each lane with its voice's values. Held here
// against the plain reference engine for every one of those five values routed alone, all five together and
// none, and for the sub level routed alone, with 1 to 8 voices, either oscillator modulating, filtered and
// unfiltered: every output and voice state keeps its bits, and so does the noise chain, whose draws voices
// with a routed noise level of 0 owe between voices that hear theirs.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/support/EquivalenceSupport.h"
#include "engine/support/SideBySide.h"

namespace tesk::testing
{
namespace
{
// The route destinations of the five values (see modulationTargets).
constexpr int levelA = 17, levelB = 18, fmAmount = 13, ring = 14, noiseLevel = 20;
// The sub level, which each lane of the general step takes from its own voice's frame.
constexpr int subLevel = 19;

struct RoutedMix
{
    const char* name;
    std::vector<int> destinations; // each from the voice's velocity, a route slot each
};

// Loud and soft notes in an uneven order: the velocity route silences the noise of the loud ones only.
constexpr std::array<int, 8> velocities { 120, 30, 110, 127, 20, 100, 40, 125 };

template <typename E>
void setUpRoutedMix (E& engine, const RoutedMix& routes, bool aModulates, bool filtered)
{
    engine.prepare (48000.0);
    auto& p = engine.parameters;
    p[16] = aModulates ? 1.0f : 0.0f;
    p[aModulates ? 1 : 9] = 0.4f; // the modulator bends its phase: the general step
    p[0] = 0.3f;
    p[7] = 0.6f;
    p[15] = 0.5f;
    p[17] = 0.7f;
    p[18] = 1.5f;
    p[19] = 0.3f;
    p[20] = 0.3f;
    p[21] = 0.1f;   // a velocity above about 0.5 routes it to 0
    p[25] = 0.005f; // the shortest release
    if (filtered)
    {
        p[288] = 1.0f;
        p[290] = 1500.0f;
        p[294] = 0.5f; // key tracking
        // A route into filter 1's cutoff from LFO 2 as well.
        const auto slot = (size_t) slotParams[6];
        p[slot] = (float) sourceLfo2;
        p[slot + 2] = 0.3f;
        p[(size_t) slotFxDestination (7)] = 1.0f;
        p[44] = 5.0f;
    }
    for (size_t r = 0; r < routes.destinations.size(); ++r)
    {
        const auto slot = (size_t) slotParams[r];
        p[slot] = (float) sourceVelocity;
        p[slot + 1] = (float) routes.destinations[r];
        p[slot + 2] = routes.destinations[r] == noiseLevel ? -0.2f : 0.35f;
    }
}

template <typename E>
void strikeRoutedNotes (E& engine, int voices, int n)
{
    // One note every 40 samples, so the step's voice count grows; the second ends part-way through.
    if (n % 40 == 0 && n / 40 < voices)
    {
        const int k = n / 40;
        engine.midi (juce::MidiMessage::noteOn (1, 36 + 7 * k, (juce::uint8) velocities[(size_t) k]));
    }
    if (n == 400 && voices > 1)
        engine.midi (juce::MidiMessage::noteOff (1, 43));
}

TEST (GeneralStepMixRoutes, EachLaneMixesWithItsVoicesOwnValuesToThePlainStepsBits)
{
    const RoutedMix table[] {
        { "none", {} },
        { "A's level", { levelA } },
        { "B's level", { levelB } },
        { "the FM amount", { fmAmount } },
        { "the ring", { ring } },
        { "the noise level", { noiseLevel } },
        { "all five", { levelA, levelB, fmAmount, ring, noiseLevel } },
        { "the sub level", { subLevel } },
    };
    for (const auto& routes : table)
        for (int voices = 1; voices <= Engine::numVoices; ++voices)
            for (const bool aModulates : { false, true })
                for (const bool filtered : { false, true })
                {
                    SCOPED_TRACE (::testing::Message() << routes.name << ", " << voices << " voices, "
                                                       << (aModulates ? "A" : "B") << " modulating"
                                                       << (filtered ? ", filtered" : ""));
                    SideBySide engines;
                    engines.both ([&] (auto& e) { setUpRoutedMix (e, routes, aModulates, filtered); });
                    int differing = 0, firstOff = -1;
                    float peak = 0.0f;
                    for (int n = 0; n < 640; ++n)
                    {
                        engines.both ([&] (auto& e) { strikeRoutedNotes (e, voices, n); });
                        engines.sample (sixteenFrameBank(), sixteenFrameBank());
                        differing += sameValue (engines.plain->lastOutput, engines.optimised->lastOutput) ? 0 : 1;
                        bool same = engines.optimised->randomState.current() == engines.plain->randomState;
                        for (int v = 0; v < Engine::numVoices; ++v)
                            same = same && engines.samePairState (v)
                                   && sameValue (engines.plain->voices[v].routingMix,
                                                 engines.optimised->voices[v].routingMix);
                        if (firstOff < 0 && ! same)
                            firstOff = n;
                        peak = std::max (peak, std::abs (engines.optimised->lastOutput));
                    }
                    ASSERT_EQ (differing, 0);
                    ASSERT_EQ (firstOff, -1);
                    EXPECT_GT (peak, 0.02f);
                }
}
} // namespace
} // namespace tesk::testing
