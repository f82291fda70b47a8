// The A/B pair's step over the voices: both oscillators read, their interaction, the mix with sub and noise,
// the voice filters and the finish of the step; the general step and the plain pair's short step.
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
#include "engine/voice/RenderShared.h"
#include "engine/voice/SmoothingTables.h"

namespace tesk
{
[[gnu::always_inline]] inline void Engine::prepareInteraction (VoiceWork& work) const noexcept
{
    const auto& F = *work.frame;
    const int iA = std::clamp ((int) F[aModSourceParam], 0, 4);
    const int iB = std::clamp ((int) F[bModSourceParam], 0, 4);
    work.pmA = iA > 0 ? work.pm[iA - 1] * F[147] : 0.0f;
    work.fmA = iA > 0 ? work.fm[iA - 1] * F[148] : 0.0f;
    work.pmB = iB > 0 ? work.pm[iB - 1] * F[149] : 0.0f;
    work.fmB = iB > 0 ? work.fm[iB - 1] * F[150] : 0.0f;
}

// The fast path and the band-limit cache skip only work whose result is already known, so A and B sound the
// same with or without them; they are used whether or not unison is active. The modulator of the pair runs
// first for every voice, then the oscillator it modulates, then both phases move.
void Engine::renderPair (const int* active, int count, const Bank& a, const Bank& b, bool bModulatesA,
                         bool carriers, bool shapingShared, detail::PairLanes& outputs) noexcept
{
    const bool playA = bModulatesA == carriers;
    // `isA` and `isCarrier` may come as types, so that a path run for one oscillator is compiled for it
    // alone. The carrier plays A exactly when B modulates A, so its modulator is the other one.
    const auto jobFor = [&] (int i, auto isA, auto isCarrier)
    {
        const int v = active[i];
        auto& voice = voices[v];
        const auto& work = voiceWork[i];
        const auto& F = *work.frame;
        float offset = isA ? work.pmA : work.pmB;
        if (isCarrier)
            offset = F[17] * (isA ? outputs.oB[i] : outputs.oA[i]) + offset;
        return isA ? OscillatorJob { &a, pairState.phaseA[v], F.at (0), voice.frequencyA, offset, &voice.oscCaches[0],
                                     &voice.bendExponents[0], &voice.tableReads[0], 0.0, 1.0f, 0.0f }
                   : OscillatorJob { &b, pairState.phaseB[v], F.at (8), voice.frequencyB, offset, &voice.oscCaches[1],
                                     &voice.bendExponents[1], &voice.tableReads[1], 0.0, 1.0f, 0.0f };
    };

    if (! plan.shapedPhases[playA ? 0 : 1])
    {
        // Voices that read the shared frame share its shaping, so it is judged once for all of them.
        const bool sharedLeavesPhase = detail::leavesPhase (sharedFrame.at (playA ? 0 : 8));
        const auto plain = [&] (auto isA)
        {
            for (int i = 0; i < count; ++i)
            {
                auto job = jobFor (i, isA, carriers);
                const auto& work = voiceWork[i];
                auto& output = isA ? outputs.oA[i] : outputs.oB[i];
                if (work.frame == &sharedFrame ? sharedLeavesPhase : detail::leavesPhase (job.shaping))
                {
                    output = detail::renderPlainOscillator (job, plan.rate4);
                    continue;
                }
                detail::renderOscillator (job, plan.rate4);
                output = job.output;
            }
        };
        if (playA)
            plain (std::true_type {});
        else
            plain (std::false_type {});
        return;
    }
    // Which oscillator plays and whether it is the carrier hold for the whole step: each of the four cases
    // is compiled on its own, so staging a voice is a run of plain copies. The voices go straight into lanes
    // over the one bank, each lane's phase wrapped as the bend stage wraps it, with no job records between.
    // With every voice sounding, lane i is slot i, and the loops run over all the lanes.
    const auto shaped = [&] (auto isA, auto isCarrier, auto allVoices)
    {
        static_assert (numVoices == detail::readLanes && numVoices == lanes::width);
        constexpr int first = isA ? 0 : 8; // the oscillator's scan, then its five shaping values
        constexpr int o = isA ? 0 : 1;
        const int n = allVoices ? numVoices : count;
        const auto slot = [active] (int i) { return decltype (allVoices)::value ? i : active[i]; };
        auto& hold = shapedPairHold;
        detail::ShapingLanes shaping;
        // Straight into the finish's lanes, which then need not gather the voices' frequencies again.
        double* frequency = isA ? outputs.frequencyA : outputs.frequencyB;
        const auto pointOf = [&] (int i)
        {
            const auto& work = voiceWork[i];
            float offset = isA ? work.pmA : work.pmB;
            if (isCarrier)
                offset = (*work.frame)[17] * (isA ? outputs.oB[i] : outputs.oA[i]) + offset;
            const int v = slot (i);
            return (double) offset + (isA ? pairState.phaseA[v] : pairState.phaseB[v]); // wrapped in lanes below
        };
        const bool pointsWrapped = allVoices && shapingShared && pairPointsInLanes;
        if (shapingShared)
        {
            // Every voice's five shaping values are the shared frame's: each lane takes them from there, and
            // each voice gives only its point, scan and frequency.
            const float* shared = sharedFrame.at (first);
            for (int i = 0; i < detail::readLanes; ++i)
            {
                shaping.bend[i] = shared[1];
                shaping.asymmetry[i] = shared[2];
                shaping.sync[i] = shared[3];
                shaping.read.fold[i] = shared[4];
                shaping.distortion[i] = shared[5];
            }
            if (pointsWrapped)
            {
                const double* phase = isA ? pairState.phaseA : pairState.phaseB;
                if (isCarrier)
                    detail::movedPoints (isA ? outputs.oB : outputs.oA, sharedFrame[17], phase, shaping.read.q);
                else
                    detail::restingPoints (phase, shaping.read.q);
            }
            else
                for (int i = 0; i < n; ++i)
                    shaping.read.q[i] = pointOf (i);
            for (int i = 0; i < n; ++i)
            {
                shaping.read.scan[i] = (*voiceWork[i].frame)[first];
                frequency[i] = isA ? voices[slot (i)].frequencyA : voices[slot (i)].frequencyB;
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                detail::stageShapingLane (shaping, i, pointOf (i), voiceWork[i].frame->at (first));
                frequency[i] = isA ? voices[slot (i)].frequencyA : voices[slot (i)].frequencyB;
            }
        }
        // Idle lanes read at level 0, what a frequency of 0 gives.
        detail::closeShaping (shaping, n);
        for (int i = n; i < detail::readLanes; ++i)
            frequency[i] = 0.0;
        if (! pointsWrapped)
            detail::wrapPoints (shaping.read.q);

        // The exponents and levels stand while the bends, frequencies and sync ratios do, which is nearly
        // always; a modulator's lane that moved works its own out again, a sounding one's level through its
        // voice's cache, which the carrier's levels never enter.
        if (shaping.anyBend && ! hold.bendsStand (o, shaping.bend))
            hold.holdBends (o, shaping.bend);
        alignas (32) float ratio[detail::readLanes];
        for (int i = 0; i < detail::readLanes; ++i)
            ratio[i] = detail::syncRatio (shaping.sync[i]);
        const double rate4 = plan.rate4;
        if constexpr (isCarrier)
        {
            // The carrier's levels reach only its own output: when any moved, all come from the lanes' log2.
            if (! hold.levelsStand (o, frequency, ratio, rate4))
                hold.holdCarrierLevels (o, frequency, ratio, rate4);
        }
        else if (! hold.modulatorLevelsStand (o, frequency, ratio, rate4))
        {
            const bool sameRate = hold.rate[o] == rate4 && ! hold.levelsApproximate[o];
            hold.rate[o] = rate4;
            hold.levelsApproximate[o] = false;
            for (int i = 0; i < detail::readLanes; ++i)
                if (! sameRate || std::bit_cast<uint64_t> (frequency[i]) != std::bit_cast<uint64_t> (hold.frequency[o][i])
                    || std::bit_cast<uint32_t> (ratio[i]) != std::bit_cast<uint32_t> (hold.ratio[o][i]))
                {
                    hold.frequency[o][i] = frequency[i];
                    hold.ratio[o][i] = ratio[i];
                    hold.level[o][i] = i < n ? detail::cachedLevel (voices[slot (i)].oscCaches[o], frequency[i], ratio[i], rate4)
                                             : 0.0f;
                }
        }
        for (int i = 0; i < detail::readLanes; ++i)
            shaping.read.level[i] = hold.level[o][i];

        // The carrier's output reaches only the mix, never a phase: its pow and sin may come from the lanes.
        if constexpr (isCarrier)
            detail::renderHeldCarriers (isA ? a : b, shaping, hold.exponent[o], hold.rows[o]);
        else
            detail::renderHeldModulators (isA ? a : b, shaping, hold.exponent[o], n, hold.rows[o]);
        // Every lane, idle ones too (they read harmless points): a whole copy in a few vector moves. The
        // finish gives idle lanes their own values.
        std::memcpy (isA ? outputs.oA : outputs.oB, shaping.read.output, sizeof (shaping.read.output));
    };
    const auto onOscillator = [&] (auto isCarrier, auto allVoices)
    {
        if (playA)
            shaped (std::true_type {}, isCarrier, allVoices);
        else
            shaped (std::false_type {}, isCarrier, allVoices);
    };
    const auto voicesIn = [&] (auto isCarrier)
    {
        if (count == numVoices)
            onOscillator (isCarrier, std::true_type {});
        else
            onOscillator (isCarrier, std::false_type {});
    };
    if (carriers)
        voicesIn (std::true_type {});
    else
        voicesIn (std::false_type {});
}

namespace
{
/** A filtered voice's two cutoffs from its frame, each scaled by its key tracking. */
template <typename Work, typename Frame>
[[gnu::always_inline]] inline void trackFilterKeys (Voice& voice, Work& work, const Frame& F) noexcept
{
    const auto pitchNow = (float) voice.pitch;
    // 2^((pitch - 60) x key / 12), recomputed only when the pitch or the amount moves.
    auto keyFactor = [&voice, pitchNow] (int filter, float key)
    {
        if (key == 0.0f)
            return 1.0f;
        // Compared as bits, both at once: values equal but for their bits (a signed zero pitch) or unequal
        // to themselves (NaN) work out the same factor again, so the comparison changes no result.
        if (((std::bit_cast<uint32_t> (pitchNow) ^ std::bit_cast<uint32_t> (voice.keyTrackPitch[filter]))
             | (std::bit_cast<uint32_t> (key) ^ std::bit_cast<uint32_t> (voice.keyTrackAmount[filter])))
            != 0)
        {
            voice.keyTrackPitch[filter] = pitchNow;
            voice.keyTrackAmount[filter] = key;
            voice.keyTrackFactor[filter] = std::exp2 ((pitchNow - 60.0f) * key / 12.0f);
        }
        return voice.keyTrackFactor[filter];
    };
    work.cutoff1 = F[290] * keyFactor (0, F[294]);
    work.cutoff2 = F[297] * keyFactor (1, F[301]);
}

/** The frame slots a live route writes, a bit each: a slot without one holds the shared frame's value in
    every voice's frame. */
struct RoutedSlots
{
    uint64_t bits[2] {};

