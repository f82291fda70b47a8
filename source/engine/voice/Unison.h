#pragma once

// Stacks whole voice engines into one detuned, stereo-spread sound. Layer 0 is the processor's main
// engine; this object holds layers 1 to 6, inline (an Engine is large: the Unison lives inside the
// heap-allocated processor, never on a stack).
//
// Threads: prepare() runs where the host prepares the processor (while no block runs); sync(), targets(),
// sample() and panic() run on the audio thread only. Nothing here allocates, locks or waits: a joining
// layer is a plain structure copy of the main engine.

#include <array>

#include "engine/blocks/Decimation.h"
#include "engine/voice/Engine.h"

namespace tesk
{
struct Unison
{
    static constexpr int numLayers = 6;
    static constexpr int maxCount = numLayers + 1;

    /** Layer offsets in units of the detune, pan positions and gains for 7 layers. */
    static constexpr float sevenOffsets[maxCount] { -1.0f, -13.0f / 21.0f, -1.0f / 3.0f, 0.0f,
                                                    1.0f / 3.0f, 13.0f / 21.0f, 1.0f };
    static constexpr float twoOffsets[2] { -1.0f, 1.0f };
    static constexpr float centreGain = 1.4f;

    /** Oscillator A-F tune parameters, moved by the detune. */
    static constexpr Param tuneParams[6] { 6, 14, 103, 112, 121, 130 };
    static constexpr Param voicesParam = 94;
    static constexpr Param detuneParam = 95;
    static constexpr Param spreadParam = 96;

    /** Sounding layers for a "unisonVoices" value: 1, 2 or 7. */
    static int countFor (float voices) noexcept;

    /** Detune offset of layer k (in units of the detune) when `count` layers sound. */
    static float offsetFor (int count, int layer) noexcept;

    /** Sets the smoothing and crossfade for the rate, the count and spread from p, hands p to the sounding
        layers and prepares them (the main engine included). */
    void prepare (Engine& main, const Engine::ParameterValues& p, double sampleRate) noexcept;

    /** Follows a count change (joining layers copy the main engine), hands p to the layers and copies the
        main engine's shared inputs to them. Once per block and before every MIDI event. */
    void sync (Engine& main, const Engine::ParameterValues& p) noexcept;

    /** Hands p to every sounding layer with its detuned oscillator tunings. */
    void targets (Engine& main, const Engine::ParameterValues& p) noexcept;

    /** One stereo output sample of all sounding layers. */
    std::array<float, 2> sample (Engine& main, const Bank& a, const Bank& b, float spreadTarget) noexcept;

    /** Silences every engine, sounding or not, and fades from the last output. */
    void panic (Engine& main) noexcept;

    /** Starts the 3 ms crossfade from the last stereo output. */
    void startFade() noexcept;

    Engine& layer (Engine& main, int k) noexcept { return k == 0 ? main : engines[k - 1]; }

    /** Layers 2-6 sound only among all seven. There the output stage (decimation, DC blocker, gain) is
        linear, so their oversampled steps are summed before it, once weighted by their gains and once by
        gain x pan, and two decimations replace five: left = sum - spread x panned, right = sum + spread x
        panned. These are the pooled layers. */
    static constexpr int firstPooled = 2;

    /** Marks the pooled layers and takes their output stages' state into the pool: only where their own
        state is current (just prepared, joined or silenced). */
    void poolLayers() noexcept;

    /** The pooled layers' contribution to the left and right sums of this sample. */
    std::array<float, 2> pooledSample (const Engine& main, float spreadNow) noexcept;

    Engine engines[numLayers];
    float pooledHistory[2][mirroredRingLength] {}; // gain-weighted, then gain x pan-weighted steps, rings written twice
    float pooledDc[2][2] {};                             // the two sums' DC blockers: last input, last output

    int count = 1;
    int fadeRemaining = 0;
    int fadeLength = 1;
    float spreadCoefficient = 0.004f;
    float spread = 0.0f;
    float lastOutput[2] {};
    float fadeFrom[2] {};
};
} // namespace tesk
