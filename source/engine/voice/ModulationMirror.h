#pragma once

// What a voice's modulation reads and writes from one sample to the next (its envelopes, LFO clocks, random
// and sequencer state) and what its routes read of the voice, captured so that a unison layer can prove it
// stands exactly where its leader stood at the start of a sample. When it does, and everything else the
// modulation reads is equal too, computing its own modulation would repeat the leader's to the bit, so the
// layer takes the leader's results instead.
//
// Threads: plain values and pure functions, used on the audio thread by the engines; they never allocate.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/blocks/Envelope.h"
#include "engine/voice/Voice.h"

namespace tesk
{
struct Engine;

struct VoiceModulationState
{
    Envelope envelopes[3] {}; // amplitude, modulation envelope 1, envelope 2
    double lfoClocks[3] {};
    float rateOffsets[3] {};
    uint32_t randomState = 0;
    float randomHold = 0.0f;
    float randomSmooth = 0.0f;
    double sequencerClock = 0.0;
    float sequencerValue = 0.0f;
    bool sequencerStarted = false;
    int64_t sequencerLastStep = 0;
    uint64_t sequencerGenerationSeen = 0;
    int sequencerHeldStep = 0;
    bool stepGate = false;
    bool stepTied = false;
    float velocity = 0.0f; // read by routes, which set the LFO rate offsets of the next step
    int note = 0;
    int channel = 0;

    void take (const Voice& voice) noexcept;

    /** True when every field holds the same bits as in `voice` (a NaN equals only the same NaN). */
    bool matches (const Voice& voice) const noexcept;
};

/** True when two voices of one engine hold the same bits in everything a step of their modulation reads of
    them apart from their random values (envelopes, LFO clocks and rate offsets, sequencer state): in the
    same step both come out the same, as voices struck together do, and both draw a random value or not. */
bool sameModulationStep (const Voice& a, const Voice& b) noexcept;

namespace detail
{
/** The bytes of a voice from offset `begin` up to `end`. */
template <size_t begin, size_t end>
[[gnu::always_inline]] inline void copyVoiceBytes (Voice& to, const Voice& from) noexcept
{
    static_assert (begin < end && end <= sizeof (Voice));
    std::memcpy (reinterpret_cast<unsigned char*> (&to) + begin, reinterpret_cast<const unsigned char*> (&from) + begin,
                 end - begin);
}
} // namespace detail

/** Gives `to` what a modulation step wrote into `from`, its random values apart, for a voice that
    sameModulationStep() found in step with `from` before either stepped: in a few runs of the record, each
    copied whole. The contour cursors stay: they only speed up a search, and the voice finds its segment
    again should it leave the step. Inline, as each voice in step takes it every step. */
[[gnu::always_inline]] inline void copyModulationStep (Voice& to, const Voice& from) noexcept
{
    // The runs hold only what a step writes, apart from the bytes that pad them (which nothing reads).
    static_assert (offsetof (Voice, modEnvelope) == offsetof (Voice, ampEnvelope) + sizeof (Envelope)
                   && offsetof (Voice, modEnvelope2) == offsetof (Voice, modEnvelope) + sizeof (Envelope));
    static_assert (offsetof (Voice, sequencerStarted) > offsetof (Voice, sequencerValue)
                   && offsetof (Voice, sequencerLastStep) > offsetof (Voice, sequencerStarted)
                   && offsetof (Voice, sequencerGenerationSeen) > offsetof (Voice, sequencerLastStep)
                   && offsetof (Voice, sequencerHeldStep) > offsetof (Voice, sequencerGenerationSeen)
                   && offsetof (Voice, stepGate) > offsetof (Voice, sequencerHeldStep)
                   && offsetof (Voice, stepTied) == offsetof (Voice, stepGate) + 1);
    detail::copyVoiceBytes<offsetof (Voice, ampEnvelope), offsetof (Voice, modEnvelope2) + sizeof (Envelope)> (to, from);
    detail::copyVoiceBytes<offsetof (Voice, sequencerValue), offsetof (Voice, stepTied) + sizeof (bool)> (to, from);
    std::memcpy (to.voiceLfoClocks, from.voiceLfoClocks, sizeof (to.voiceLfoClocks));
    std::memcpy (to.lfoPhases, from.lfoPhases, sizeof (to.lfoPhases));
    to.sequencerClock = from.sequencerClock;
    to.sequencerPosition = from.sequencerPosition;
}

/** The leader's side of the proof, taken before its first step of a sample: its voices and clocks. */
struct ModulationSnapshot
{
    VoiceModulationState voices[8] {};
    double clockStates[4] {};
    double ppqPosition = 0.0;
    uint64_t pitchEvents = 0; // the leader's voice events (Engine::pitchEvents) when taken
    uint64_t serial = 0;      // the leader's samples: each one drops the record before it may take it again
    bool valid = false;

    void take (const Engine& leader) noexcept;
    /** A new sample of the leader begins: the record holds nothing of it until take(). */
    void drop() noexcept
    {
        valid = false;
        ++serial;
    }
};

/** What a layer knows after a sample in which it mirrored its leader: at the end of it, it took the
    leader's voice modulation as the leader left it, and its own notes, velocities and channels were the
    leader's. While neither engine meets a voice event (every entry point that touches a voice outside the
    render bumps Engine::pitchEvents) and the leader renders exactly one sample, the leader's next snapshot
    finds its voices where the layer's stand, so the voices need no comparison that sample. */
struct MirrorMemo
{
    const ModulationSnapshot* snapshot = nullptr;
    uint64_t serial = 0;
    uint64_t leaderEvents = 0;
    uint64_t ownEvents = 0;

    /** Called by `layer` at the end of a sample that mirrored the leader whose record is `mirrored`. */
    void note (const Engine& layer, const ModulationSnapshot& mirrored) noexcept;
    /** Whether the voices of `layer` match those in `next`, the leader's record of the sample after. */
    bool voicesStand (const Engine& layer, const ModulationSnapshot& next) const noexcept;
};

/** True when `layer`, about to render a sample, holds what `leader` held at the start of the same sample
    (`snapshot`) in everything its modulation and its LFO-rate routes read: the voices' modulation state,
    the clocks and transport, every value apart from the oscillator tunings, the contours, shapes and step
    sequence, and the channel controllers. `memo`: the layer's, which may spare the voices' comparison. */
bool modulationMatches (const Engine& layer, const Engine& leader, const ModulationSnapshot& snapshot,
                        const MirrorMemo& memo) noexcept;
} // namespace tesk
