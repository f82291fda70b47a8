#include "engine/Engine.h"
#include "engine/VoiceFilterBatch.h"

namespace tesk
{
namespace
{
using detail::FilterBank;
static_assert (FilterBank::group == Engine::numVoices && FilterBank::slots == 3 * Engine::numVoices,
               "each filter of the eight voices fills one group of the bank");

using detail::FilterRests;

/** What joinSlot did with a filter. */
enum class Joined
{
    passing,  // it passes its input through: nothing was set
    resting,  // it joined, and its glide moved only the cutoff and perhaps the wet amount
    moved     // it joined after a glide that moved more, or primed it
};

/** Glides the filter's settings one step and hands its slot in the bank its input, keeping the slot's
    settings what the filter's `lane` holds, unless the filter passes its input through. */
[[gnu::always_inline]] inline Joined joinSlot (FilterBank& bank, int slot, VoiceFilter& f, float input, float enable,
                                               int type, float cutoffHz, float resonance, float driveDb, float mix,
                                               double cutoffCeilingHz, float smoothing) noexcept
{
    if (f.passesThrough (enable, mix))
        return Joined::passing;

    const auto glided = f.glide ({ &f, input, enable, type, cutoffHz, resonance, driveDb, mix, 0.0f },
                                 cutoffCeilingHz, smoothing);
    bank.input[slot] = input;
    if (glided == VoiceFilter::Glided::cutoff || glided == VoiceFilter::Glided::wet)
    {
        bank.cutoffHz[slot] = f.lane.cutoffHz;
        if (glided == VoiceFilter::Glided::wet)
            bank.wet[slot] = f.lane.wet;
        // Either glide leaves the filter resting under this step's targets (see VoiceFilter::restingTargets).
        return Joined::resting;
    }
    bank.setSettings (slot, f.lane);
    // A filter is primed from a reset or a bypass, both of which leave its stages silent.
    if (glided == VoiceFilter::Glided::primed)
        for (auto& states : bank.states)
            states[slot] = 0.0;
    return Joined::moved;
}

/** One filter of one voice for the step: what the rests let it skip, else joinSlot and what that tells the
    rests. Returns true when the filter joined the bank; false when it passes its input through. The filter's
    settings are the frame's (`rule` tells whether every voice's frame gives the same). */
[[gnu::always_inline]] inline bool stepSlot (FilterBank& bank, FilterRests& rests, FilterRests::Step rule, int slot,
                                             VoiceFilter& f, float input, const float* settings, float cutoffHz,
                                             double cutoffCeilingHz, float smoothing) noexcept
{
    const uint32_t bit = 1u << slot;
    // A bypassed filter under a frame that keeps it off would only write its wet amount's 0 again.
    if (rule.off && (rests.passing & bit) != 0)
        return false;
    // A resting filter's glide would take the cutoff's step, and the wet amount's while that moves, and leave
    // the rest of its slot as it is; unless its wet amount has faded under a frame that keeps it off, when it
    // passes its input through from now on.
    if ((rests.resting & bit) != 0 && f.primed && ! (rule.off && f.wet < 1.0e-7f))
    {
        f.glideRestingCutoff (VoiceFilter::cutoffTargetHz (cutoffHz, cutoffCeilingHz), smoothing);
        bank.cutoffHz[slot] = f.cutoff;
        if (f.wetMoving && f.glideRestingWet (rule.wet, smoothing))
            bank.wet[slot] = f.wet;
        bank.input[slot] = input;
        return true;
    }

    const auto joined = joinSlot (bank, slot, f, input, settings[0], (int) settings[1], cutoffHz, settings[3],
                                  settings[4], settings[5], cutoffCeilingHz, smoothing);
    rests.resting &= ~bit;
    rests.passing &= ~bit;
    if (rule.shared)
    {
        if (joined == Joined::resting)
            rests.resting |= bit;
        else if (joined == Joined::passing)
            rests.passing |= bit;
    }
    return joined != Joined::passing;
}

/** Whether a live route moves, voice by voice, one of the settings (on, type, resonance, drive, mix) of the
    filter whose parameters start at `first`. Its cutoff and key tracking reach it through the voice's cutoff. */
bool routesIntoSettings (const int16_t* targets, int count, int first) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        const int offset = targets[n] - first;
        if (offset >= 0 && offset <= 5 && offset != 2)
            return true;
    }
    return false;
}
} // namespace

