// The shaped pair stages the five shaping values after the scan (bend, asymmetry, sync, fold, distortion) from
// the shared frame while no route writes one of them, and from each voice's own frame once one does. An LFO
// routed into each of them in turn, for the modulator and for the carrier, must move every voice as the plain
// reference engine moves it: the phases to the bit (the modulator's output reaches them through phase and
// linear FM), the voices' sum within the carrier's batched pow and sin.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/support/EquivalenceSupport.h"
#include "engine/voice/ModulationSources.h"

namespace tesk::testing
{
namespace
{
struct RouteCase
{
    int destination; // a route destination: 0-5 A's scan to distortion, 6-11 B's
    float direction;   // 0: B modulates A, 1: A modulates B
};

template <typename E>
void configure (E& engine, const RouteCase& c)
{
    engine.prepare (48000.0);
    const float shaping[6] { 0.35f, 0.25f, 0.1f, 1.5f, 1.2f, 0.15f };
    for (int k = 0; k < 6; ++k)
    {
        engine.parameters[(size_t) k] = shaping[k];
        engine.parameters[(size_t) (8 + k)] = shaping[k];
    }
    engine.parameters[15] = 0.6f;
    engine.parameters[16] = c.direction;
    engine.parameters[17] = 0.4f; // phase modulation
    engine.parameters[18] = 1.5f; // linear FM
    const auto slot = (size_t) slotParams[0];
    engine.parameters[slot] = (float) sourceLfo1;
    engine.parameters[slot + 1] = (float) c.destination;
    engine.parameters[slot + 2] = 0.3f;
}

template <typename E>
void setUpRouteCase (E& engine, const RouteCase& c, int notes = 4)
{
    configure (engine, c);
    for (int n = 0; n < notes; ++n)
        engine.midi (juce::MidiMessage::noteOn (1, 50 + 5 * n, (juce::uint8) 100));
}

/** The optimised engine against the reference over `samples`: the output within tolerance, every phase to the bit. */
void expectLikeTheReference (const RouteCase& c, int notes, int samples)
{
    const Bank& bank = *sixteenFrameBanks()[0];
    auto reference = std::make_unique<reference::Engine>();
    auto optimised = std::make_unique<Engine>();
    setUpRouteCase (*reference, c, notes);
    setUpRouteCase (*optimised, c, notes);
    float worst = 0.0f;
    for (int n = 0; n < samples; ++n)
    {
        reference->sample (bank, bank, nullptr);
        optimised->sample (bank, bank, nullptr);
        worst = std::max (worst, std::abs (reference->lastOutput - optimised->lastOutput));
    }
    EXPECT_LT (worst, outputTolerance);
    for (int v = 0; v < Engine::numVoices; ++v)
    {
        EXPECT_TRUE (sameBits (reference->voices[v].phaseA, optimised->pairState.phaseA[v])) << "voice " << v;
        EXPECT_TRUE (sameBits (reference->voices[v].phaseB, optimised->pairState.phaseB[v])) << "voice " << v;
    }
}

TEST (ShapedPairRoutes, EachShapingValueRoutedMovesEveryVoiceAsThePlainEngine)
{
    const RouteCase cases[] { { 0, 0.0f }, { 1, 0.0f }, { 2, 0.0f }, { 3, 0.0f },  { 4, 0.0f },  { 5, 0.0f },
                              { 6, 0.0f }, { 7, 0.0f }, { 8, 0.0f }, { 9, 0.0f },  { 10, 0.0f }, { 11, 0.0f },
                              { 1, 1.0f }, { 5, 1.0f }, { 6, 1.0f }, { 9, 1.0f },  { 11, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "route into " << c.destination << ", direction " << c.direction);
        expectLikeTheReference (c, 4, 6000);
    }
}

TEST (ShapedPairRoutes, EveryVoiceSoundingMovesAsThePlainEngineWhateverTheRouteMoves)
{
    // With every voice sounding the pair works the points of all lanes out at once while the phase modulation
    // is the shared frame's: a route into A's scan keeps that, one into the PM depth (destination 12) or
    // B's bend does not, or moves the modulator's shaping.
    const RouteCase cases[] { { 0, 0.0f }, { 12, 0.0f }, { 12, 1.0f }, { 7, 0.0f }, { 0, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "route into " << c.destination << ", direction " << c.direction);
        expectLikeTheReference (c, Engine::numVoices, 3000);
    }
}

/** Something a session does to an engine before the sample at `at`. */
struct SessionMove
{
    int at;
    const char* what;
    void (*apply) (Engine&);
    void (*applyReference) (reference::Engine&);
};

template <typename E>
void playFiveNotes (E& engine)
{
    for (int n = 0; n < 5; ++n)
        engine.midi (juce::MidiMessage::noteOn (1, 45 + 7 * n, (juce::uint8) 100));
}

/** Plays the moves into a plain and an optimised engine set up for the route case, sample by sample: the
    outputs within tolerance, every voice's phases to the bit. */
template <size_t N>
void playAgainstThePlainEngine (const SessionMove (&moves)[N], int samples, const RouteCase& c, const Bank& a,
                                const Bank& b)
{
    auto reference = std::make_unique<reference::Engine>();
    auto optimised = std::make_unique<Engine>();
    configure (*reference, c);
    configure (*optimised, c);
    size_t next = 0;
    for (int n = 0; n < samples; ++n)
    {
        for (; next < N && moves[next].at == n; ++next)
        {
            moves[next].applyReference (*reference);
            moves[next].apply (*optimised);
        }
        reference->sample (a, b, nullptr);
        optimised->sample (a, b, nullptr);
        const char* after = next > 0 ? moves[next - 1].what : "set-up";
        ASSERT_NEAR (reference->lastOutput, optimised->lastOutput, outputTolerance) << "sample " << n << " after: " << after;
        for (int v = 0; v < Engine::numVoices; ++v)
            ASSERT_TRUE (sameBits (reference->voices[v].phaseA, optimised->pairState.phaseA[v])
                         && sameBits (reference->voices[v].phaseB, optimised->pairState.phaseB[v]))
                << "voice " << v << " at sample " << n << " after: " << after;
    }
}

/** The first route's destination and depth. */
template <typename E>
void routeInto (E& engine, float destination, float depth)
{
    engine.parameters[(size_t) slotParams[0] + 1] = destination;
    engine.parameters[(size_t) slotParams[0] + 2] = depth;
}

// Each move lands in both engines; the pair's held lanes must let go of whatever it made stale.
#define BOTH(body) [] (Engine& engine) { body; }, [] (reference::Engine& engine) { body; }

TEST (ShapedPairRoutes, HeldLanesLetGoWhenPitchShapingVoicesOrRateMove)
{
    // The moves come far enough apart for the smoothed values to settle between them, so that a held value
    // would otherwise stand; the first notes wait for the set-up's values to settle.
    const SessionMove moves[] {
        { 3000, "five notes, three lanes idle", BOTH (playFiveNotes (engine)) },
        { 4500, "pitch bend up", BOTH (engine.midi (juce::MidiMessage::pitchWheel (1, 16383))) },
        { 6000, "A's bend moves", BOTH (engine.parameters[1] = -0.3f) },
        { 7500, "B's bend moves", BOTH (engine.parameters[9] = 0.4f) },
        { 9000, "A's sync moves", BOTH (engine.parameters[3] = 2.25f) },
        { 10500, "B's sync moves", BOTH (engine.parameters[11] = 0.75f) },
        { 12000, "three more notes fill every slot",
          BOTH (for (int n = 0; n < 3; ++n) engine.midi (juce::MidiMessage::noteOn (1, 80 + 2 * n, (juce::uint8) 90))) },
        { 13500, "a ninth note steals a slot", BOTH (engine.midi (juce::MidiMessage::noteOn (1, 33, (juce::uint8) 110))) },
        { 15000, "pitch bend back to the middle", BOTH (engine.midi (juce::MidiMessage::pitchWheel (1, 8192))) },
        { 16500, "a new rate", BOTH (engine.prepare (96000.0)) },
        { 18000, "the first notes again at their first frequencies", BOTH (playFiveNotes (engine)) },
    };
    // Noise in every row: each band-limited level, and so each held level, reads differently.
    const Bank& a = noiseBank();
    const Bank& b = noiseBank();
    // A's scan routed leaves the five shaping values shared; B's sync routed gives every voice its own.
    const RouteCase cases[] { { 0, 0.0f }, { 0, 1.0f }, { 9, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "route into " << c.destination << ", direction " << c.direction);
        playAgainstThePlainEngine (moves, 19500, c, a, b);
    }
}

TEST (ShapedPairRoutes, CarrierLevelsLetGoWhenTheRateTheRouteOrTheDirectionMoves)
{
    // The carrier's levels come from the lanes' log2 and each oscillator's levels are keyed on its own rate:
    // the same notes back in the same lanes at a new rate once the set-up's values have settled, a route that
    // starts moving the carrier's sync, and a carrier turned modulator at the frequencies and ratios it held must
    // all sound as the plain engine.
    const SessionMove moves[] {
        // Unsynced, so that the ratios stand at exactly 1 through the rate change, as the frequencies do.
        { 0, "four notes, neither oscillator synced",
          BOTH (engine.parameters[3] = engine.parameters[11] = 1.0f;
                for (int n = 0; n < 4; ++n) engine.midi (juce::MidiMessage::noteOn (1, 50 + 5 * n, (juce::uint8) 100))) },
        { 8000, "a new rate", BOTH (engine.prepare (96000.0)) },
        { 8001, "the same four notes in the same slots",
          BOTH (for (int n = 0; n < 4; ++n) engine.midi (juce::MidiMessage::noteOn (1, 50 + 5 * n, (juce::uint8) 100))) },
        { 10500, "a route starts moving A's sync", BOTH (engine.parameters[(size_t) slotParams[1]] = (float) sourceLfo1;
                                                         engine.parameters[(size_t) slotParams[1] + 1] = 3.0f;
                                                         engine.parameters[(size_t) slotParams[1] + 2] = 0.2f) },
        { 13000, "A modulates B", BOTH (engine.parameters[16] = 1.0f) },
        { 15500, "B modulates A again", BOTH (engine.parameters[16] = 0.0f) },
    };
    const Bank& a = noiseBank();
    const Bank& b = noiseBank();
    const RouteCase cases[] { { 0, 0.0f }, { 8, 1.0f } }; // the routes before the moves leave the shaping shared, then not
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "route into " << c.destination << ", direction " << c.direction);
        playAgainstThePlainEngine (moves, 18000, c, a, b);
    }
}

