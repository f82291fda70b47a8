#pragma once

// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

// One complete polyphonic voice engine: eight voices, the MIDI state of sixteen channels, this block's
// parameter values, the LFO shapes and contours, the step sequence, the transport, and the 4x oversampled
// output stage with its decimation filter, DC blocker and declicks. The processor owns seven of them (the
// main engine and six unison layers), all fed the same MIDI.
//
// Threads: constructed on the message thread; prepare() runs where the host prepares the processor; every
// other operation runs on the host's audio thread only. All storage is inline: nothing here allocates,
// locks, waits or calls a virtual function. An Engine is about 50 KB: keep it inside its owner or on the
// heap, never on an audio-thread stack.

#include <array>
#include <cstdint>

#include "engine/blocks/Bank.h"
#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"
#include "engine/reference/ModulationSources.h"
#include "engine/reference/Oscillator.h"
#include "engine/reference/Voice.h"
#include "processor/ParameterTable.h"

namespace juce
{
class MidiMessage;
}

namespace tesk::reference
{
struct Engine
{
    static constexpr int numVoices = 8;
    static constexpr int oversampling = 4;
    static constexpr int decimationLength = 263;

    using ParameterValues = std::array<float, numParams>;

    Engine() noexcept;

    /** One sample of a shaped wave: the bank read at `phase` + `phaseOffset` (cycles) after bend, asymmetry,
        hard sync and phase distortion, at the band-limited level for `frequency` x sync ratio, then
        wavefolded. The six shaping values are read from params[first] onwards (scan, bend, asymmetry,
        sync, fold, distortion). `fast` skips steps whose amount is exactly neutral and the level
        computation for notes at or below one table step per sample, without changing the sound. `cache`
        may be null. Callable from any thread (the wave views draw with it); defined with the oscillator. */
    static float osc (const Bank& bank, double phase, const std::array<float, numParams>& params, int first,
                      double frequency, double sampleRate, float phaseOffset, bool fast,
                      OscillatorCache* cache) noexcept;

    /** Sets the host rate and returns the engine to silence: voices, note tables, clocks, transport
        position, output filters and controllers. Tempo and parameters are kept. */
    void prepare (double newSampleRate) noexcept;

    /** Polyphony (1, 2, 4, anything else 8) and pitch-bend range (clamped to 1-24 semitones). */
    void configurePerformance (int newPolyphony, int newBendRange) noexcept;

    /** Applies one MIDI message at the current sample position. */
    void midi (const juce::MidiMessage& message) noexcept;

    /** Follows a change of the voice-mode parameter: cuts every voice through the engine declick. */
    void syncMode() noexcept;

    void noteOn (int noteNumber, float velocity, int midiChannel) noexcept;
    void monoNote (int noteNumber, float velocity, int midiChannel) noexcept;
    void monoFallback() noexcept;
    void releaseVoice (Voice& voice) noexcept;

    /** Silences the engine at once; parameters, transport, clocks and counters are kept. */
    void panic() noexcept;

    /** Renders one output sample at the host rate. `leader` is the main engine when this engine is a unison
        layer, else null. */
    float sample (const Bank& a, const Bank& b, const Engine* leader) noexcept;

    /** Starts the engine-level 3 ms fade from the last output (used on structural and state changes). */
    void startDeclick() noexcept;

    // ---- state, in the documented order --------------------------------------------------------------
    SharedModulation sharedModulation[oversampling][numVoices] {};
    bool sharedModulationValid = false;
    float slowSmoothing = 0.0f;
    float fastSmoothing = 0.0f;
    float dcCoefficient = 0.0f;
    float gainCacheDb = 1e9f;
    float gainCacheLinear = 1.0f;
    const Bank* extraBanks[4] { nullptr, nullptr, nullptr, nullptr };
    float tuneCache[4] { 1e9f, 1e9f, 1e9f, 1e9f };
    double tuneRatios[4] { 1.0, 1.0, 1.0, 1.0 };
    bool unisonActive = false;
    int polyphony = 8;
    int bendRange = 2;
    float pitchBend[16] {};
    double sampleRate = 48000.0;
    ParameterValues values {};
    ParameterValues parameters {};
    ParameterValues displayValues {};
    Voice voices[numVoices] {};
    Breakpoints breakpoints[3] {};
    float sourcePositions[7] {};
    MotionShape lfoShapes[3] {};
    float lfo2Level = 0.0f;
    float lfo3Level = 0.0f;
    double tempo = 120.0;
    double ppqPosition = 0.0;
    bool hasPosition = false;
    bool playing = false;
    double clockStates[4] {};
    MotionShape sequence {};
    float sequenceLevel = 0.0f;
    float envelope2Level = 0.0f;
    int sequencerStep = 0;
    uint64_t sequenceGeneration = 1;
    uint64_t noteStamps[16][128] {};
    bool noteHeld[16][128] {};
    float noteVelocity[16][128] {};
    uint64_t noteCounter = 0;
    int voiceMode = 0;
    int declickRemaining = 0;
    float lastOutput = 0.0f;
    float declickStart = 0.0f;
    float modWheel[16] {};
    float pressure[16] {};
    float decimationTaps[decimationLength] {};
    float decimationHistory[decimationLength] {};
    int decimationWrite = 0;
    uint32_t randomState = 1234567u;
    uint64_t voiceCounter = 0;
    float bendSemitones[16] {};
    bool sustain[16] {};
    float lfo1Level = 0.0f;
    float envelope1Level = 0.0f;
    float dcState[2] {};

    // ---- render scratch: rebuilt every sample, never read across samples except as caches -------------
    LiveRoutes liveRoutes {};
    int liveRouteCount = 0;
    ParameterValues modulated {};        // M of the voice being rendered; equals `values` off the route targets
    bool extraActive[4] {};              // oscillators C-F render this sample
    bool contourOrderedFlags[3] {};      // contour points in use never go back in time
    double stepLfoPositions[3] {};       // engine LFO positions of the current oversampled step
    double stepSequencerPosition = 0.0;  // engine sequencer position of the current oversampled step
    float sequencerSmoothingSeconds = -1.0f;
    float sequencerSmoothingCoefficient = 0.0f;

private:
    void resetVoiceForStart (Voice& voice, int noteNumber, float velocity, int midiChannel) noexcept;
    void seedVoiceRandom (Voice& voice) noexcept;
    void startEnvelopes (Voice& voice) noexcept;
    void clearNoteTables() noexcept;
    int declickLength() const noexcept;

    void applyParameterSmoothing() noexcept;
    bool structureChanged() const noexcept;
    void advanceEngineClocks() noexcept;
    void computeModulation (Voice& voice, SharedModulation& out) noexcept;
    void computeSequencer (Voice& voice, SharedModulation& out) noexcept;
    void applyRoutes (Voice& voice, const SharedModulation& sources) noexcept;
    float renderVoice (Voice& voice, const Bank& a, const Bank& b, const SharedModulation& sources) noexcept;
    void takeLeaderModulation (const Engine& leader) noexcept;
    float decimate() const noexcept;
};
} // namespace tesk::reference