    explicit RoutedSlots (const uint64_t (&slotBits)[2]) noexcept : bits { slotBits[0], slotBits[1] } {}
    bool has (int slot) const noexcept { return ((bits[slot >> 6] >> (slot & 63)) & 1u) != 0; }
    /** Any slot from `first` to `last`: the callers' slots are constants, so each word's mask folds away. */
    bool any (int first, int last) const noexcept
    {
        uint64_t hit = 0;
        for (int word = 0; word < 2; ++word)
        {
            const int low = std::max (first, 64 * word), high = std::min (last, 64 * word + 63);
            if (low <= high)
                hit |= bits[word] & ((~uint64_t { 0 } >> (63 - (high - low))) << (low - 64 * word));
        }
        return hit != 0;
    }
};

/** The listed voices' linear PM and FM of A and B from the extra oscillators, while no route writes the
    interaction's choice or depths: the shared frame's, chosen once for every voice. */
template <typename Work, typename Frame>
[[gnu::always_inline]] inline bool prepareSharedInteraction (Work* jobs, int count, const Frame& S) noexcept
{
    const int iA = std::clamp ((int) S[aModSourceParam], 0, 4);
    const int iB = std::clamp ((int) S[bModSourceParam], 0, 4);
    const float pmDepthA = S[147], fmDepthA = S[148], pmDepthB = S[149], fmDepthB = S[150];
    for (int i = 0; i < count; ++i)
    {
        auto& work = jobs[i];
        work.pmA = iA > 0 ? work.pm[iA - 1] * pmDepthA : 0.0f;
        work.fmA = iA > 0 ? work.fm[iA - 1] * fmDepthA : 0.0f;
        work.pmB = iB > 0 ? work.pm[iB - 1] * pmDepthB : 0.0f;
        work.fmB = iB > 0 ? work.fm[iB - 1] * fmDepthB : 0.0f;
    }
    return iA == 0 && iB == 0; // true: no voice's A or B takes PM from C-F
}
} // namespace

/** `sub`: the sub oscillator's sample at its level; `frameFilters`: the frame turns filter 1 or 2 on. */
[[gnu::always_inline]] inline void Engine::mixVoiceWithSub (Voice& voice, VoiceWork& work, const VoiceFrame& F,
                                                          bool frameFilters, bool bModulatesA, float sub) noexcept
{
    const float oA = work.oA, oB = work.oB;

    const float ring = F[19];
    const float carrierLevel = bModulatesA ? F[7] : F[15];
    const float ab = ring * (oA * oB * carrierLevel) + (1.0f - ring) * (oA * F[7] + oB * F[15]);
    work.x = ab + sub + work.noise * F[21] + work.extras;

    work.filtered = frameFilters || voice.filters[0].wet > 0.0f || voice.filters[1].wet > 0.0f
                    || voice.filters[2].wet > 0.0f;
    if (work.filtered)
        trackFilterKeys (voice, work, F);
}

[[gnu::always_inline]] inline float Engine::finishVoice (int v, const VoiceWork& work) noexcept
{
    const double rate4 = plan.rate4;
    auto& voice = voices[v];
    auto& pair = pairState;
    const auto& F = *work.frame;
    float w;
    if (work.filtered)
    {
        const float coefficient = fastSmoothing * 0.25f;
        voice.routingMix += (F[302] - voice.routingMix) * coefficient;
        w = work.amp * (work.y2s + voice.routingMix * ((work.y1 + work.y2p) * 0.5f - work.y2s)) * voice.velocity;
    }
    else
    {
        w = work.amp * voice.velocity * work.x;
    }

    w = applyDeclick (w, pair.declickRemaining[v], pair.declickStart[v], rate4);
    pair.lastOutput[v] = w;

    pair.subPhase[v] = detail::unitFraction (pair.subPhase[v] + voice.subStep);
    return w;
}

void Engine::VoiceFrame::take (const ParameterValues& m) noexcept
{
    static_assert (slot (21) == 21 && slot (97) == 22 && slot (145) == 58 && slot (288) == 64 && slot (302) == 78,
                   "the four runs lie back to back");
    // Fixed-length loops: the compiler turns them into a few vector moves instead of library calls.
    for (int i = 0; i < 22; ++i)
        values[i] = m[(size_t) i];
    for (int i = 0; i < 36; ++i)
        values[22 + i] = m[(size_t) (97 + i)];
    for (int i = 0; i < 6; ++i)
        values[58 + i] = m[(size_t) (145 + i)];
    for (int i = 0; i < 15; ++i)
        values[64 + i] = m[(size_t) (288 + i)];
}

namespace
{
/** A filtered voice's input from the lanes, with the shared cutoffs. */
template <typename Work>
[[gnu::always_inline]] inline void takeSharedCutoffs (Work& work, float x, float cutoff1, float cutoff2) noexcept
{
    work.x = x;
    work.cutoff1 = cutoff1;
    work.cutoff2 = cutoff2;
}

/** Each listed voice's own mix values from its frame into its lane; the lanes past `n` take 0. */
template <typename Work>
[[gnu::always_inline]] inline void takeLaneMix (detail::PairLaneMix& mix, const Work* jobs, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto& F = *jobs[i].frame;
        mix.fmAmount[i] = F[18];
        mix.ring[i] = F[19];
        mix.levelA[i] = F[7];
        mix.levelB[i] = F[15];
        mix.noiseLevel[i] = F[21];
    }
    for (int i = n; i < detail::pairLanes; ++i)
        mix.fmAmount[i] = mix.ring[i] = mix.levelA[i] = mix.levelB[i] = mix.noiseLevel[i] = 0.0f;
}
} // namespace

