#pragma once

// One voice of an engine: what it plays (note, channel, velocity, glide), its three envelopes and voice
// filters, the positions of the LFOs, its random sources and its sequencer state. The oscillators'
// phases, the sub's and the declick are the engine's (Engine::PairState and ExtraState, at the voice's
// slot): reset a voice through Engine::resetVoice(), which resets all three.
//
// Threads: owned by an Engine and touched only by that engine's thread (the host's audio thread after
// construction). A plain record: reset() is a structure assignment and never allocates.

#include <cstdint>
#include <limits>

#include "engine/blocks/Envelope.h"
#include "engine/blocks/Oscillator.h"
#include "engine/blocks/VoiceFilter.h"
#include "engine/voice/ModulationSources.h"

namespace tesk
{
struct Voice
{
    static constexpr uint32_t resetRandomState = 0x6D2B79F5u;
    static constexpr int64_t noStep = std::numeric_limits<int64_t>::min();

    VoiceFilter filters[3] {};  // filter 1, filter 2 in series, filter 2 on the dry voice
    float routingMix = 0.0f;
    OscillatorCache oscCaches[2] { { -1.0, -1.0f, 0.0f }, { -1.0, -1.0f, 0.0f } }; // A's and B's
    double lastPitchKey = 1e9;
    double lastTuneA = 1e9;
    double lastTuneB = 1e9;
    double baseFrequency = 0.0;
    double frequencyA = 0.0;
    double frequencyB = 0.0;
    int note = -1;
    int channel = 1;
    bool gate = false;
    float velocity = 0.0f;

    // The oscillators' positions in cycles and the per-cycle means that keep a modulator's DC out of linear
    // FM live in the engine, slot by slot: A's and B's, the sub's and the declick in its PairState, C-F's in
    // its ExtraState.
    double voiceLfoClocks[3] {};
    float rateOffsets[3] {};

    uint32_t randomState = resetRandomState;
    float randomHold = 0.0f;
    float randomSmooth = 0.0f;
    Envelope ampEnvelope {};
    Envelope modEnvelope {};
    Envelope modEnvelope2 {};
    double pitch = 0.0;           // note number, moves during glide
    double glideStep = 0.0;       // semitones per oversampled step
    double sequencerClock = 0.0;  // steps
    int glideRemaining = 0;
    float sequencerValue = 0.0f;
    bool sequencerStarted = false;
    int64_t sequencerLastStep = noStep;
    uint64_t sequencerGenerationSeen = 0;
    int sequencerHeldStep = 0;
    bool stepGate = true;
    bool stepTied = false;
    uint64_t age = 0;

    // Filter key-tracking factors last computed, and the pitch and amount they were computed for.
    float keyTrackPitch[2] { 1e9f, 1e9f };
    float keyTrackAmount[2] { 0.0f, 0.0f };
    float keyTrackFactor[2] { 1.0f, 1.0f };

    // Render caches: the LFO phases of the last step (the values are only worked out where something reads
    // them), A's and B's bend exponents, and the sub oscillator's phase step for the current pitch.
    double lfoPhases[3] {};
    ContourCursor contourCursors[3] {};
    BendExponent bendExponents[2] {}; // A's and B's
    TableRead tableReads[2] {};
    double subStep = 0.0;
    double sequencerPosition = 0.0; // the sequencer position of the last step, for a value worked out later

    /** Idle exactly while the amplitude envelope is in stage 0. */
    bool sounding() const noexcept { return ampEnvelope.stage != 0; }

    void reset() noexcept { *this = Voice {}; }
};
} // namespace tesk
