#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <xmmintrin.h>

// Oscillators C-F in a voice step: each oscillator's values staged slot by slot from the voices' frames,
// stepped side by side in the slots' lanes (ExtraLanes), and its outputs handed to the voices' work in
// oscillator order.

namespace tesk
{
void Engine::holdExtraInteraction() noexcept
{
    // Every voice's frame holds the shared frame's values outside the routes' target slots.
    uint64_t routedFrame = 0;
    if (routesIntoFrame)
        for (int n = 0; n < frameTargetCount; ++n)
            if (frameSlots[n] < 64)
                routedFrame |= uint64_t { 1 } << frameSlots[n];
    // From the values prepareInteraction and advancePair read: no route writes a source, and outside the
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
    detail::stepExtraLanes (extraState, j, *extraBanks[j], step, plan.rate4);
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
    detail::ExtraStep steps[4];
    int stepped[4];
    int n = 0;
    for (int j = 0; j < 4; ++j)
        if (extraActive[j])
        {
            stepExtra (j, active, count, sounding, steps[n]);
            stepped[n++] = j;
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
            work.pm[stepped[k]] = steps[k].pm[v];
            work.fm[stepped[k]] = steps[k].fm[v];
            extras += steps[k].term[v];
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