template <typename AllVoices, typename MixShared>
[[gnu::always_inline]] inline float Engine::finishStepInLanes (const int* active, int count, bool bModulatesA,
                                                              const double* subSines, bool filtersShared,
                                                              detail::PairLanes& lanes, AllVoices,
                                                              MixShared) noexcept
{
    // With every voice sounding, lane i is slot i and the lanes step the pair's state in place; otherwise the
    // state of the sounding voices is gathered into lanes and scattered back. Idle lanes stand still at zero.
    constexpr bool all = AllVoices::value, mixShared = MixShared::value;
    const auto slot = [active] (int i) { return all ? i : active[i]; };
    const int n = all ? numVoices : count;
    const double rate4 = plan.rate4;
    auto& pair = pairState;
    const auto& S = sharedFrame;
    const bool allFiltered = filtersShared && (S[288] > 0.0f || S[295] > 0.0f);

    // The pair's render left both oscillators' outputs in the lanes.
    uint32_t filteredVoices = 0; // a bit per lane
    // A shaped oscillator's render left its voices' frequencies in the lanes.
    const bool frequenciesA = ! plan.shapedPhases[0], frequenciesB = ! plan.shapedPhases[1];
    for (int i = 0; i < n; ++i)
    {
        const auto& voice = voices[slot (i)];
        auto& work = voiceWork[i];
        if (frequenciesA)
            lanes.frequencyA[i] = voice.frequencyA;
        if (frequenciesB)
            lanes.frequencyB[i] = voice.frequencyB;
        lanes.subStep[i] = voice.subStep;
        lanes.fmA[i] = work.fmA;
        lanes.fmB[i] = work.fmB;
        lanes.extras[i] = work.extras;
        lanes.gain[i] = work.amp * voice.velocity;
    }
    // While no route writes the mix values the shared frame's decide for every voice, whether any hears the
    // noise too; otherwise each lane takes its voice's own.
    detail::PairLaneMix laneMix;
    if constexpr (mixShared)
        detail::drawNoiseLanes (randomState, lanes.noise, n, S[21] != 0.0f);
    else
    {
        takeLaneMix (laneMix, voiceWork, n);
        detail::drawNoiseLanes (randomState, lanes.noise, n, laneMix.noiseLevel);
    }
    for (int i = 0; i < n; ++i)
        lanes.sub[i] = 0.0f;
    if (subSines != nullptr)
        for (int i = 0; i < n; ++i)
        {
            // A voice with a sub level made its step work out the sines.
            const float level = (*voiceWork[i].frame)[20];
            lanes.sub[i] = level != 0.0f ? level * (float) subSines[i] : 0.0f;
        }
    if (allFiltered)
        filteredVoices = (1u << n) - 1u;
    else
        for (int i = 0; i < n; ++i)
        {
            const auto& F = *voiceWork[i].frame;
            const auto& filters = voices[slot (i)].filters;
            if (F[288] > 0.0f || F[295] > 0.0f || filters[0].wet > 0.0f || filters[1].wet > 0.0f
                || filters[2].wet > 0.0f)
                filteredVoices |= 1u << i;
        }
    for (int i = 0; i < n; ++i)
        voiceWork[i].filtered = ((filteredVoices >> i) & 1u) != 0;
    pairDryVoices = filteredVoices != 0 ? 0u : pairDryVoices; // the filters below may move any voice's wet amount

    detail::PairLaneState gathered;
    if constexpr (! all)
        detail::gatherLanes (pair, active, n, gathered, lanes);
    detail::PairLaneState& state = all ? static_cast<detail::PairLaneState&> (pair) : gathered;
    // The lanes fade every voice's output and move its sub phase; a filtered voice's own output is faded
    // after its filters, from the declick count it had before.
    alignas (32) int declicksBefore[numVoices];
    for (int i = 0; i < numVoices; ++i)
        declicksBefore[i] = state.declickRemaining[i];
    const int declickLength = std::max (1, (int) (rate4 * 0.003));
    const detail::PairStepSettings settings { rate4, S[18], S[19], S[7], S[15], S[21], declickLength, bModulatesA };
    if constexpr (mixShared)
        detail::stepPairLanes (state, lanes, settings);
    else
        detail::stepPairLanes (state, lanes, settings, laneMix);
    if constexpr (! all)
        detail::scatterLanes (gathered, n, pair, active);

    if (filteredVoices == 0)
        return detail::sumUnfilteredLanes (lanes, n, slot, pair.lastOutput);
    float sum = 0.0f;
    if (filtersShared && S[294] == 0.0f && S[301] == 0.0f)
    {
        // No key tracking: every filtered voice takes the shared cutoffs as they are.
        const float cutoff1 = S[290] * 1.0f, cutoff2 = S[297] * 1.0f;
        if (allFiltered)
            for (int i = 0; i < n; ++i)
                takeSharedCutoffs (voiceWork[i], lanes.x[i], cutoff1, cutoff2);
        else
            for (uint32_t bits = filteredVoices; bits != 0; bits &= bits - 1)
                takeSharedCutoffs (voiceWork[std::countr_zero (bits)], lanes.x[std::countr_zero (bits)], cutoff1, cutoff2);
    }
    else
        for (uint32_t bits = filteredVoices; bits != 0; bits &= bits - 1)
        {
            const int i = std::countr_zero (bits);
            voiceWork[i].x = lanes.x[i];
            trackFilterKeys (voices[slot (i)], voiceWork[i], *voiceWork[i].frame);
        }
    renderFilters (active, count);
    const float coefficient = fastSmoothing * 0.25f;
    // Every voice's frame holds the shared routing mix while no route writes the filters' values.
    const float sharedMix = S[302];
    for (int i = 0; i < n; ++i)
    {
        float w = lanes.output[i];
        if (allFiltered || ((filteredVoices >> i) & 1u) != 0)
        {
            auto& voice = voices[slot (i)];
            const auto& work = voiceWork[i];
            const float mix = filtersShared ? sharedMix : (*work.frame)[302];
            voice.routingMix += (mix - voice.routingMix) * coefficient;
            w = work.amp * (work.y2s + voice.routingMix * ((work.y1 + work.y2p) * 0.5f - work.y2s)) * voice.velocity;
            if (const int r = declicksBefore[i]; r > 0)
            {
                const float q = (float) r / (float) declickLength;
                w = w * (1.0f - q) + q * state.declickStart[i];
            }
        }
        pair.lastOutput[slot (i)] = w;
        sum += w;
    }
    return sum;
}

