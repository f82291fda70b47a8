#pragma once

// What the voice render's files share, for their .cpp files alone: the parameter indices they read, the
// declick fade, the voice count of a mask, and the inline steps that start a voice's step, which more than
// one of them takes without a call.
//
// Threads: the audio thread, inside Engine::sample; nothing here allocates, locks or waits.

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <immintrin.h>
#include <type_traits>

#include "engine/blocks/Decimation.h"
#include "engine/blocks/OscillatorCore.h"
#include "engine/blocks/TempoDivisions.h"
#include "engine/lanes/PairLanes.h"
#include "engine/lanes/PairReadLanes.h"
#include "engine/lanes/PairStaging.h"
#include "engine/maths/LaneMath.h"
#include "engine/voice/Engine.h"
#include "engine/voice/SmoothingTables.h"

namespace tesk
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

constexpr Param routeParam = 16;
constexpr Param gainParam = 43;
constexpr Param seqStepsParam = 89;
constexpr Param seqSmoothParam = 91;
constexpr Param aModSourceParam = 145;
constexpr Param bModSourceParam = 146;

/** The shared linear fade of the voice and engine declicks: from `start` into the live value. */
inline float applyDeclick (float value, int& remaining, float start, double oversampledRate) noexcept
{
    const int r = remaining;
    if (r <= 0)
        return value;
    remaining = r - 1;
    const int length = std::max (1, (int) (oversampledRate * 0.003));
    const float q = (float) r / (float) length;
    return value * (1.0f - q) + q * start;
}

inline bool differs (float a, float b) noexcept
{
    return ! (a == b); // a NaN counts as a change
}

/** The voices in a mask of a bit per voice, in a few instructions: without a population count instruction
    in the target, std::popcount becomes a library call. */
constexpr int voiceCount (uint32_t bits) noexcept
{
    static_assert (Engine::numVoices <= 8);
    bits = bits - ((bits >> 1) & 0x55u);
    bits = (bits & 0x33u) + ((bits >> 2) & 0x33u);
    return (int) ((bits + (bits >> 4)) & 0x0Fu);
}
static_assert (voiceCount (0u) == 0 && voiceCount (0xFFu) == 8 && voiceCount (0xA5u) == 4 && voiceCount (0x80u) == 1);

/** Whether `bits` marks exactly the valid records of a step's row (debug builds check the leader's mask). */
[[maybe_unused]] bool marksValidRecords (const SharedModulation* row, uint32_t bits) noexcept
{
    for (int v = 0; v < Engine::numVoices; ++v)
        if (row[v].valid != (((bits >> v) & 1u) != 0))
            return false;
    return true;
}

/** Glide, and the frequencies of the voice's pitch, bend and oscillator A and B tunings, kept until one of
    those moves. */
[[gnu::always_inline]] inline void followPitch (Voice& voice, float bend, float tuneA, float tuneB, double rate4) noexcept
{
    if (voice.glideRemaining > 0)
    {
        voice.pitch += voice.glideStep;
        if (--voice.glideRemaining == 0)
            voice.pitch = voice.note;
    }

    const double pitchKey = voice.pitch + (double) bend;
    const bool pitchMoved = pitchKey != voice.lastPitchKey;
    if (pitchMoved)
    {
        voice.lastPitchKey = pitchKey;
        voice.baseFrequency = 440.0 * std::exp2 ((pitchKey - 69.0) / 12.0);
        voice.subStep = voice.baseFrequency * 0.5 / rate4;
    }
    if (pitchMoved || (double) tuneA != voice.lastTuneA)
    {
        voice.lastTuneA = tuneA;
        voice.frequencyA = voice.baseFrequency * std::exp2 ((double) tuneA / 12.0);
    }
    if (pitchMoved || (double) tuneB != voice.lastTuneB)
    {
        voice.lastTuneB = tuneB;
        voice.frequencyB = voice.baseFrequency * std::exp2 ((double) tuneB / 12.0);
    }
}
/** A step of a plain voice's three envelopes, into `amp`, `level1` and `level2`. Display positions are
    read only between samples, so straight decays leave theirs to the voice's last tick of the sample: the
    sample's last step, or the one its amplitude envelope dies in. True when all three hold their sustain. */
[[gnu::always_inline]] inline bool tickPlainEnvelopes (Voice& voice, const Envelope::Settings (&settings)[3],
                                                       bool lastStep, float& amp, float& level1, float& level2) noexcept
{
    amp = voice.ampEnvelope.tickLeavingPosition (settings[0]);
    level1 = voice.modEnvelope.tickLeavingPosition (settings[1]);
    level2 = voice.modEnvelope2.tickLeavingPosition (settings[2]);
    if (lastStep || voice.ampEnvelope.stage == Envelope::stageIdle)
    {
        voice.ampEnvelope.settlePosition (settings[0]);
        voice.modEnvelope.settlePosition (settings[1]);
        voice.modEnvelope2.settlePosition (settings[2]);
    }
    return voice.ampEnvelope.stage == Envelope::stageSustain && voice.modEnvelope.stage == Envelope::stageSustain
           && voice.modEnvelope2.stage == Envelope::stageSustain;
}

/** `values[n]` into `frame` at `slots[n]` for the first `count` (at most twelve) entries. Entered once at
    its count, the copy runs without a test per entry: it happens for every layer voice at every step. */
