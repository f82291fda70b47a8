#pragma once

// The stereo effects chain after the summed voices: distortion, modulation effect (chorus, flanger or
// phaser), delay and reverb, always in that order, one stereo sample per call.
//
// Threads: prepare() runs on the message thread (prepareToPlay), never while the audio callback runs, and
// is the only call that allocates. process() and reset() run on the audio thread only; they never allocate,
// lock or wait. delayTail and reverbTail are plain members: the owner reads them on the audio thread after
// each block and publishes them through its own atomics.
//
// Every continuous setting, on/off switch and mode choice moves with one 10 ms one-pole, so nothing clicks
// when a sound changes. The delay and the reverb ring on after being switched off until their output has
// stayed silent for a while. Until prepare() has sized the lines, process() passes its input through.
//
// The chain expects finite input. Its guards sit where a bad value could spread (every line write, so no
// feedback path can be poisoned) and at the output; the distortion's and the phaser's own states take what
// arrives, so a non-finite input while those run silences them until the next reset() or prepare().

#include "engine/effects/FxDelayLine.h"
#include "processor/ParameterTable.h"

#include <array>
#include <cstdint>

namespace tesk
{
struct GlobalFx
{
    double sampleRate = 48000.0;
    double modPhase = 0.0;          // modulation-effect LFO, 0 <= phase < 1
    float smoothing = 0.001f;       // 1 - exp(-1 / (0.01 x sampleRate)): the 10 ms one-pole of every smoother
    float delaySeconds = 0.375f;    // echo time, smoothed once more on top of its parameter
    std::array<float, numParams> values = defaultParameterValues(); // smoothed copy; only the effect settings move

    std::array<FxDelayLine, 2> chorusLines;
    std::array<FxDelayLine, 2> flangerLines;
    std::array<FxDelayLine, 2> echoLines;
    std::array<FxDelayLine, 2> preDelayLines;
    std::array<FxDelayLine, 8> reverbLines;
    std::array<FxDelayLine, 8> diffuserLines; // 0-3 the left chain, 4-7 the right chain

    std::array<float, 2> shaperLast {};   // previous driven distortion input
    std::array<float, 2> toneState {};    // distortion tone low-pass
    std::array<float, 2> chorusLast {};
    std::array<float, 2> flangerLast {};
    std::array<float, 2> phaserLast {};
    std::array<float, 2> lowCutState {};  // delay feedback low cut
    std::array<float, 2> highCutState {}; // delay feedback high cut
    std::array<std::array<float, 6>, 2> phaserStages {};
    std::array<float, 8> dampState {};    // reverb feedback damping, per line
    std::array<float, 3> distModeWeights { 1.0f, 0.0f, 0.0f };
    std::array<float, 3> modModeWeights { 1.0f, 0.0f, 0.0f };
    std::array<float, 4> enableWeights {}; // distortion, modulation effect, delay, reverb
    int delaySilence = 0;                  // consecutive silent samples
    int reverbSilence = 0;
    bool delayTail = false;                // the delay is still running
    bool reverbTail = false;               // the reverb is still running

    /** Sizes every line for `newSampleRate` and clears all running state; every effect then fades in from
        silence. Allocates: message thread only. */
    void prepare (double newSampleRate, const std::array<float, numParams>& parameterValues);

    /** One stereo sample through the chain. `parameterValues` are this sample's modulated settings,
        `tempo` the host tempo in beats per minute. Never allocates. */
    std::array<float, 2> process (std::array<float, 2> input,
                                  const std::array<float, numParams>& parameterValues,
                                  double tempo) noexcept;

    /** Forgets the running sound (line positions, filter states, weights, tails) without touching the line
        storage; the modes restart at those of the last processed sample. Never allocates. */
    void reset() noexcept;

private:
    // Coefficients that depend only on settled settings, kept with the bits of the settings they were worked
    // out from: the same inputs give the same bits, so a settled effect skips its pow and exp calls.
    struct DistortionTerms
    {
        uint32_t driveBits = 0xffffffffu, toneBits = 0xffffffffu;
        double gain = 1.0, makeup = 1.0;
        float toneCoefficient = 0.0f;
    };
    struct DelayTerms
    {
        uint32_t lowBits = 0xffffffffu, highBits = 0xffffffffu;
        float lowCut = 0.0f, highCut = 0.0f;
    };
    struct ReverbTerms
    {
        uint32_t dampBits = 0xffffffffu, sizeBits = 0xffffffffu, decayBits = 0xffffffffu;
        float damping = 0.0f;
        std::array<float, 8> gains {};
    };
    DistortionTerms distortionTerms;
    DelayTerms delayTerms;
    ReverbTerms reverbTerms;

    void smoothSettings (const std::array<float, numParams>& parameterValues) noexcept;
    void updateEnableWeights (const std::array<float, numParams>& parameterValues) noexcept;
    void distortion (float& left, float& right, int mode) noexcept;
    void modulationEffect (float& left, float& right, int mode, int clock, double tempo) noexcept;
    void delay (float& left, float& right, int clock, double tempo) noexcept;
    void reverb (float& left, float& right) noexcept;
    void clearRunningState() noexcept;
};
} // namespace tesk