float Engine::renderStep (const int* active, int count, const Bank& a, const Bank& b) noexcept
{
    // Voice by voice each stage is a long chain of dependent operations (library pow and sin, divisions,
    // the filter); running one stage for every voice before the next lets the core overlap the voices'
    // chains. Each voice's own arithmetic, and the order of the engine's noise draws and of the sum, are
    // those of a voice-by-voice render.
    auto* jobs = voiceWork;
    if (plan.anyExtra && ! renderShapedExtras (active, count))
        for (int j = 0; j < 4; ++j)
            if (extraActive[j])
                renderExtras (active, count, j);

    const bool bModulatesA = values[routeParam] < 0.5f;
    if (plainPairStep())
        return renderPlainPair (active, count, a, b, bModulatesA);
    // The sub oscillator only sounds, so the sines of the step's voices come from the lanes at once when
    // any voice gives it a level; nothing moves a sub phase before the mix reads them. Idle lanes take an
    // angle the lanes cover.
    static_assert (numVoices <= lanes::width);
    double subSines[lanes::width];
    const RoutedSlots routed (frameSlotBits);
    detail::PairLanes stepLanes; // the oscillators' outputs, then the rest of the finish in lanes
    bool anySub = sharedFrame[20] != 0.0f;
    // Without PM from C-F, and with the shared PM depth, the shaped pair works its points out in lanes.
    pairPointsInLanes = false;
    if (routed.any (VoiceFrame::slot (145), VoiceFrame::slot (150)))
        for (int i = 0; i < count; ++i)
            prepareInteraction (jobs[i]);
    else
        pairPointsInLanes = prepareSharedInteraction (jobs, count, sharedFrame) && count == numVoices
                            && ! routed.has (VoiceFrame::slot (17));
    if (routed.has (VoiceFrame::slot (20)))
        for (int i = 0; i < count; ++i)
            anySub = anySub || (*jobs[i].frame)[20] != 0.0f;
    if (anySub)
    {
        double subPhases[lanes::width];
        for (int i = 0; i < lanes::width; ++i)
            subPhases[i] = i < count ? pairState.subPhase[active[i]] : 0.25;
        lanes::sineOfTurns (subPhases, subSines);
    }

    // Every voice's frame holds the shared frame's values outside the routes' target slots: while no route
    // writes the five shaping values after an oscillator's scan, every voice shapes it as the shared frame.
    const bool shapingSharedA = ! routed.any (VoiceFrame::slot (1), VoiceFrame::slot (5));
    const bool shapingSharedB = ! routed.any (VoiceFrame::slot (9), VoiceFrame::slot (13));
    renderPair (active, count, a, b, bModulatesA, false, bModulatesA ? shapingSharedB : shapingSharedA, stepLanes);
    renderPair (active, count, a, b, bModulatesA, true, bModulatesA ? shapingSharedA : shapingSharedB, stepLanes);
    const double* sines = anySub ? subSines : nullptr;
    const bool filtersShared = ! routed.any (VoiceFrame::slot (288), VoiceFrame::slot (302));
    const bool mixShared = ! routed.has (VoiceFrame::slot (7)) && ! routed.has (VoiceFrame::slot (15))
                           && ! routed.any (VoiceFrame::slot (18), VoiceFrame::slot (19))
                           && ! routed.has (VoiceFrame::slot (21));
    // Each case compiled apart: the shared one reads no voice's frame for its mix.
    constexpr std::true_type yes {};
    constexpr std::false_type no {};
    if (mixShared)
    {
        if (count == numVoices)
            return finishStepInLanes (active, count, bModulatesA, sines, filtersShared, stepLanes, yes, yes);
        return finishStepInLanes (active, count, bModulatesA, sines, filtersShared, stepLanes, no, yes);
    }
    if (count == numVoices)
        return finishStepInLanes (active, count, bModulatesA, sines, filtersShared, stepLanes, yes, no);
    return finishStepInLanes (active, count, bModulatesA, sines, filtersShared, stepLanes, no, no);
}


