#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/support/SameBits.h"
#include "engine/support/SideBySide.h"

namespace tesk
{
namespace
{
using testing::sameBits;
using testing::SideBySide;

// The step arithmetic multiplies where a division is by a power of two or by exactly 1 (no swing), and
// voices struck together share their step decisions. For step counts of both kinds, with and without
// swing, on the voices' own clocks and on a host position far from zero, with a chord and two notes struck
// later within one step, the step, the phase within it, every voice's decision and value must be the plain
// engine's to the bit, and a sequencer route into oscillator A's tuning must leave its frequency the same.
TEST (SequencerStep, MatchesThePlainEngineForEveryKindOfStepCount)
{
    struct Case
    {
        int steps;
        float swing;
        bool transport;
        double startBeats;
    };
    const Case cases[] {
        { 16, 0.0f, false, 0.0 }, { 32, 0.0f, false, 0.0 }, { 1, 0.0f, false, 0.0 },  { 12, 0.0f, false, 0.0 },
        { 7, 0.0f, false, 0.0 },  { 8, 0.35f, false, 0.0 }, { 5, 0.35f, false, 0.0 }, { 16, 0.0f, true, -37.3 },
        { 3, 0.0f, true, 1.0e7 }, { 16, 0.2f, true, 123456.7 },
    };

    // Without the route the decisions wait for the end of each sample; with it every step makes them.
    for (const bool routed : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << c.steps << " steps, swing " << c.swing << ", transport " << c.transport
                                               << ", routed " << routed);
            SideBySide engines;
            engines.both ([&c, routed] (auto& e)
            {
                auto& p = e.parameters;
                p[89] = (float) c.steps;
                p[90] = 8.0f; // 1/32 steps
                p[93] = c.transport ? 1.0f : 0.0f;
                p[176] = c.swing;
                for (int i = 0; i < 32; ++i)
                {
                    p[(size_t) (177 + i)] = (float) (i % 4) * 0.3f; // gate lengths, some closing within the step
                    p[(size_t) (241 + i)] = i % 5 == 2 ? 1.0f : 0.0f; // ties
                    p[(size_t) (209 + i)] = i % 3 == 1 ? 0.5f : 1.0f; // chances
                    e.sequence[(size_t) i] = (float) ((i * 7) % 11) / 11.0f - 0.5f;
                }
                const auto slot = (size_t) slotParams[0];
                p[slot] = 13.0f;      // the sequencer
                p[slot + 1] = 2.0f;   // into oscillator A's tuning
                p[slot + 2] = routed ? 0.3f : 0.0f;
                e.tempo = 1500.0; // a step every 240 samples
                e.prepare (48000.0);
                e.hasPosition = c.transport;
                e.playing = c.transport;
                e.ppqPosition = c.startBeats;
                e.noteOn (57, 0.8f, 1);
                e.noteOn (64, 0.8f, 1);
            });
            auto& plain = engines.plain;
            auto& optimised = engines.optimised;

            int stepChanges = 0;
            for (int n = 0; n < 6000; ++n)
            {
                const int before = optimised->sequencerStep;
                if (n == 1000)
                {
                    engines.both ([] (auto& e) { e.noteOn (69, 0.7f, 1); });
                }
                if (n == 1100)
                {
                    // Within the step the note before is in: the two share every decision but their positions.
                    engines.both ([] (auto& e) { e.noteOn (72, 0.7f, 1); });
                }
                engines.sample();
                ASSERT_EQ (plain->sequencerStep, optimised->sequencerStep) << "sample " << n;
                ASSERT_TRUE (sameBits (plain->sequenceLevel, optimised->sequenceLevel)) << "sample " << n;
                ASSERT_TRUE (sameBits (plain->sourcePositions[3], optimised->sourcePositions[3])) << "sample " << n;
                ASSERT_EQ (plain->voices[0].frequencyA, optimised->voices[0].frequencyA) << "sample " << n;
                for (int v = 0; v < 4; ++v)
                {
                    const auto& r = plain->voices[v];
                    const auto& o = optimised->voices[v];
                    ASSERT_TRUE (sameBits (r.sequencerValue, o.sequencerValue)) << "voice " << v << ", sample " << n;
                    ASSERT_EQ (r.sequencerHeldStep, o.sequencerHeldStep) << "voice " << v << ", sample " << n;
                    ASSERT_EQ (r.stepGate, o.stepGate) << "voice " << v << ", sample " << n;
                    ASSERT_EQ (r.stepTied, o.stepTied) << "voice " << v << ", sample " << n;
                    ASSERT_EQ (r.sequencerLastStep, o.sequencerLastStep) << "voice " << v << ", sample " << n;
                }
                stepChanges += optimised->sequencerStep != before ? 1 : 0;
            }
            if (c.steps > 1)
            {
                EXPECT_GT (stepChanges, 20); // the sequence really ran through its steps
            }
        }
    }
}
} // namespace
} // namespace tesk
