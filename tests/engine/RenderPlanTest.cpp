#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"
#include "engine/TempoDivisions.h"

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
} // namespace
} // namespace tesk