// The filters of all voices run side by side in the engine's bank: filter 1 first, as the filter 2 after it
// needs its output, then the filter 2 after it and the filter 2 on the dry voice together. Each filter's
// arithmetic is its own, so the grouping changes no result. Filters that pass their input through never join.
// The frame's settings are decided once per step for every voice (FilterRests), so a filter whose settings
// rest only moves its cutoff.
void Engine::renderFilters (const int* active, int count) noexcept
{
    constexpr int n = numVoices;
    constexpr uint32_t group = (1u << n) - 1u;
    auto& bank = filterBank;
    auto& rests = filterRests;
    const double rate4 = plan.rate4;
    const double ceilingHz = VoiceFilter::cutoffCeilingHz (rate4);
    const float coefficient = fastSmoothing * 0.25f;
    float settings1[6], settings2[6];
    for (int p = 0; p < 6; ++p)
    {
        settings1[p] = sharedFrame[(Param) (288 + p)];
        settings2[p] = sharedFrame[(Param) (295 + p)];
    }
    const auto rule1 = rests.begin (0, settings1, ! routesIntoSettings (frameTargets, frameTargetCount, 288),
                                    coefficient, group);
    const auto rule2 = rests.begin (1, settings2, ! routesIntoSettings (frameTargets, frameTargetCount, 295),
                                    coefficient, group << n | group << (2 * n));

    uint32_t joined = 0, filtered = 0;
    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
            continue;
        const int v = active[i];
        filtered |= 1u << v;
        const float* settings = work.frame->at (288);
        if (stepSlot (bank, rests, rule1, v, voices[v].filters[0], work.x, settings, work.cutoff1, ceilingHz,
                      coefficient))
            joined |= 1u << v;
        else
            work.y1 = work.x;
    }
    if (joined != 0)
    {
        detail::runFilterLanes (bank, 0, n, joined, rate4);
        for (int i = 0; i < count; ++i)
            if (const int v = active[i]; (joined >> v) & 1u)
                voiceWork[i].y1 = (float) bank.output[v];
    }

    // While the frame keeps filter 2 off and both of every voice's filter 2s are bypassed, each hands its
    // input on, as stepSlot would have them do one by one.
    if (rule2.off && ((rests.passing >> n) & (rests.passing >> (2 * n)) & filtered) == filtered)
    {
        for (int i = 0; i < count; ++i)
            if (auto& work = voiceWork[i]; work.filtered)
            {
                work.y2s = work.y1;
                work.y2p = work.x;
            }
        return;
    }

    joined = 0;
    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
            continue;
        // Both filter 2s share their settings; only their inputs and wet amounts differ.
        const int v = active[i];
        const float* settings = work.frame->at (295);
        auto& filters = voices[v].filters;
        if (stepSlot (bank, rests, rule2, n + v, filters[1], work.y1, settings, work.cutoff2, ceilingHz,
                      coefficient))
            joined |= 1u << (n + v);
        else
            work.y2s = work.y1;
        if (stepSlot (bank, rests, rule2, 2 * n + v, filters[2], work.x, settings, work.cutoff2, ceilingHz,
                      coefficient))
            joined |= 1u << (2 * n + v);
        else
            work.y2p = work.x;
    }
    if (joined != 0)
    {
        detail::runFilterLanes (bank, n, 2 * n, joined, rate4);
        for (int i = 0; i < count; ++i)
        {
            const int v = active[i];
            if ((joined >> (n + v)) & 1u)
                voiceWork[i].y2s = (float) bank.output[n + v];
            if ((joined >> (2 * n + v)) & 1u)
                voiceWork[i].y2p = (float) bank.output[2 * n + v];
        }
    }
}
} // namespace tesk