bool Engine::plainPairStep() const noexcept
{
    // Without a route into the frame every voice reads the shared one, so its shaping holds for them all.
    return ! routesIntoFrame && detail::leavesPhase (sharedFrame.at (0)) && detail::leavesPhase (sharedFrame.at (8));
}

[[gnu::always_inline]] inline void Engine::readPlainPair (const int* active, int count, const Bank& a, const Bank& b,
                                                          bool bModulatesA, detail::PairLanes& lanes,
                                                          bool voicesStand) noexcept
{
    const auto& F = sharedFrame;
    auto& hold = pairReadHold;
    auto& reads = hold.reads;
    if (! hold.modulationClear || F[aModSourceParam] >= 1.0f || F[bModSourceParam] >= 1.0f)
        stagePairModulation (count, lanes);

    // Each read lane takes the phase as the oscillator's wrap would receive it: the lanes' own wrap and range
    // test give the point the one-voice read takes (see plainPoint). The levels are held lane by lane while
    // the frequencies they came from stand (holdPairLevels). Idle lanes read the middle of a row at level 0.
    const bool all = count == numVoices;
    if (! all || ! pairStagingStands (lanes, voicesStand))
        stagePairReads (active, count, lanes);
    hold.current = all;

    // The modulators of every voice, then the carriers they move. With every voice sounding, lane i is slot i.
    const int m = bModulatesA ? 1 : 0, c = 1 - m;
    const double* phases[2] { pairState.phaseA, pairState.phaseB };
    const float phaseModulation = F[17];
    const float* pmM = hold.pm[m];
    const float* pmC = hold.pm[c];
    const double* phaseM = phases[m];
    const double* phaseC = phases[c];
    double* qM = reads[m].q;
    double* qC = reads[c].q;
    const float* outM = reads[m].output;
    if (all)
    {
        detail::readPairInLanes (m == 0 ? a : b, reads[m], hold.rows[m], c == 0 ? a : b, reads[c], hold.rows[c],
                                 { phaseM, phaseC, pmM, pmC, phaseModulation });
    }
    else
    {
        for (int i = 0; i < count; ++i)
            qM[i] = (double) pmM[i] + phaseM[active[i]];
        detail::readInLanes (m == 0 ? a : b, reads[m], hold.rows[m]);
        for (int i = 0; i < count; ++i)
            qC[i] = (double) (phaseModulation * outM[i] + pmC[i]) + phaseC[active[i]];
        detail::readInLanes (c == 0 ? a : b, reads[c], hold.rows[c]);
    }
    // (Whole copies: the lanes never overlap the reads, which a loop would test at every step.)
    static_assert (sizeof (lanes.oA) == sizeof (reads[0].output) && sizeof (lanes.oB) == sizeof (reads[1].output));
    std::memcpy (lanes.oA, reads[0].output, sizeof (lanes.oA));
    std::memcpy (lanes.oB, reads[1].output, sizeof (lanes.oB));
}

