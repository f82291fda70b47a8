#include "engine/voice/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <emmintrin.h>
#include <xmmintrin.h>

// Oscillators C-F in a voice step: each oscillator's values staged slot by slot from the voices' frames,
// stepped side by side in the slots' lanes (ExtraLanes), and its outputs handed to the voices' work in
// oscillator order.

namespace tesk
{
namespace
{
/** Whether A's or B's extra source chooses an oscillator, as the voice render reads them: `sources` are the
    shared frame's two, `routedSources` a bit for each one a route writes (which may then choose any). */
inline bool extrasReadBySources (uint32_t routedSources, const float* sources) noexcept
{
    const auto chooses = [] (float source) { return std::clamp ((int) source, 0, 4) > 0; };
    return routedSources != 0 || chooses (sources[0]) || chooses (sources[1]);
}

/** `moved` with every bit that differs between the `bytes` (a multiple of 16) at a and b set in it. */
inline __m128i withDifferences (__m128i moved, const void* a, const void* b, size_t bytes) noexcept
{
    for (size_t i = 0; i < bytes; i += 16)
        moved = _mm_or_si128 (moved, _mm_xor_si128 (_mm_loadu_si128 ((const __m128i*) ((const char*) a + i)),
                                                    _mm_loadu_si128 ((const __m128i*) ((const char*) b + i))));
    return moved;
}
} // namespace

void Engine::holdExtraInteraction() noexcept
{
    // Every voice's frame holds the shared frame's values outside the routes' target slots.
    uint64_t routedFrame = 0;
    if (routesIntoFrame)
        for (int n = 0; n < frameTargetCount; ++n)
            if (frameSlots[n] < 64)
                routedFrame |= uint64_t { 1 } << frameSlots[n];
    // From the values prepareInteraction and the pair's step read: no route writes a source, and outside the
    // routes' target slots every voice's frame holds the shared frame's values.
    const VoiceFrame& F = sharedFrame;
    static_assert (VoiceFrame::slot (145) + 5 == VoiceFrame::slot (150) && VoiceFrame::slot (150) < 64);
    static_assert (detail::ExtraInteraction::routedFmB == 1u << 5 && detail::ExtraInteraction::routedPairFm == 1u << 6);
    const auto routedInteraction = (uint32_t) ((routedFrame >> VoiceFrame::slot (145)) & 0x3F);
    const auto routedPairFm = (uint32_t) ((routedFrame >> VoiceFrame::slot (18)) & 1);
    extraRoutedFrame = routedFrame;
    extraTakenByPhases = detail::phasesTakingExtras (
        { F[145], F[146], F[147], F[148], F[149], F[150], F[18], routedInteraction | routedPairFm << 6 });
}

detail::ExtraVoices Engine::extraVoices (const int* active, int count) const noexcept
{
    detail::ExtraVoices sounding;
    for (double& hz : sounding.baseFrequency)
        hz = 0.0;
    for (int i = 0; i < count; ++i)
    {
        sounding.live |= 1u << active[i];
        sounding.baseFrequency[active[i]] = voices[active[i]].baseFrequency;
    }
    sounding.routedFrame = extraRoutedFrame;
    sounding.takenByPhases = extraTakenByPhases;
    return sounding;
}

void Engine::stepExtra (int j, const int* active, int count, const detail::ExtraVoices& sounding,
                        detail::ExtraStep& step) noexcept
{
    stageExtra (j, active, count, sounding, step);
    detail::stepExtraLanes (extraState, j, *extraBanks[j], step, plan.rate4);
}

void Engine::stageExtra (int j, const int* active, int count, const detail::ExtraVoices& sounding,
                         detail::ExtraStep& step) const noexcept
{
    const auto first = (Param) (97 + 9 * j);
    // An oscillator's nine values lie side by side in the frame, so one slot, found once, reaches them all.
    static_assert (VoiceFrame::slot (132) - VoiceFrame::slot (97) == 35 && VoiceFrame::slot (132) + 1 < 64);
    const int slot = VoiceFrame::slot (first);
    const float engineTune = values[(size_t) first + 6];
    const auto ratioOf = [&] (float tune)
    { return tune == engineTune ? tuneRatios[j] : std::exp2 ((double) tune / 12.0); };
    const auto stage = [&step] (int v, const float* E)
    {
        step.scan[v] = E[0];
        step.bend[v] = E[1];
        step.asymmetry[v] = E[2];
        step.sync[v] = E[3];
        step.fold[v] = E[4];
        step.distortion[v] = E[5];
        step.level[v] = E[7];
        step.enable[v] = E[8];
    };

    step.live = sounding.live;
    if (((sounding.routedFrame >> slot) & 0x1FF) == 0)
    {
        // The same values in every lane, silent ones too: what they bend, warp or distort is not kept.
        const float* E = sharedFrame.values + slot;
        float shaping[9];
        std::copy (E, E + 9, shaping); // held apart from the lanes, so each value is loaded once for all of them
        for (int v = 0; v < detail::extraSlots; ++v)
            stage (v, shaping);
        const double ratio = ratioOf (shaping[6]);
        for (int v = 0; v < detail::extraSlots; ++v)
            step.frequency[v] = sounding.baseFrequency[v] * ratio;
    }
    else
    {
        static constexpr float silent[9] { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
        for (int v = 0; v < detail::extraSlots; ++v)
        {
            stage (v, silent);
            step.frequency[v] = 0.0;
        }
        for (int i = 0; i < count; ++i)
        {
            const float* E = voiceWork[i].frame->values + slot;
            stage (active[i], E);
            step.frequency[active[i]] = sounding.baseFrequency[active[i]] * ratioOf (E[6]);
        }
    }
    step.reachesPhase = ((sounding.takenByPhases >> j) & 1) != 0;
}

bool Engine::extraStepsStand (const detail::ExtraVoices& sounding) noexcept
{
    static_assert (VoiceFrame::slot (132) - VoiceFrame::slot (97) + 1 == std::size (ExtraStaging {}.frame)
                   && VoiceFrame::slot (132) < 64);
    auto& held = extraStaging;
    const float* frame = sharedFrame.at (97);
    const float tunes[] { values[103], values[112], values[121], values[130] };
    const bool routed = ((sounding.routedFrame >> VoiceFrame::slot (97)) & ((uint64_t { 1 } << 36) - 1)) != 0;
    static_assert (sizeof (held.frame) % 16 == 0 && sizeof (held.tunes) % 16 == 0 && sizeof (held.ratios) % 16 == 0
                   && sizeof (held.baseFrequency) % 16 == 0);
    __m128i moved = withDifferences (_mm_setzero_si128(), held.frame, frame, sizeof (held.frame));
    moved = withDifferences (moved, held.tunes, tunes, sizeof (held.tunes));
    moved = withDifferences (moved, held.ratios, tuneRatios, sizeof (held.ratios));
    moved = withDifferences (moved, held.baseFrequency, sounding.baseFrequency, sizeof (held.baseFrequency));
    const bool same = _mm_movemask_epi8 (_mm_cmpeq_epi8 (moved, _mm_setzero_si128())) == 0xFFFF;
    if (same && held.held && ! routed && held.live == sounding.live)
        return true;
    held.held = ! routed;
    held.live = sounding.live;
    std::memcpy (held.frame, frame, sizeof (held.frame));
    std::memcpy (held.tunes, tunes, sizeof (held.tunes));
    std::memcpy (held.ratios, tuneRatios, sizeof (held.ratios));
    std::memcpy (held.baseFrequency, sounding.baseFrequency, sizeof (held.baseFrequency));
    return false;
}

void Engine::renderExtras (const int* active, int count, int which) noexcept
{
    detail::ExtraStep step;
    stepExtra (which, active, count, extraVoices (active, count), step);
    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        const int v = active[i];
        work.pm[which] = step.pm[v];
        work.fm[which] = step.fm[v];
        work.extras += step.term[v];
    }
}

bool Engine::renderShapedExtras (const int* active, int count) noexcept
{
    const auto sounding = extraVoices (active, count);
    auto* steps = extraStaging.steps;
    int stepped[4];
    int n = 0;
    for (int j = 0; j < 4; ++j)
        if (extraActive[j])
            stepped[n++] = j;
    if (! extraStepsStand (sounding))
    {
        // Unrouted, every oscillator's step is staged, so one that starts to sound (its bank arrives) while
        // the values stand finds its step ready; routed ones stand for one step alone.
        const int staged = extraStaging.held ? 4 : n;
        for (int k = 0; k < staged; ++k)
        {
            const int j = extraStaging.held ? k : stepped[k];
            stageExtra (j, active, count, sounding, steps[j]);
            detail::settleExtraStep (steps[j]);
        }
    }
    // Which oscillators a phase takes moves with values outside C-F's: it is taken afresh every step.
    for (int j = 0; j < 4; ++j)
        steps[j].reachesPhase = ((sounding.takenByPhases >> j) & 1) != 0;
    detail::ExtraStep* const taking[4] { steps, steps + 1, steps + 2, steps + 3 };
    detail::stepSettledExtras (extraState, extraBanks, taking, stepped, n, plan.rate4);
    static_assert (VoiceFrame::slot (145) + 1 == VoiceFrame::slot (146) && VoiceFrame::slot (146) < 64);
    const auto routedSources = (uint32_t) ((sounding.routedFrame >> VoiceFrame::slot (145)) & 3);
    if (n == 4 && ! extrasReadBySources (routedSources, sharedFrame.at (145)))
    {
        // No source chooses an oscillator, so no voice reads its phase modulation or FM: the sum alone.
        for (int i = 0; i < count; ++i)
        {
            auto& work = voiceWork[i];
            const int v = active[i];
            work.extras = work.extras + steps[0].term[v] + steps[1].term[v] + steps[2].term[v] + steps[3].term[v];
        }
        return true;
    }
    if (n == 4)
    {
        handOverAllFourExtras (steps, active, count);
        return true;
    }
    // Each voice's extras take their terms in oscillator order.
    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        const int v = active[i];
        float extras = work.extras;
        for (int k = 0; k < n; ++k)
        {
            const auto& step = steps[stepped[k]];
            work.pm[stepped[k]] = step.pm[v];
            work.fm[stepped[k]] = step.fm[v];
            extras += step.term[v];
        }
        work.extras = extras;
    }
    return true;
}

