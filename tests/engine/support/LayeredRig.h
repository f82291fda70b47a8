#pragma once

// A stand-in for the processor's audio path, enough to time and compare voice engines the way the plug-in
// drives them: up to seven engines as unison layers (detuned tune parameters, layers joining as copies of
// the main engine, modulation shared through the leader), every MIDI event sent to each sounding layer, the
// layers panned and averaged, and the sum run through the global effects with the main engine's modulated
// values. It is templated on the engine and effects types so the same driver plays the plain reference and
// the optimised engine.
//
// Threads: one thread drives a rig. prepare() allocates (the effects' lines); block() and the per-sample
// work never allocate. A rig holds seven engines inline: always create it on the heap.

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/support/EquivalenceScenarios.h"

namespace tesk::equivalence
{
template <typename EngineT, typename FxT>
struct LayeredRig
{
    static constexpr int maxLayers = 7;

    std::array<EngineT, maxLayers> engines {}; // 0 is the main engine
    FxT fx {};
    int count = 1;
    ParameterValues snapshot = defaultParameterValues();
    double sampleRate = 48000.0;
    std::array<float, maxLayers> layerOutputs {};
    std::array<float, 2> output {};

    const Bank* bankA = nullptr;
    const Bank* bankB = nullptr;

    static float detuneOffset (int count, int layer) noexcept
    {
        if (count == 2)
            return layer == 0 ? -1.0f : 1.0f;
        static constexpr float offsets[7] { -1.0f, -13.0f / 21.0f, -1.0f / 3.0f, 0.0f, 1.0f / 3.0f, 13.0f / 21.0f, 1.0f };
        return offsets[layer];
    }

    static float panOf (int count, int layer) noexcept
    {
        if (count == 2)
            return layer == 0 ? -1.0f : 1.0f;
        return (float) layer / 3.0f - 1.0f;
    }

    void targets() noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            auto& layer = engines[(size_t) k];
            bool sequenceChanged = ! (layer.parameters[89] == snapshot[89]);
            for (int i = 175; i <= 272 && ! sequenceChanged; ++i)
                sequenceChanged = ! (layer.parameters[(size_t) i] == snapshot[(size_t) i]);
            if (sequenceChanged)
                layer.sequenceGeneration += 1;
            layer.parameters = snapshot;
            layer.unisonActive = count >= 2;
            if (count >= 2)
            {
                const float offset = detuneOffset (count, k);
                for (int t : { 6, 14, 103, 112, 121, 130 })
                    layer.parameters[(size_t) t] = std::clamp (snapshot[(size_t) t] + offset * snapshot[95] / 100.0f,
                                                               -24.0f, 24.0f);
            }
        }
    }

    void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        count = unisonCountFor (snapshot[94]);
        targets();
        for (int k = 0; k < count; ++k)
            engines[(size_t) k].prepare (sampleRate);
        fx.prepare (sampleRate, snapshot);
    }

    /** Once per block after the main engine's shared inputs are set, and before every MIDI event. */
    void sync() noexcept
    {
        const int n = unisonCountFor (snapshot[94]);
        if (n != count)
        {
            for (int k = count; k < n; ++k)
                engines[(size_t) k] = engines[0];
            count = n;
        }
        targets();
        auto& main = engines[0];
        for (int k = 1; k < count; ++k)
        {
            auto& layer = engines[(size_t) k];
            for (int c = 0; c < 3; ++c)
            {
                layer.breakpoints[c] = main.breakpoints[c];
                layer.lfoShapes[c] = main.lfoShapes[c];
            }
            layer.sequence = main.sequence;
            layer.configurePerformance (main.polyphony, main.bendRange);
            for (int j = 0; j < 4; ++j)
                layer.extraBanks[j] = main.extraBanks[j];
            layer.tempo = main.tempo;
            layer.ppqPosition = main.ppqPosition;
            layer.hasPosition = main.hasPosition;
            layer.playing = main.playing;
        }
    }

    void midi (const juce::MidiMessage& message) noexcept
    {
        sync();
        for (int k = 0; k < count; ++k)
            engines[(size_t) k].midi (message);
    }

    std::array<float, 2> sample() noexcept
    {
        auto& main = engines[0];
        const float s0 = main.sample (*bankA, *bankB, nullptr);
        layerOutputs[0] = s0;
        std::array<float, 2> mix { s0, s0 };
        if (count >= 2)
        {
            const float spread = snapshot[96];
            mix = { s0 * (1.0f + spread), s0 * (1.0f - spread) };
            float gainSum = 1.0f;
            for (int k = 1; k < count; ++k)
            {
                const float sk = engines[(size_t) k].sample (*bankA, *bankB, &main);
                layerOutputs[(size_t) k] = sk;
                const float g = (count == 7 && k == 3) ? 1.4f : 1.0f;
                const float q = panOf (count, k) * spread;
                mix[0] += g * sk * (1.0f - q);
                mix[1] += g * sk * (1.0f + q);
                gainSum += g;
            }
            mix = { mix[0] / gainSum, mix[1] / gainSum };
        }
        output = fx.process (mix, main.displayValues, main.tempo);
        return output;
    }
};