void Engine::stagePairReads (const int* active, int count, detail::PairLanes& lanes) noexcept
{
    // Out of line: most steps keep what the last one staged, and the fast way should not pay for this one.
    const auto& F = sharedFrame;
    auto& hold = pairReadHold;
    auto& reads = hold.reads;
    const bool all = count == numVoices;
    const float scans[2] { F[0], F[8] }, folds[2] { F[4], F[12] };
    for (int o = 0; o < 2; ++o)
        for (int i = 0; i < numVoices; ++i)
        {
            reads[o].q[i] = 0.5;
            reads[o].scan[i] = scans[o];
            reads[o].level[i] = 0.0f;
            reads[o].fold[i] = folds[o];
        }
    for (int i = 0; i < count; ++i)
    {
        const auto& voice = voices[active[i]];
        lanes.frequencyA[i] = voice.frequencyA;
        lanes.frequencyB[i] = voice.frequencyB;
    }
    holdPairLevels (active, count, lanes, reads);
    hold.staged = all;
    hold.shaping[0] = std::bit_cast<uint32_t> (F[0]);
    hold.shaping[1] = std::bit_cast<uint32_t> (F[8]);
    hold.shaping[2] = std::bit_cast<uint32_t> (F[4]);
    hold.shaping[3] = std::bit_cast<uint32_t> (F[12]);
}

void Engine::stagePairModulation (int count, detail::PairLanes& lanes) noexcept
{
    // prepareInteraction's choices: which extra oscillator modulates A and B, and how deeply. Lanes no
    // extra oscillator modulates hold 0; while none does, the zeros of an earlier step stand.
    const auto& F = sharedFrame;
    auto& hold = pairReadHold;
    const int iA = std::clamp ((int) F[aModSourceParam], 0, 4);
    const int iB = std::clamp ((int) F[bModSourceParam], 0, 4);
    for (int i = 0; i < numVoices; ++i)
        hold.pm[0][i] = hold.pm[1][i] = lanes.fmA[i] = lanes.fmB[i] = 0.0f;
    hold.modulationClear = iA == 0 && iB == 0;
    if (hold.modulationClear)
        return;
    const float pmDepthA = F[147], fmDepthA = F[148], pmDepthB = F[149], fmDepthB = F[150];
    for (int i = 0; i < count; ++i)
    {
        const auto& work = voiceWork[i];
        hold.pm[0][i] = iA > 0 ? work.pm[iA - 1] * pmDepthA : 0.0f;
        lanes.fmA[i] = iA > 0 ? work.fm[iA - 1] * fmDepthA : 0.0f;
        hold.pm[1][i] = iB > 0 ? work.pm[iB - 1] * pmDepthB : 0.0f;
        lanes.fmB[i] = iB > 0 ? work.fm[iB - 1] * fmDepthB : 0.0f;
    }
}

