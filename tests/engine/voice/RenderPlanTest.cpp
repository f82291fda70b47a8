#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/blocks/TempoDivisions.h"
#include "engine/support/EngineTestSupport.h"
#include "engine/support/SideBySide.h"

namespace tesk
{
namespace
{
using testing::basicBank;
using testing::makeEngine;

// The engine keeps its render plan while nothing it is made from changes. Each case changes one such input
// behind the smoothing's back, after several settled samples, and the very next sample's plan must show it.
TEST (RenderPlan, FollowsEveryInputChangedBetweenSamples)
{
    struct Case
    {
        const char* what;
        std::function<void (Engine&)> change;
        std::function<bool (const Engine::RenderPlan&)> shows;
    };
    const Case cases[] {
        { "amp decay written into values", [] (Engine& e) { e.values.set (23, 1.5f); },
          [] (const Engine::RenderPlan& p) { return p.envelopes[0].decay == 1.5f; } },
        { "sequence length written into values", [] (Engine& e) { e.values.set (89, 5.0f); },
          [] (const Engine::RenderPlan& p) { return p.sequenceSteps == 5; } },
        { "LFO 1 made one-shot in values", [] (Engine& e) { e.values.set (79, 3.0f); },
          [] (const Engine::RenderPlan& p) { return p.lfos[0].oneShot; } },
        { "oscillator A bend written into values", [] (Engine& e) { e.values.set (1, 0.5f); },
          [] (const Engine::RenderPlan& p) { return p.shapedPhases[0]; } },
        { "tempo halved", [] (Engine& e) { e.tempo = 60.0; },
          [] (const Engine::RenderPlan& p)
          { return p.sequencerIncrement == 60.0 / (sequencerStepBeats (6) * 60.0 * 48000.0 * 4.0); } },
        { "rate changed", [] (Engine& e) { e.sampleRate = 96000.0; },
          [] (const Engine::RenderPlan& p) { return p.rate4 == 384000.0 && p.envelopes[1].rate == 384000.0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto engine = makeEngine();
        engine->noteOn (60, 1.0f, 1);
        for (int i = 0; i < 64; ++i)
            engine->sample (basicBank(), basicBank(), nullptr);
        ASSERT_FALSE (c.shows (engine->plan));

        c.change (*engine);
        engine->sample (basicBank(), basicBank(), nullptr);
        EXPECT_TRUE (c.shows (engine->plan));
    }
}

// What the plan takes from the routes' sources and targets is kept while they stand, so a route that keeps
// the route count but changes its source or its target must reach the plan at once and the sound from the
// very next sample: beside the plain engine, each case starts from LFO 1 into A's scan and moves one of the
// two, then every sample's output and the voices' phases must follow the plain engine's.
TEST (RenderPlan, FollowsARouteThatChangesItsSourceOrTarget)
{
    const auto route = (size_t) slotParams[0];
    struct Case
    {
        const char* what;
        size_t param;
        float value;
        std::function<bool (const Engine::RenderPlan&)> shows;
    };
    const Case cases[] {
        { "source moved to the sequencer", route, 13.0f,
          [] (const Engine::RenderPlan& p) { return p.sequencerValueEveryStep && ! p.lfos[0].valueNeeded; } },
        { "source moved to LFO 3", route, 6.0f,
          [] (const Engine::RenderPlan& p) { return p.lfos[2].valueNeeded && ! p.lfos[0].valueNeeded; } },
        { "target moved to A's bend", route + 1, 1.0f, [] (const Engine::RenderPlan& p) { return p.shapedPhases[0]; } },
        { "target moved to B's scan", route + 1, 8.0f, [] (const Engine::RenderPlan& p) { return ! p.shapedPhases[0]; } },
        { "target moved to A's tune", route + 1, 15.0f, [] (const Engine::RenderPlan& p) { return ! p.shapedPhases[0]; } },
        { "target moved off the frame, to LFO 1's rate", route + 1, 21.0f,
          [] (const Engine::RenderPlan& p) { return ! p.shapedPhases[0]; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        testing::SideBySide engines;
        engines.both ([&] (auto& e)
        {
            e.prepare (48000.0);
            e.parameters[route] = 1.0f;     // LFO 1
            e.parameters[route + 1] = 0.0f; // into A's scan
            e.parameters[route + 2] = 0.8f;
            e.parameters[91] = 0.0f;        // no sequencer smoothing, so only a route asks for its value
            e.parameters[30] = 20.0f;       // LFO 1 fast, so its route is heard at once
            for (size_t i = 0; i < e.sequence.size(); ++i)
                e.sequence[i] = (float) (i % 3) * 0.4f - 0.4f;
            e.noteOn (60, 1.0f, 1);
            e.noteOn (67, 0.8f, 1);
        });
        for (int i = 0; i < 64; ++i)
            engines.sample();
        ASSERT_EQ (engines.optimised->liveRouteCount, 1);
        ASSERT_TRUE (engines.optimised->plan.lfos[0].valueNeeded);

        engines.both ([&] (auto& e) { e.parameters[c.param] = c.value; });
        float largest = 0.0f;
        int phasesApart = -1; // the first sample whose phases leave the plain engine's
        for (int i = 0; i < 256; ++i)
        {
            engines.sample();
            largest = std::max (largest, std::abs (engines.plain->lastOutput - engines.optimised->lastOutput));
            for (int v = 0; v < Engine::numVoices && phasesApart < 0; ++v)
                if (! engines.samePairState (v))
                    phasesApart = i;
        }
        EXPECT_EQ (engines.optimised->liveRouteCount, 1);
        EXPECT_LE (largest, 1e-5f);
        EXPECT_EQ (phasesApart, -1);
        EXPECT_TRUE (c.shows (engines.optimised->plan));
    }
}
} // namespace
} // namespace tesk
