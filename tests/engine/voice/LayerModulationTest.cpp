// Unison layers whose routes keep them from sharing the main engine's modulation (an LFO rate is modulated,
// a random source reaches a voice value) take the main engine's results instead of computing their own. That
// is only right if each layer's own computation would give the same bits, step by step, random values
// included: these sessions send the random sources and an envelope straight into the oscillator tunings,
// where a value one step late shows in the phases, and compare with the plain engine.

#include "engine/support/EquivalenceSupport.h"

namespace tesk::testing
{
namespace
{
equivalence::Scenario randomIntoTunings (const char* name, int rateSource)
{
    equivalence::Scenario s;
    s.name = name;
    auto& p = s.parameters;
    p[94] = 2.0f;  // seven layers
    p[95] = 30.0f; // detune, so the layers' oscillators differ while their modulation must not
    p[45] = 20.0f; // LFO 3, whose cycles draw the random hold, at its fastest
    p[85] = 0.02f; // a short envelope 2 attack and decay, so re-strikes keep it moving
    p[86] = 0.03f;
    equivalence::setRoute (p, 0, sourceRandomSmooth, 15, 0.4f); // into A's tune
    equivalence::setRoute (p, 1, sourceRandomHold, 16, 0.3f);   // into B's tune
    equivalence::setRoute (p, 2, sourceModEnvelope2, 12, 0.5f); // into the phase modulation
    equivalence::setRoute (p, 3, sourceSequencer, 0, 0.5f);     // into A's scan
    if (rateSource != sourceOff)
        equivalence::setRoute (p, 4, rateSource, 21, 0.5f); // into LFO 1's rate
    equivalence::setRoute (p, 5, sourceLfo1, 16, 0.2f);     // LFO 1 into B's tune
    for (size_t i = 0; i < s.sequence.size(); ++i)
        s.sequence[i] = (float) ((i * 5) % 7) / 7.0f - 0.5f;
    p[89] = 7.0f;         // seven steps
    p[90] = 8.0f;         // the shortest step, so steps pass often
    s.restrikeSeconds = 0.12; // long enough for LFO 3 to complete cycles
    s.toggleSeconds = 0.11; // layers leave and join again as copies of the main engine
    return s;
}

/** A voice event that reaches one engine of the rig alone, between two samples. */
enum class LoneEvent
{
    leaderReleases,
    layerStrikes,
    leaderSteals,
    layerPanics
};

template <typename Rig>
void playLoneEvent (Rig& rig, LoneEvent event)
{
    switch (event)
    {
        case LoneEvent::leaderReleases: rig.engines[0].releaseVoice (rig.engines[0].voices[2]); break;
        case LoneEvent::layerStrikes: rig.engines[3].noteOn (83, 0.7f, 1); break;
        case LoneEvent::leaderSteals: rig.engines[0].noteOn (30, 0.9f, 1); break;
        case LoneEvent::layerPanics: rig.engines[5].panic(); break;
    }
}

/** Plays `scenario` through both rigs in lock step, `blocks` blocks of 256 samples, and expects them
    equivalent: `beforeBlock (b)` may change the scenario before block b, `event` reaches both rigs just
    before sample `eventAt`, and `afterSample (run)` looks at every sample rendered. */
template <typename BeforeBlock, typename AfterSample>
void playWithLoneEvent (equivalence::Scenario& scenario, int blocks, LoneEvent event, int64_t eventAt,
                        BeforeBlock beforeBlock, AfterSample afterSample)
{
    LockStep run;
    equivalence::ScenarioPlayer<ReferenceRig> reference (scenario, *run.reference, basicBank(), sixteenFrameBanks(),
                                                          48000.0);
    equivalence::ScenarioPlayer<OptimisedRig> optimised (scenario, *run.optimised, basicBank(), sixteenFrameBanks(),
                                                          48000.0);
    juce::ScopedNoDenormals noDenormals;
    constexpr int blockSize = 256;
    for (int b = 0; b < blocks; ++b)
    {
        beforeBlock (b);
        reference.beginBlock (blockSize);
        optimised.beginBlock (blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            if (run.samples == eventAt)
            {
                playLoneEvent (*run.reference, event);
                playLoneEvent (*run.optimised, event);
            }
            reference.renderSample();
            optimised.renderSample();
            run.compareSample();
            afterSample (run);
        }
        run.compareBlockEnd();
    }
    run.expectEquivalent();
    EXPECT_GT (run.peak, 1e-3f);
}
} // namespace

// A layer that mirrored its leader in one sample knows it still stands where the leader stands at the next,
// unless a voice event reached either engine in between. Each case sends one event to a single engine of
// seven mirroring layers, which must drop that layer out of step with its leader from the very next sample.
TEST (EngineEquivalence, AVoiceEventOnOneEngineEndsItsMirroring)
{
    const struct
    {
        const char* what;
        LoneEvent event;
    } cases[] {
        { "the leader alone releases a voice", LoneEvent::leaderReleases },
        { "one layer alone strikes a note", LoneEvent::layerStrikes },
        { "the leader alone steals a voice", LoneEvent::leaderSteals },
        { "one layer alone falls silent", LoneEvent::layerPanics },
    };
    auto scenario = randomIntoTunings ("LFO 2 into LFO 1's rate", sourceLfo2);
    scenario.restrikeSeconds = 0.0;
    scenario.toggleSeconds = 0.0;
    const int blocks = underSanitizer ? 8 : 23;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Mid-block, after the layers mirrored for a while.
        playWithLoneEvent (scenario, blocks, c.event, 1000, [] (int) {}, [] (const LockStep&) {});
    }
}