bool Engine::pairStagingStands (const detail::PairLanes& lanes, bool voicesStand) const noexcept
{
    // Every voice sounds: the reads staged for all eight slots stand while the shaping, the rate and every
    // slot's frequencies keep the bits they were staged from. Frequencies known to stand are not compared.
    const auto& F = sharedFrame;
    const auto& hold = pairReadHold;
    if (! hold.staged || hold.rate != plan.rate4)
        return false;
    const uint32_t shapingMoved = (std::bit_cast<uint32_t> (F[0]) ^ hold.shaping[0])
                                  | (std::bit_cast<uint32_t> (F[8]) ^ hold.shaping[1])
                                  | (std::bit_cast<uint32_t> (F[4]) ^ hold.shaping[2])
                                  | (std::bit_cast<uint32_t> (F[12]) ^ hold.shaping[3]);
#ifndef NDEBUG
    // What a begin vouched for: the frequencies, sub steps and velocities the lanes hold.
    for (int i = 0; i < numVoices && voicesStand; ++i)
        assert (std::bit_cast<uint64_t> (voices[i].frequencyA) == std::bit_cast<uint64_t> (lanes.frequencyA[i])
                && std::bit_cast<uint64_t> (voices[i].frequencyB) == std::bit_cast<uint64_t> (lanes.frequencyB[i])
                && std::bit_cast<uint64_t> (voices[i].subStep) == std::bit_cast<uint64_t> (lanes.subStep[i])
                && std::bit_cast<uint32_t> (voices[i].velocity) == std::bit_cast<uint32_t> (hold.velocity[i]));
#endif
    if (voicesStand)
        return shapingMoved == 0;
    uint64_t moved = 0;
    for (int i = 0; i < numVoices; ++i)
        moved |= (std::bit_cast<uint64_t> (voices[i].frequencyA) ^ std::bit_cast<uint64_t> (lanes.frequencyA[i]))
                 | (std::bit_cast<uint64_t> (voices[i].frequencyB) ^ std::bit_cast<uint64_t> (lanes.frequencyB[i]));
    return (moved | shapingMoved) == 0;
}

void Engine::holdPairLevels (const int* active, int count, const detail::PairLanes& lanes,
                             detail::ReadLanes (&reads)[2]) noexcept
{
    // A lane's level is worked out, through its voice's cache as the one-voice read takes it, only when its
    // frequency's bits or the rate moved since the lane's level was held; a frequency moves only at steps
    // where its voice follows its pitch.
    auto& hold = pairReadHold;
    const double rate4 = plan.rate4;
    const bool sameRate = hold.rate == rate4;
    hold.rate = rate4;
    const double* frequencies[2] { lanes.frequencyA, lanes.frequencyB };
    for (int o = 0; o < 2; ++o)
    {
        for (int i = 0; i < count; ++i)
            if (! sameRate
                || std::bit_cast<uint64_t> (frequencies[o][i]) != std::bit_cast<uint64_t> (hold.frequency[o][i]))
            {
                hold.frequency[o][i] = frequencies[o][i];
                hold.level[o][i] = detail::cachedLevel (voices[active[i]].oscCaches[o], frequencies[o][i], 1.0f,
                                                        rate4);
            }
        for (int i = 0; i < count; ++i)
            reads[o].level[i] = hold.level[o][i];
    }
}

uint32_t Engine::filteredPairVoices (const int* active, int count, bool frameFilters) noexcept
{
    // A voice is filtered when the frame switches a filter on or one of its own still has a wet amount. Only a
    // filtered voice's filters glide, so one found dry stays dry, and keeps its bit, until it is filtered.
    if (frameFilters)
    {
        pairDryVoices = 0;
        return (1u << count) - 1u;
    }
    uint32_t dry = pairDryVoices;
    if (count == numVoices && dry == (1u << numVoices) - 1u)
        return 0;
    uint32_t filtered = 0;
    for (int i = 0; i < count; ++i)
    {
        const int v = active[i];
        if (((dry >> v) & 1u) != 0)
            continue;
        const auto& filters = voices[v].filters;
        if (filters[0].wet > 0.0f || filters[1].wet > 0.0f || filters[2].wet > 0.0f)
            filtered |= 1u << i;
        else
            dry |= 1u << v;
    }
    pairDryVoices = dry;
    return filtered;
}