TEST (ShapedPairRoutes, VoicesOwnValuesFollowTheSharedOnesAndTheRoutesTheyLose)
{
    // While a route moves a value every voice keeps its own copy of the shared values; values that move
    // elsewhere in it (early, in the middle and at its end), a route that moves to another value or goes, and
    // one that comes back must all reach every voice as in the plain engine.
    const SessionMove moves[] {
        { 0, "five notes", BOTH (playFiveNotes (engine)) },
        { 2000, "B's bend moves", BOTH (engine.parameters[9] = 0.4f) },
        { 3500, "the phase modulation moves", BOTH (engine.parameters[17] = 0.15f) },
        { 5000, "filter 1 comes in", BOTH (engine.parameters[288] = 1.0f; engine.parameters[290] = 1200.0f) },
        { 6500, "the routing mix moves", BOTH (engine.parameters[302] = 0.8f) },
        { 8000, "the route moves to B's scan", BOTH (routeInto (engine, 6.0f, 0.3f)) },
        { 9500, "the route moves to A's fold", BOTH (routeInto (engine, 4.0f, 0.3f)) },
        { 11000, "the route goes", BOTH (routeInto (engine, 4.0f, 0.0f)) },
        { 12500, "A's fold moves with no route", BOTH (engine.parameters[4] = 0.9f) },
        { 14000, "the route comes back into B's scan", BOTH (routeInto (engine, 6.0f, 0.3f)) },
    };
    const Bank& a = noiseBank();
    const Bank& b = noiseBank();
    // A's scan, B's distortion, and A's level, which sends the step voice by voice through its own values.
    const RouteCase cases[] { { 0, 0.0f }, { 11, 1.0f }, { 17, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "route into " << c.destination << ", direction " << c.direction);
        playAgainstThePlainEngine (moves, 15500, c, a, b);
    }
}
#undef BOTH

