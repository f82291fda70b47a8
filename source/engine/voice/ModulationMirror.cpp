/*
 * Bit-for-bit comparisons that let a unison layer prove it holds everything its leader's
 * modulation read at the start of a sample. ModulationSnapshot::take records the leader's voices,
 * clocks and voice-event count. MirrorMemo::note stores what a layer knew after mirroring.
 * modulationMatches checks the engine-wide inputs first and the voices last. When the memo shows
 * the snapshot advanced by exactly one serial and neither engine's voice events changed, the voice
 * comparison is skipped. Floats compare by their bits, so +0.0 and -0.0 differ and a NaN equals
 * only an identical NaN.
 */
#include "engine/voice/ModulationMirror.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <type_traits>

#include "engine/voice/Engine.h"

namespace tesk
{
namespace
{
// Types of 8 or 4 bytes compare through unsigned integers of the same width, which ints of those
// sizes pass through unchanged; bools and other sizes use ==.
template <typename T>
bool same (T a, T b) noexcept
{
    if constexpr (sizeof (T) == 8)
        return std::bit_cast<uint64_t> (a) == std::bit_cast<uint64_t> (b);
    else if constexpr (sizeof (T) == 4)
        return std::bit_cast<uint32_t> (a) == std::bit_cast<uint32_t> (b);
    else
        return a == b;
}

bool sameEnvelope (const Envelope& a, const Envelope& b) noexcept
{
    // Each field is compared separately rather than with one memcmp of the Envelope, so any
    // padding inside it plays no part.
    return same (a.level, b.level) && same (a.releaseStep, b.releaseStep) && same (a.output, b.output)
           && same (a.releaseLevel, b.releaseLevel) && same (a.releaseOutput, b.releaseOutput) && a.stage == b.stage
           && same (a.loopTime, b.loopTime) && same (a.position, b.position) && a.looped == b.looped;
}

/** Every element's bits, gathered without a branch per element, so the compiler compares them as vectors. */
template <typename T, size_t n>
bool sameArray (const T (&a)[n], const T (&b)[n]) noexcept
{
    static_assert (sizeof (T) == 4 || sizeof (T) == 8);
    using Bits = std::conditional_t<sizeof (T) == 8, uint64_t, uint32_t>;
    // XOR of equal bits is zero, and OR keeps any difference, so a single mismatched element
    // anywhere leaves `differ` nonzero.
    Bits differ = 0;
    for (size_t i = 0; i < n; ++i)
        differ |= std::bit_cast<Bits> (a[i]) ^ std::bit_cast<Bits> (b[i]);
    return differ == 0;
}

bool sameContour (const Breakpoints& a, const Breakpoints& b) noexcept
{
    // memcmp covers the whole points array, including entries past count, so two contours that
    // differ only in unused points count as different; the layer then computes its own modulation.
    return a.enabled == b.enabled && a.count == b.count
           && std::memcmp (a.points.data(), b.points.data(), sizeof (a.points)) == 0;
}

/** `values` of both engines outside the six oscillator tunings, which the unison detunes per layer and
    which no modulation source or LFO-rate route reads. */
bool sameUntunedValues (const Engine::ParameterValues& a, const Engine::ParameterValues& b) noexcept
{
    // Each entry ends a run: memcmp covers [from, tune) and the next run starts past tune. For
    // example, the first run is 0..5 and the second is 7..13. The last entry, numParams, closes
    // the final run at the array's end.
    constexpr int tunes[] { 6, 14, 103, 112, 121, 130, numParams };
    int from = 0;
    for (int tune : tunes)
    {
        if (std::memcmp (a.data() + from, b.data() + from, sizeof (float) * (size_t) (tune - from)) != 0)
            return false;
        from = tune + 1;
    }
    return true;
}
} // namespace

// Copies the same fields that matches() compares; a field added to one must be added to the other,
// or the proof silently ignores it.
void VoiceModulationState::take (const Voice& voice) noexcept
{
    envelopes[0] = voice.ampEnvelope;
    envelopes[1] = voice.modEnvelope;
    envelopes[2] = voice.modEnvelope2;
    for (int k = 0; k < 3; ++k)
    {
        lfoClocks[k] = voice.voiceLfoClocks[k];
        rateOffsets[k] = voice.rateOffsets[k];
    }
    randomState = voice.randomState;
    randomHold = voice.randomHold;
    randomSmooth = voice.randomSmooth;
    sequencerClock = voice.sequencerClock;
    sequencerValue = voice.sequencerValue;
    sequencerStarted = voice.sequencerStarted;
    sequencerLastStep = voice.sequencerLastStep;
    sequencerGenerationSeen = voice.sequencerGenerationSeen;
    sequencerHeldStep = voice.sequencerHeldStep;
    stepGate = voice.stepGate;
    stepTied = voice.stepTied;
    velocity = voice.velocity;
    note = voice.note;
    channel = voice.channel;
}

bool VoiceModulationState::matches (const Voice& voice) const noexcept
{
    return sameEnvelope (envelopes[0], voice.ampEnvelope) && sameEnvelope (envelopes[1], voice.modEnvelope)
           && sameEnvelope (envelopes[2], voice.modEnvelope2) && sameArray (lfoClocks, voice.voiceLfoClocks)
           && sameArray (rateOffsets, voice.rateOffsets) && randomState == voice.randomState
           && same (randomHold, voice.randomHold) && same (randomSmooth, voice.randomSmooth)
           && same (sequencerClock, voice.sequencerClock) && same (sequencerValue, voice.sequencerValue)
           && sequencerStarted == voice.sequencerStarted && sequencerLastStep == voice.sequencerLastStep
           && sequencerGenerationSeen == voice.sequencerGenerationSeen && sequencerHeldStep == voice.sequencerHeldStep
           && stepGate == voice.stepGate && stepTied == voice.stepTied && same (velocity, voice.velocity)
           && note == voice.note && channel == voice.channel;
}

// Leaves out randomState, randomHold, randomSmooth, velocity, note and channel, so voices with
// different notes or random draws can still share one envelope, LFO and sequencer step.
bool sameModulationStep (const Voice& a, const Voice& b) noexcept
{
    return sameEnvelope (a.ampEnvelope, b.ampEnvelope) && sameEnvelope (a.modEnvelope, b.modEnvelope)
           && sameEnvelope (a.modEnvelope2, b.modEnvelope2) && sameArray (a.voiceLfoClocks, b.voiceLfoClocks)
           && sameArray (a.rateOffsets, b.rateOffsets) && same (a.sequencerClock, b.sequencerClock) && same (a.sequencerValue, b.sequencerValue)
           && a.sequencerStarted == b.sequencerStarted && a.sequencerLastStep == b.sequencerLastStep
           && a.sequencerGenerationSeen == b.sequencerGenerationSeen && a.sequencerHeldStep == b.sequencerHeldStep
           && a.stepGate == b.stepGate && a.stepTied == b.stepTied;
}

void ModulationSnapshot::take (const Engine& leader) noexcept
{
    // The snapshot's voices array has a literal size of 8; this keeps the engine's voice count
    // from outgrowing it.
    static_assert (Engine::numVoices == 8);
    for (int v = 0; v < Engine::numVoices; ++v)
        voices[v].take (leader.voices[v]);
    for (int c = 0; c < 4; ++c)
        clockStates[c] = leader.clockStates[c];
    ppqPosition = leader.ppqPosition;
    pitchEvents = leader.voiceEvents();
    // serial is not touched here; drop() raises it at each new leader sample, so each record's
    // serial names its sample.
    valid = true;
}

void MirrorMemo::note (const Engine& layer, const ModulationSnapshot& mirrored) noexcept
{
    // The record's address identifies the leader; voicesStand rejects a memo noted against a
    // different snapshot object.
    snapshot = &mirrored;
    serial = mirrored.serial;
    leaderEvents = mirrored.pitchEvents;
    ownEvents = layer.voiceEvents();
}

bool MirrorMemo::voicesStand (const Engine& layer, const ModulationSnapshot& next) const noexcept
{
    // serial + 1 means exactly one drop() since note(). For example, a memo noted at serial 41
    // accepts 42, while 43 forces a full voice comparison.
    return snapshot == &next && next.valid && next.serial == serial + 1 && next.pitchEvents == leaderEvents
           && layer.voiceEvents() == ownEvents;
}

namespace
{
bool voicesMatch (const Engine& layer, const ModulationSnapshot& snapshot) noexcept
{
    for (int v = 0; v < Engine::numVoices; ++v)
        if (! snapshot.voices[v].matches (layer.voices[v]))
            return false;
    return true;
}
} // namespace

bool modulationMatches (const Engine& layer, const Engine& leader, const ModulationSnapshot& snapshot,
                        const MirrorMemo& memo) noexcept
{
    // Clocks and the ppq position are read from the snapshot, taken before the leader's first
    // step, because the leader's own values may already have moved on this sample. Tempo, sample
    // rate and the controllers come from the leader directly.
    if (! snapshot.valid || ! same (layer.sampleRate, leader.sampleRate) || ! same (layer.tempo, leader.tempo)
        || layer.hasPosition != leader.hasPosition || layer.playing != leader.playing
        || ! same (layer.ppqPosition, snapshot.ppqPosition) || ! sameArray (layer.clockStates, snapshot.clockStates)
        || layer.sequenceGeneration != leader.sequenceGeneration || ! same (layer.slowSmoothing, leader.slowSmoothing)
        || ! sameArray (layer.modWheel, leader.modWheel) || ! sameArray (layer.pressure, leader.pressure))
        return false;
    if (! sameUntunedValues (layer.values, leader.values)
        || std::memcmp (layer.sequence.data(), leader.sequence.data(), sizeof (layer.sequence)) != 0)
        return false;
    for (int k = 0; k < 3; ++k)
        if (! sameContour (layer.breakpoints[k], leader.breakpoints[k])
            || std::memcmp (layer.lfoShapes[k].data(), leader.lfoShapes[k].data(), sizeof (MotionShape)) != 0)
            return false;
    // Fast path: the memo vouches for the voices, and the assert re-checks that claim in debug
    // builds.
    if (memo.voicesStand (layer, snapshot))
    {
        assert (voicesMatch (layer, snapshot));
        return true;
    }
    return voicesMatch (layer, snapshot);
}
} // namespace tesk