template <typename AllVoices>
[[gnu::always_inline]] inline float Engine::finishPlainPairStep (const int* active, int count, bool bModulatesA,
                                                                detail::PairLanes& lanes, bool voicesStand,
                                                                AllVoices) noexcept
{
    // With every voice sounding, lane i is slot i and the lanes step the pair's state in place; otherwise the
    // state of the sounding voices is gathered into lanes and scattered back.
    constexpr bool all = AllVoices::value;
    const auto slot = [active] (int i) { return all ? i : active[i]; };
    const int n = all ? numVoices : count;
    const auto& F = sharedFrame;
    const double rate4 = plan.rate4;
    auto& pair = pairState;
    if (all && voicesStand)
    {
        // The sub steps in the lanes and the held velocities are the voices' own: only the amplitudes moved.
        // Without oscillators C-F nothing wrote into the work since the step before gathered its zeros.
        const float* velocity = pairReadHold.velocity;
        for (int i = 0; i < n; ++i)
            lanes.gain[i] = voiceWork[i].amp * velocity[i];
        if (plan.anyExtra)
            for (int i = 0; i < n; ++i)
                lanes.extras[i] = voiceWork[i].extras;
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const auto& voice = voices[slot (i)];
            const auto& work = voiceWork[i];
            lanes.subStep[i] = voice.subStep;
            lanes.extras[i] = work.extras;
            lanes.gain[i] = work.amp * voice.velocity;
            pairReadHold.velocity[i] = voice.velocity;
        }
    }
    detail::drawNoiseLanes (randomState, lanes.noise, n, F[21] != 0.0f);
    const float subLevel = F[20];
    for (int i = 0; i < n; ++i)
        lanes.sub[i] = 0.0f;
    if (subLevel != 0.0f)
        for (int i = 0; i < n; ++i)
            lanes.sub[i] = subLevel * (float) std::sin (twoPi * pair.subPhase[slot (i)]);

    const bool frameFilters = F[288] > 0.0f || F[295] > 0.0f;
    const uint32_t filteredVoices = filteredPairVoices (active, n, frameFilters); // a bit per lane
    if (filteredVoices != 0)
        for (int i = 0; i < n; ++i)
            voiceWork[i].filtered = ((filteredVoices >> i) & 1u) != 0;

    detail::PairLaneState gathered;
    if constexpr (! all)
        detail::gatherLanes (pair, active, n, gathered, lanes);
    detail::PairLaneState& state = all ? static_cast<detail::PairLaneState&> (pair) : gathered;
    // A filtered voice's declick and sub phase move in its own finish, after the filters.
    int keptDeclicks[numVoices];
    double keptSubPhases[numVoices];
    for (uint32_t bits = filteredVoices; bits != 0; bits &= bits - 1)
    {
        const int i = std::countr_zero (bits);
        keptDeclicks[i] = state.declickRemaining[i];
        keptSubPhases[i] = state.subPhase[i];
    }
    // The frame, rate and route hold through a sample: the step before in it left their settings.
    auto& settings = pairReadHold.settings;
    if (! voicesStand)
        settings = { rate4, F[18], F[19], F[7], F[15], F[21], std::max (1, (int) (rate4 * 0.003)), bModulatesA };
    detail::stepPairLanes (state, lanes, settings);
    for (uint32_t bits = filteredVoices; bits != 0; bits &= bits - 1)
    {
        const int i = std::countr_zero (bits);
        state.declickRemaining[i] = keptDeclicks[i];
        state.subPhase[i] = keptSubPhases[i];
    }
    if constexpr (! all)
        detail::scatterLanes (gathered, n, pair, active);

    if (filteredVoices == 0)
        return detail::sumUnfilteredLanes (lanes, n, slot, pair.lastOutput);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
        {
            pair.lastOutput[slot (i)] = lanes.output[i];
            continue;
        }
        // The filters and the finish run voice by voice.
        work.oA = lanes.oA[i];
        work.oB = lanes.oB[i];
        work.noise = lanes.noise[i];
        mixVoiceWithSub (voices[slot (i)], work, F, frameFilters, bModulatesA, lanes.sub[i]);
    }
    // The voices before the first filtered one are summed before the filters run, the rest after them.
    const int firstFiltered = std::countr_zero (filteredVoices);
    for (int i = 0; i < firstFiltered; ++i)
        sum += lanes.output[i];
    renderFilters (active, count);
    for (int i = firstFiltered; i < n; ++i)
        sum += voiceWork[i].filtered ? finishVoice (slot (i), voiceWork[i]) : lanes.output[i];
    return sum;
}

[[gnu::always_inline]] inline float Engine::renderPlainPairStep (const int* active, int count, const Bank& a,
                                                                 const Bank& b, bool bModulatesA) noexcept
{
    // The operations of renderPair, the voice-by-voice phases, mixVoiceWithSub and finishVoice for every voice
    // at once: the reads of the modulators, then of the carriers, then the phases, mix and finish, each in
    // lanes across the voices. A lane touches nothing of another, the noise is drawn in voice order, and the
    // voices are summed in order, so every value is the one the general step gives. Whatever the frame
    // decides is decided once for all the voices.
    static_assert (numVoices == detail::pairLanes);
    auto& lanes = pairReadHold.lanes;
    // The voices of the step before, every one in the lanes then and holding its pitch since.
    const bool voicesStand = pairVoicesStand && pairReadHold.current && count == numVoices;
    readPlainPair (active, count, a, b, bModulatesA, lanes, voicesStand);
    if (count == numVoices)
        return finishPlainPairStep (active, count, bModulatesA, lanes, voicesStand, std::true_type {});
    return finishPlainPairStep (active, count, bModulatesA, lanes, voicesStand, std::false_type {});
}

[[gnu::noinline]] float Engine::renderPlainPair (const int* active, int count, const Bank& a, const Bank& b,
                                                 bool bModulatesA) noexcept
{
    return renderPlainPairStep (active, count, a, b, bModulatesA);
}
} // namespace tesk