TEST (ShapedPairRoutes, LayersTakeEveryCountOfRoutedValuesIntoTheirVoices)
{
    // Detuned unison layers take the main engine's results into their own values, voice by voice and step by
    // step: each count of routed values, one to twelve, comes to them by its own way.
    // Upward depths, so that no route is held at the bottom of a value that starts there.
    const int sources[2] { sourceLfo1, sourceModEnvelope };
    const int destinations[12] { 0, 1, 2, 3, 5, 7, 8, 9, 11, 12, 13, 17 }; // each heard here
    for (int count = 1; count <= 12; ++count)
    {
        SCOPED_TRACE (::testing::Message() << count << " routes");
        equivalence::Scenario s;
        s.name = "layers taking routed values";
        auto& p = s.parameters;
        p[94] = 2.0f;  // seven layers
        p[95] = 20.0f; // detune
        s.sixteenFrameBanks = true; // so that the scans are heard
        p[15] = 0.6f; // B heard, and modulating A by phase and linear FM
        p[17] = 0.4f;
        p[18] = 1.5f;
        for (int slot = 0; slot < count; ++slot)
            equivalence::setRoute (p, slot, sources[slot % 2], destinations[slot], slot % 2 != 0 ? 0.25f : 0.3f);
        compareScenario (s, 48000.0, underSanitizer ? 0.01 : 0.05);
    }
}
} // namespace
} // namespace tesk::testing