[[gnu::always_inline]] inline void copyIntoSlots (float* frame, const float* values, const int16_t* slots, int count) noexcept
{
    switch (count)
    {
        case 12: frame[slots[11]] = values[11]; [[fallthrough]];
        case 11: frame[slots[10]] = values[10]; [[fallthrough]];
        case 10: frame[slots[9]] = values[9]; [[fallthrough]];
        case 9: frame[slots[8]] = values[8]; [[fallthrough]];
        case 8: frame[slots[7]] = values[7]; [[fallthrough]];
        case 7: frame[slots[6]] = values[6]; [[fallthrough]];
        case 6: frame[slots[5]] = values[5]; [[fallthrough]];
        case 5: frame[slots[4]] = values[4]; [[fallthrough]];
        case 4: frame[slots[3]] = values[3]; [[fallthrough]];
        case 3: frame[slots[2]] = values[2]; [[fallthrough]];
        case 2: frame[slots[1]] = values[1]; [[fallthrough]];
        case 1: frame[slots[0]] = values[0]; [[fallthrough]];
        default: break;
    }
}

/** copyIntoSlots into the own frame of each of `count` works from the row of `rows` its voice in `active`
    lists, for a count of slots known when compiled. */
template <int slotCount, typename Work>
[[gnu::always_inline]] inline void copyIntoListedSlots (Work* works, int count, const float (*rows)[12], const int* active,
                                                        const int16_t* slots) noexcept
{
    // The slots are read once for all the voices, not again for every voice; the entries go in
    // copyIntoSlots' order.
    int slot[static_cast<std::size_t> (slotCount)];
    for (int n = 0; n < slotCount; ++n)
        slot[n] = slots[n];
    for (int i = 0; i < count; ++i)
    {
        const float* row = rows[active[i]];
        float* frame = works[i].own.values;
        for (int n = slotCount - 1; n >= 0; --n)
            frame[slot[n]] = row[n];
    }
}

/** The copy above for every voice, listed in slot order: slot by slot, so that each slot's place is worked
    out once for all the voices, whose works and rows then lie at fixed distances. An entry written twice
    ends as the copy above leaves it, its first. */
template <int voices, typename Work>
[[gnu::always_inline]] inline void copyIntoEverySlot (Work* works, const float (*rows)[12], const int16_t* slots,
                                                      int slotCount) noexcept
{
    for (int n = slotCount - 1; n >= 0; --n)
    {
        const int slot = slots[n];
#pragma GCC unroll 8
        for (int v = 0; v < voices; ++v)
            works[v].own.values[slot] = rows[v][n];
    }
}

/** The copy above chosen once by `slotCount` (0 to 12) for all the voices of a step. */
template <typename Work>
[[gnu::always_inline]] inline void copyIntoListedSlots (Work* works, int count, const float (*rows)[12], const int* active,
                                                        const int16_t* slots, int slotCount) noexcept
{
    switch (slotCount)
    {
        case 1: return copyIntoListedSlots<1> (works, count, rows, active, slots);
        case 2: return copyIntoListedSlots<2> (works, count, rows, active, slots);
        case 3: return copyIntoListedSlots<3> (works, count, rows, active, slots);
        case 4: return copyIntoListedSlots<4> (works, count, rows, active, slots);
        case 5: return copyIntoListedSlots<5> (works, count, rows, active, slots);
        case 6: return copyIntoListedSlots<6> (works, count, rows, active, slots);
        case 7: return copyIntoListedSlots<7> (works, count, rows, active, slots);
        case 8: return copyIntoListedSlots<8> (works, count, rows, active, slots);
        case 9: return copyIntoListedSlots<9> (works, count, rows, active, slots);
        case 10: return copyIntoListedSlots<10> (works, count, rows, active, slots);
        case 11: return copyIntoListedSlots<11> (works, count, rows, active, slots);
        case 12: return copyIntoListedSlots<12> (works, count, rows, active, slots);
        default: assert (slotCount == 0); return;
    }
}
} // namespace

[[gnu::always_inline]] inline void Engine::beginTakenVoice (Voice& voice, float ampLevel, const float* frameValues,
                                                           VoiceWork& work, bool steady) noexcept
{
    // The frame holds `values` apart from the route targets it holds, A's and B's tunes among them, so it
    // gives following the pitch what the modulated values would.
    if (routesIntoFrame)
    {
        copyIntoSlots (work.own.values, frameValues, frameSlots, frameTargetCount);
        work.frame = &work.own;
    }
    else
    {
        work.frame = &sharedFrame;
    }
    const auto& frame = *work.frame;
    if (! steady)
        followPitch (voice, bendSemitones[std::clamp (voice.channel, 1, 16) - 1], frame[6], frame[14], plan.rate4);
    clearVoiceWork (work, ampLevel);
}

[[gnu::always_inline]] inline bool Engine::beginUnroutedVoice (Voice& voice, float amp, VoiceWork& work,
                                                             const UnroutedStart& start, bool steady) noexcept
{
    // Bend and tunings hold still through a sample, so once a voice has followed them only a glide moves
    // its frequencies; following again would compute what it holds.
    if (! steady)
        followPitch (voice, bendSemitones[std::clamp (voice.channel, 1, 16) - 1], start.tuneA, start.tuneB, start.rate4);
    work.frame = start.frame;
    clearVoiceWork (work, amp);
    return steady || voice.glideRemaining <= 0;
}

[[gnu::always_inline]] inline void Engine::clearVoiceWork (VoiceWork& work, float amp) noexcept
{
    work.amp = amp;
    work.extras = 0.0f;
    for (int j = 0; j < 4; ++j)
    {
        work.pm[j] = 0.0f;
        work.fm[j] = 0.0f;
    }
}

} // namespace tesk