namespace
{
/** Four slots of the four oscillators' rows, turned so that each slot holds its four oscillators' values. */
inline void transposeFourSlots (const float* c, const float* d, const float* e, const float* f, float (*slots)[4]) noexcept
{
    __m128 r0 = _mm_load_ps (c), r1 = _mm_load_ps (d), r2 = _mm_load_ps (e), r3 = _mm_load_ps (f);
    _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
    _mm_store_ps (slots[0], r0);
    _mm_store_ps (slots[1], r1);
    _mm_store_ps (slots[2], r2);
    _mm_store_ps (slots[3], r3);
}
} // namespace

void Engine::handOverAllFourExtras (const detail::ExtraStep* steps, const int* active, int count) noexcept
{
    // The four oscillators' results slot by slot, side by side as a voice's work keeps them, so each voice
    // takes its four with one move apiece.
    static_assert (detail::extraSlots % 4 == 0 && sizeof (VoiceWork::pm) == 4 * sizeof (float)
                   && sizeof (VoiceWork::fm) == 4 * sizeof (float));
    alignas (16) float pm[detail::extraSlots][4], fm[detail::extraSlots][4];
    for (int h = 0; h < detail::extraSlots; h += 4)
    {
        transposeFourSlots (steps[0].pm + h, steps[1].pm + h, steps[2].pm + h, steps[3].pm + h, pm + h);
        transposeFourSlots (steps[0].fm + h, steps[1].fm + h, steps[2].fm + h, steps[3].fm + h, fm + h);
    }
    // Each voice's extras take their terms in oscillator order.
    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        const int v = active[i];
        std::memcpy (work.pm, pm[v], sizeof (work.pm));
        std::memcpy (work.fm, fm[v], sizeof (work.fm));
        work.extras = work.extras + steps[0].term[v] + steps[1].term[v] + steps[2].term[v] + steps[3].term[v];
    }
}
} // namespace tesk