// A mirroring layer takes the leader's judgement of its contours' order rather than judging its own. Layers
// join as copies of the main engine, which judged an unordered contour for LFO 1 (heard in B's tune); they
// mirror through an ordered one, then the unordered one returns just as a note on one layer alone ends its
// mirroring: that layer must judge the contour afresh, not keep what it knew from before it mirrored.
// (A wrong order moves this slow LFO 1 too little to show in the output, so the order is checked directly.)
TEST (EngineEquivalence, ALayerLeavingMirroringJudgesItsContoursAfresh)
{
    auto scenario = randomIntoTunings ("LFO 2 into LFO 1's rate", sourceLfo2);
    scenario.restrikeSeconds = 0.0;
    scenario.toggleSeconds = 0.0;
    Breakpoints unordered, ordered;
    unordered.enabled = ordered.enabled = true;
    unordered.count = ordered.count = 8;
    const float backAndForth[8] { 0.0f, 0.9f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f };
    for (int i = 0; i < 8; ++i)
    {
        const float y = (i % 2 == 0 ? 1.0f : -1.0f) * (0.3f + 0.1f * (float) i);
        unordered.points[(size_t) i] = { backAndForth[i], y, 0.0f };
        ordered.points[(size_t) i] = { (float) i / 7.0f, -y, 0.0f };
    }
    const struct
    {
        int layers;
        const Breakpoints* contour;
    } blocks[] { { 1, &unordered }, { 1, &unordered }, { 7, &unordered }, { 7, &ordered }, { 7, &ordered },
                 { 7, &unordered }, { 7, &unordered }, { 7, &unordered }, { 7, &unordered } };
    int layers = 1;
    const auto beforeBlock = [&] (int b)
    {
        layers = blocks[b].layers;
        scenario.parameters[94] = equivalence::unisonVoicesFor (layers);
        scenario.contours[0] = *blocks[b].contour;
    };
    // What each engine holds of the contours' order is what their points say.
    const auto afterSample = [&] (const LockStep& run)
    {
        for (int k = 0; k < layers; ++k)
        {
            const auto& engine = run.optimised->engines[(size_t) k];
            EXPECT_EQ (engine.contourOrderedFlags[0], contourOrdered (engine.breakpoints[0]))
                << "engine " << k << " at sample " << run.samples;
        }
    };
    playWithLoneEvent (scenario, (int) std::size (blocks), LoneEvent::layerStrikes, 5 * 256, beforeBlock, afterSample);
}

TEST (EngineEquivalence, LayersThatMayNotShareStillMatchTheReference)
{
    const double seconds = underSanitizer ? 0.06 : 0.3;
    // Random values into voice values alone, then with an LFO rate modulated by an LFO and by a random value.
    for (const auto& s : { randomIntoTunings ("random into tunings", sourceOff),
                           randomIntoTunings ("LFO 2 into LFO 1's rate", sourceLfo2),
                           randomIntoTunings ("Random / smooth into LFO 1's rate", sourceRandomSmooth) })
    {
        SCOPED_TRACE (s.name);
        compareScenario (s, 48000.0, seconds, 317); // odd blocks: events fall anywhere
    }
}
} // namespace tesk::testing
