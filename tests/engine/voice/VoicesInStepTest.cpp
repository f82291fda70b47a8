// Voices struck together step their modulation in step, and a voice that stands exactly where the one before
// it stands takes that voice's step. Each voice still draws its own random values. The chord below has its
// sources routed into the tunings, where a value one step wrong shows in the phases. After the chord has
// drawn its random values in step, one voice at a time, last first, is moved off the others in a single
// part of its state (an envelope, an LFO clock, the sequencer clock), and every voice's phases, frequencies
// and sources must stay the plain engine's to the bit.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/support/SameBits.h"
#include "engine/support/SideBySide.h"

namespace tesk
{
namespace
{
using testing::sameBits;
using testing::SideBySide;

template <typename Values>
void routeSlot (Values& p, int slot, int source, int destination, float depth)
{
    const auto q = (size_t) slotParams[(size_t) slot];
    p[q] = (float) source;
    p[q + 1] = (float) destination;
    p[q + 2] = depth;
}

template <typename A, typename B>
::testing::AssertionResult sameVoices (const A& plain, const B& optimised)
{
    for (int v = 0; v < Engine::numVoices; ++v)
    {
        const auto& p = plain.voices[v];
        const auto& o = optimised.voices[v];
        const double doubles[][2] { { p.phaseA, optimised.pairState.phaseA[v] }, { p.phaseB, optimised.pairState.phaseB[v] }, { p.frequencyA, o.frequencyA },
                                    { p.frequencyB, o.frequencyB }, { p.voiceLfoClocks[0], o.voiceLfoClocks[0] },
                                    { p.voiceLfoClocks[1], o.voiceLfoClocks[1] }, { p.voiceLfoClocks[2], o.voiceLfoClocks[2] },
                                    { p.sequencerClock, o.sequencerClock } };
        for (const auto& d : doubles)
            if (! sameBits (d[0], d[1]))
                return ::testing::AssertionFailure() << "voice " << v << ": " << d[0] << " vs " << d[1];
        const float floats[][2] { { p.ampEnvelope.output, o.ampEnvelope.output },
                                  { p.modEnvelope.output, o.modEnvelope.output },
                                  { p.modEnvelope2.output, o.modEnvelope2.output },
                                  { p.randomHold, o.randomHold }, { p.randomSmooth, o.randomSmooth },
                                  { p.sequencerValue, o.sequencerValue } };
        for (const auto& f : floats)
            if (! sameBits (f[0], f[1]))
                return ::testing::AssertionFailure() << "voice " << v << ": " << f[0] << " vs " << f[1];
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (VoicesInStep, VoicesMovedOffTheChordOneByOneMatchThePlainEngine)
{
    struct Move
    {
        int sample;
        void (*apply) (Voice& voice);
        void (*applyPlain) (reference::Voice& voice);
    };
    const Move moves[] {
        { 2600, [] (Voice& v) { v.modEnvelope.release (0.02f, 192000.0); },
          [] (reference::Voice& v) { v.modEnvelope.release (0.02f, 192000.0); } },
        { 2900, [] (Voice& v) { v.voiceLfoClocks[1] = 0.25; }, [] (reference::Voice& v) { v.voiceLfoClocks[1] = 0.25; } },
        { 3200, [] (Voice& v) { v.sequencerClock += 0.5; }, [] (reference::Voice& v) { v.sequencerClock += 0.5; } },
        { 3500, [] (Voice& v) { v.voiceLfoClocks[2] = 0.999; }, [] (reference::Voice& v) { v.voiceLfoClocks[2] = 0.999; } },
    };
    SideBySide engines;
    engines.both ([] (auto& e)
    {
        auto& p = e.parameters;
        p[45] = 20.0f;                   // LFO 3, whose cycle ends draw each voice's random value, at its fastest
        p[85] = 0.01f;                   // envelope 2: short, looping and curved
        p[86] = 0.02f;
        p[285] = 1.0f;
        p[276] = 0.6f;
        p[89] = 5.0f;                    // five short sequencer steps
        p[90] = 8.0f;
        routeSlot (p, 0, sourceRandomSmooth, 15, 0.3f); // into A's tune
        routeSlot (p, 1, sourceModEnvelope, 16, 0.2f);  // into B's tune
        routeSlot (p, 2, sourceLfo2, 15, 0.1f);
        routeSlot (p, 3, sourceSequencer, 16, 0.4f);
        routeSlot (p, 4, sourceModEnvelope2, 15, 0.2f);
        for (size_t i = 0; i < e.sequence.size(); ++i)
            e.sequence[i] = (float) ((i * 3) % 5) / 5.0f - 0.5f;
        e.prepare (48000.0);
        for (int n = 0; n < 4; ++n)
            e.noteOn (48 + 7 * n, 0.8f, 1);
    });
    for (int n = 0; n < 6000; ++n) // LFO 3 ends a cycle every 2400 samples
    {
        for (int m = 0; m < 4; ++m)
            if (moves[m].sample == n)
            {
                moves[m].applyPlain (engines.plain->voices[3 - m]);
                moves[m].apply (engines.optimised->voices[3 - m]);
            }
        engines.sample();
        ASSERT_TRUE (sameVoices (*engines.plain, *engines.optimised)) << "sample " << n;
    }
}
} // namespace tesk
