#include "engine/Engine.h"
#include "engine/VoiceFilterBatch.h"
#include "engine/VoiceFilterRestLanes.h"

#include <bit>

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

/** Which of the filter parameters 288-302 live routes move, voice by voice: bit p - 288 for parameter p. */
uint32_t routedFilterParams (const int16_t* targets, int count) noexcept
{
    uint32_t routed = 0;
    for (int n = 0; n < count; ++n)
    {
        const auto offset = (uint32_t) (targets[n] - 288);
        routed |= offset < 15u ? 1u << offset : 0u;
    }
    return routed;
}

/** Whether `routed` (see routedFilterParams) holds one of the settings (on, type, resonance, drive, mix) of
    the filter whose parameters start `first` - 288 bits in. Its cutoff and key tracking reach it through the
    voice's cutoff. */
constexpr bool routesIntoSettings (uint32_t routed, int first) noexcept
{
    return ((routed >> (first - 288)) & 0b111011u) != 0;
}

/** One filter of each voice, indexed by voice: its input and the cutoff its voice gives it this step. */
struct FilterFeed
{
    static constexpr int n = Engine::numVoices;
    alignas (32) float input[n];
    alignas (32) float cutoffHz[n];
};

/** stepSlot for filter `which` of every voice in `filtered` (slots which x n + voice) at once, when each of
    them would take its resting step: it rests and is primed, under a frame that does not keep it off. The
    cutoffs move side by side, wet amounts that still fade one by one. Returns false, having changed nothing,
    when any of them would not. */
[[gnu::always_inline]] inline bool stepResting (FilterBank& bank, const FilterRests& rests, FilterRests::Step rule,
                                                Voice* voices, int which, uint32_t filtered, const FilterFeed& feed,
                                                double cutoffCeilingHz, float smoothing) noexcept
{
    constexpr int n = Engine::numVoices;
    static_assert (detail::restingLanes == n);
    const int first = which * n;
    if (rule.off || ((rests.resting >> first) & filtered) != filtered)
        return false;
    alignas (32) float cutoff[n];
    uint32_t unprimed = 0, fading = 0;
    for (int v = 0; v < n; ++v)
    {
        const auto& f = voices[v].filters[which];
        cutoff[v] = f.cutoff;
        unprimed |= (uint32_t) ! f.primed << v;
        fading |= (uint32_t) f.wetMoving << v;
    }
    if ((unprimed & filtered) != 0)
        return false;

    detail::stepRestingLanes (bank, first, filtered, feed.cutoffHz, feed.input, cutoff, cutoffCeilingHz, smoothing);
    // Lanes outside `filtered` give back the cutoff they were given.
    for (int v = 0; v < n; ++v)
        voices[v].filters[which].cutoff = cutoff[v];
    for (uint32_t bits = fading & filtered; bits != 0; bits &= bits - 1)
    {
        const int v = std::countr_zero (bits);
        auto& f = voices[v].filters[which];
        if (f.glideRestingWet (rule.wet, smoothing))
            bank.wet[first + v] = f.wet;
    }
    return true;
}
} // namespace

// The filters of all voices run side by side in the engine's bank: filter 1 first, as the filter 2 after it
// needs its output, then the filter 2 after it and the filter 2 on the dry voice together. Each filter's
// arithmetic is its own, so the grouping changes no result. Filters that pass their input through never join.
// The frame's settings are decided once per step for every voice (FilterRests), so a filter whose settings
// rest only moves its cutoff; while one filter of every voice rests, they move theirs side by side.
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
    const uint32_t routed = routedFilterParams (frameTargets, frameTargetCount);
    const auto rule1 = rests.begin (0, settings1, ! routesIntoSettings (routed, 288), coefficient, group);
    const auto rule2 = rests.begin (1, settings2, ! routesIntoSettings (routed, 295), coefficient,
                                    group << n | group << (2 * n));

    // Each voice's input and cutoffs, by voice, for filters that rest alike.
    FilterFeed feed1 {}, feed2 {};
    uint32_t filtered = 0;
    for (int i = 0; i < count; ++i)
        if (const auto& work = voiceWork[i]; work.filtered)
        {
            const int v = active[i];
            filtered |= 1u << v;
            feed1.input[v] = work.x;
            feed1.cutoffHz[v] = work.cutoff1;
            feed2.input[v] = work.x;
            feed2.cutoffHz[v] = work.cutoff2;
        }

    uint32_t joined = filtered;
    if (! stepResting (bank, rests, rule1, voices, 0, filtered, feed1, ceilingHz, coefficient))
    {
        joined = 0;
        for (int i = 0; i < count; ++i)
        {
            auto& work = voiceWork[i];
            if (! work.filtered)
                continue;
            const int v = active[i];
            const float* settings = work.frame->at (288);
            if (stepSlot (bank, rests, rule1, v, voices[v].filters[0], work.x, settings, work.cutoff1, ceilingHz,
                          coefficient))
                joined |= 1u << v;
            else
                work.y1 = work.x;
        }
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

    // Both filter 2s share their settings; only their inputs and wet amounts differ. The one after filter 1
    // takes its output; the one on the dry voice already has its input in feed2.
    FilterFeed after = feed2;
    for (int i = 0; i < count; ++i)
        after.input[active[i]] = voiceWork[i].y1;
    const bool afterRests = stepResting (bank, rests, rule2, voices, 1, filtered, after, ceilingHz, coefficient);
    const bool dryRests = stepResting (bank, rests, rule2, voices, 2, filtered, feed2, ceilingHz, coefficient);
    joined = (afterRests ? filtered << n : 0u) | (dryRests ? filtered << (2 * n) : 0u);
    for (int i = 0; i < count && ! (afterRests && dryRests); ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
            continue;
        const int v = active[i];
        const float* settings = work.frame->at (295);
        auto& filters = voices[v].filters;
        if (! afterRests)
        {
            if (stepSlot (bank, rests, rule2, n + v, filters[1], work.y1, settings, work.cutoff2, ceilingHz,
                          coefficient))
                joined |= 1u << (n + v);
            else
                work.y2s = work.y1;
        }
        if (! dryRests)
        {
            if (stepSlot (bank, rests, rule2, 2 * n + v, filters[2], work.x, settings, work.cutoff2, ceilingHz,
                          coefficient))
                joined |= 1u << (2 * n + v);
            else
                work.y2p = work.x;
        }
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
