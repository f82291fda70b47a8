// The shaped pair stages the five shaping values after the scan (bend, asymmetry, sync, fold, distortion) from
// the shared frame while no route writes one of them, and from each voice's own frame once one does. An LFO
// routed into each of them in turn, for the modulator and for the carrier, must move every voice as the plain
// reference engine moves it: the phases to the bit (the modulator's output reaches them through phase and
// linear FM), the voices' sum within the carrier's batched pow and sin.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EquivalenceSupport.h"
#include "engine/ModulationSources.h"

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
void setUp (E& engine, const RouteCase& c)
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
    for (int n = 0; n < 4; ++n)
        engine.midi (juce::MidiMessage::noteOn (1, 50 + 5 * n, (juce::uint8) 100));
}

TEST (ShapedPairRoutes, EachShapingValueRoutedMovesEveryVoiceAsThePlainEngine)
{
    const RouteCase cases[] { { 0, 0.0f }, { 1, 0.0f }, { 2, 0.0f }, { 3, 0.0f },  { 4, 0.0f },  { 5, 0.0f },
                              { 6, 0.0f }, { 7, 0.0f }, { 8, 0.0f }, { 9, 0.0f },  { 10, 0.0f }, { 11, 0.0f },
                              { 1, 1.0f }, { 5, 1.0f }, { 6, 1.0f }, { 9, 1.0f },  { 11, 1.0f } };
    const Bank& bank = *sixteenFrameBanks()[0];
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "route into " << c.destination << ", direction " << c.direction);
        auto reference = std::make_unique<reference::Engine>();
        auto optimised = std::make_unique<Engine>();
        setUp (*reference, c);
        setUp (*optimised, c);
        float worst = 0.0f;
        for (int n = 0; n < 6000; ++n)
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
}
} // namespace
} // namespace tesk::testing
