// Unison layers take the main engine's route results, voice by voice, where their routes would read the
// same bits; elsewhere they apply their own. These sessions mix both inside one sample: routes into the
// tunings the layers detune (only the centre layer, detuned by nothing, may take them), routes from each
// voice's velocity and key, and random values that a sharing layer draws for itself. A mono voice gliding
// between restruck notes moves its pitch inside a sample, which a layer taking results follows step by step.

#include "engine/support/EquivalenceSupport.h"

namespace tesk::testing
{
namespace
{
equivalence::Scenario layersWithOwnInputs (const char* name, bool intoTunings, bool randomIntoCutoff, bool mirrored,
                                           bool gliding = false)
{
    equivalence::Scenario s;
    s.name = name;
    auto& p = s.parameters;
    p[94] = 2.0f;  // seven layers
    p[95] = 25.0f; // detune
    p[288] = 1.0f; // filter 1 on, so its cutoff is heard
    equivalence::setRoute (p, 0, sourceVelocity, intoTunings ? 15 : 1, 0.3f); // into A's tune or bend
    equivalence::setRoute (p, 1, sourceKeyTracking, 0, 0.5f); // into A's scan
    equivalence::setRoute (p, 2, sourceLfo1, 12, 0.4f);       // into the phase modulation
    equivalence::setRoute (p, 3, sourceModEnvelope, 8, 0.3f); // into B's scan
    equivalence::setRoute (p, 4, sourceSequencer, intoTunings ? 16 : 9, 0.2f); // into B's tune or sync
    if (randomIntoCutoff)
    {
        equivalence::setRoute (p, 5, sourceRandomHold, 0, 0.5f);
        p[(size_t) slotFxDestination (6)] = 1.0f; // filter 1's cutoff, which sharing layers draw for themselves
    }
    if (mirrored)
        equivalence::setRoute (p, 6, sourceLfo2, 21, 0.3f); // into LFO 1's rate: the layers mirror instead
    for (size_t i = 0; i < s.sequence.size(); ++i)
        s.sequence[i] = (float) ((i * 3) % 5) / 5.0f - 0.5f;
    p[89] = 5.0f;
    p[90] = 8.0f;
    p[45] = 20.0f; // LFO 3, whose cycles draw the random values, at its fastest
    if (gliding)
    {
        p[75] = 1.0f;  // mono
        p[76] = 0.05f; // glide seconds, longer than a restrike's gap
    }
    s.restrikeSeconds = 0.09;
    s.controllerEverySamples = 32;
    s.toggleSeconds = 0.1;
    return s;
}
} // namespace

TEST (EngineEquivalence, LayersTakingRouteResultsMatchTheReference)
{
    const double seconds = underSanitizer ? 0.05 : 0.25;
    for (const auto& s : { layersWithOwnInputs ("sharing layers, routes into tunings", true, false, false),
                           layersWithOwnInputs ("sharing layers with their own random values", false, true, false),
                           layersWithOwnInputs ("mirroring layers", false, true, true),
                           layersWithOwnInputs ("mirroring layers, routes into tunings", true, true, true),
                           layersWithOwnInputs ("sharing layers, gliding", false, false, false, true),
                           layersWithOwnInputs ("mirroring layers, gliding", false, true, true, true) })
    {
        SCOPED_TRACE (s.name);
        compareScenario (s, 48000.0, seconds, 301);
    }
}

// A layer's display holds its last voice's modulated values at the route targets, whether it applied its
// routes or took the leader's results: every layer's display matches the plain engine's, sample by sample,
// while layers leave and join again (the toggles) and the results move with each voice and step.
TEST (EngineEquivalence, LayersDisplayTheirLastVoicesRoutedValues)
{
    for (const auto& s : { layersWithOwnInputs ("sharing layers, routes into tunings", true, false, false),
                           layersWithOwnInputs ("mirroring layers", false, true, true) })
    {
        SCOPED_TRACE (s.name);
        LockStep run;
        equivalence::ScenarioPlayer<ReferenceRig> reference (s, *run.reference, basicBank(), sixteenFrameBanks(), 48000.0);
        equivalence::ScenarioPlayer<OptimisedRig> optimised (s, *run.optimised, basicBank(), sixteenFrameBanks(), 48000.0);
        juce::ScopedNoDenormals noDenormals;
        Difference display;
        const auto total = (int64_t) ((underSanitizer ? 0.03 : 0.15) * 48000.0);
        constexpr int blockSize = 301;
        while (run.samples < total)
        {
            reference.beginBlock (blockSize);
            optimised.beginBlock (blockSize);
            for (int i = 0; i < blockSize; ++i)
            {
                reference.renderSample();
                optimised.renderSample();
                for (int k = 1; k < run.reference->count; ++k)
                    for (int n = 0; n < numParams; ++n)
                        run.addScaled (display, run.reference->engines[(size_t) k].displayValues[(size_t) n],
                                       run.optimised->engines[(size_t) k].displayValues[(size_t) n], "layer display");
                run.compareSample();
            }
            run.compareBlockEnd();
        }
        run.expectEquivalent();
        EXPECT_GT (display.compared, 0);
        EXPECT_LE (display.largest, outputTolerance) << "first at sample " << display.firstBeyondTolerance;
    }
}
} // namespace tesk::testing