/** Plays a scenario block by block through a rig: the per-block hand-over of parameters, contours, shapes,
    sequence, banks and transport, then sample by sample the due events and the render. A controller of the
    stream moves filter 1's cutoff, as a MIDI-learned controller does in the processor. */
template <typename Rig>
struct ScenarioPlayer
{
    const Scenario& scenario;
    Rig& rig;
    const Bank& basic;
    std::array<const Bank*, 6> sixteen {}; // A, B, C-F
    int64_t position = 0;
    float learnedCutoff = 0.0f;
    bool learned = false;

    ScenarioPlayer (const Scenario& s, Rig& r, const Bank& basicBank, const std::array<const Bank*, 6>& sixteenFrames,
                    double sampleRate)
        : scenario (s), rig (r), basic (basicBank), sixteen (sixteenFrames)
    {
        rig.snapshot = scenario.parameters;
        handOver (0);
        rig.prepare (sampleRate);
    }

    const Bank& bankFor (int slot) const { return scenario.sixteenFrameBanks ? *sixteen[(size_t) slot] : basic; }

    void handOver (int64_t blockStart) noexcept
    {
        auto& main = rig.engines[0];
        rig.bankA = &bankFor (0);
        rig.bankB = &bankFor (1);
        for (int c = 0; c < 3; ++c)
        {
            main.breakpoints[c] = scenario.contours[(size_t) c];
            main.lfoShapes[c] = scenario.lfoShapes[(size_t) c];
        }
        main.sequence = scenario.sequence;
        for (int j = 0; j < 4; ++j)
            main.extraBanks[j] = &bankFor (2 + j);
        main.tempo = 120.0;
        main.hasPosition = true;
        main.playing = true;
        main.ppqPosition = (double) blockStart / rig.sampleRate * main.tempo / 60.0;
    }

    /** The hand-over at the start of a block of `samples` samples. */
    void beginBlock (int samples) noexcept
    {
        rig.snapshot = scenario.parameters;
        if (learned)
            rig.snapshot[290] = learnedCutoff;
        rig.snapshot[94] = unisonVoicesFor (unisonCountAt (scenario, position, samples, rig.sampleRate));
        handOver (position);
        rig.engines[0].configurePerformance (8, 2);
        rig.sync();
    }

    /** The events due at the current sample, then the sample itself. */
    void renderSample() noexcept
    {
        eventsAt (
            scenario, position, rig.sampleRate, [this] (const juce::MidiMessage& m) { rig.midi (m); },
            [this] (int value)
            {
                const float normalised = (float) value / 127.0f;
                learnedCutoff = 20.0f + 19980.0f * normalised * normalised * normalised;
                learned = true;
                rig.snapshot[290] = learnedCutoff;
                rig.sync();
            });
        rig.sample();
        ++position;
    }
};
} // namespace tesk::equivalence
