#include "engine/lanes/VoiceFilterBatch.h"
#include "engine/lanes/VoiceFilterRestLanes.h"
#include "engine/voice/Engine.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <utility>

// Lanes pass by value only between always-inlined functions here: no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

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

/** Writes the flags, cutoff and wet amount of the filter in `slot` into the rests' copies of them. */
[[gnu::always_inline]] inline void noteFilter (FilterRests& rests, int slot, const VoiceFilter& f) noexcept
{
    const uint32_t bit = 1u << slot;
    rests.primed = f.primed ? rests.primed | bit : rests.primed & ~bit;
    rests.fading = f.wetMoving ? rests.fading | bit : rests.fading & ~bit;
    rests.cutoff[slot] = f.cutoff;
    rests.wet[slot] = f.wet;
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
        noteFilter (rests, slot, f);
        return true;
    }

    const auto joined = joinSlot (bank, slot, f, input, settings[0], (int) settings[1], cutoffHz, settings[3],
                                  settings[4], settings[5], cutoffCeilingHz, smoothing);
    noteFilter (rests, slot, f);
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

/** Takes every filter's flags and cutoff from the voices' records into the rests. */
void takeFilters (FilterRests& rests, const Voice* voices) noexcept
{
    constexpr int n = Engine::numVoices;
    for (int which = 0; which < 3; ++which)
        for (int v = 0; v < n; ++v)
            noteFilter (rests, which * n + v, voices[v].filters[which]);
}

/** Whether the rests' copies of the filters' flags and cutoffs are what the voices' records hold. */
[[maybe_unused]] bool filtersTaken (const FilterRests& rests, const Voice* voices) noexcept
{
    constexpr int n = Engine::numVoices;
    for (int slot = 0; slot < FilterRests::slotCount; ++slot)
    {
        const auto& f = voices[slot % n].filters[slot / n];
        if (((rests.primed >> slot) & 1u) != (uint32_t) f.primed || ((rests.fading >> slot) & 1u) != (uint32_t) f.wetMoving
            || std::bit_cast<uint32_t> (rests.cutoff[slot]) != std::bit_cast<uint32_t> (f.cutoff)
            || std::bit_cast<uint32_t> (rests.wet[slot]) != std::bit_cast<uint32_t> (f.wet))
            return false;
    }
    return true;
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

// The rules' key is compared in place, as a few vector compares: building a copy to compare whole would cost
// more than the rules it spares.
using KeyWords = uint32_t __attribute__ ((vector_size (8 * sizeof (uint32_t))));

/** Whether the frame's filter values from `frame` (filter 1's first setting, 288), the smoothing and the route
    targets are the key's, in every value begin() reads: each filter's on, type, resonance, drive and mix. */
[[gnu::always_inline]] inline bool keyStands (const FilterRests::RuleKey& key, const float* frame, float smoothing,
                                              const int16_t* targets, int targetCount) noexcept
{
    constexpr int second = 295 - 288;
    KeyWords first, later, keptFirst, keptLater;
    std::memcpy (&first, frame, sizeof (first));
    std::memcpy (&later, frame + second, sizeof (later));
    std::memcpy (&keptFirst, key.frame[0], sizeof (keptFirst));
    std::memcpy (&keptLater, key.frame[1], sizeof (keptLater));
    const KeyWords read { ~0u, ~0u, 0u, ~0u, ~0u, ~0u, 0u, 0u }; // not the cutoffs nor what follows the mix
    const KeyWords differ = ((first ^ keptFirst) | (later ^ keptLater)) & read;
    uint64_t words[4], now[3], kept[3];
    std::memcpy (words, &differ, sizeof (words));
    std::memcpy (now, targets, sizeof (now));
    std::memcpy (kept, key.targets, sizeof (kept));
    static_assert (sizeof (now) == sizeof (key.targets));
    const uint64_t moved = (words[0] | words[1] | words[2] | words[3]) | (now[0] ^ kept[0]) | (now[1] ^ kept[1])
                           | (now[2] ^ kept[2]);
    return moved == 0 && std::bit_cast<uint32_t> (smoothing) == std::bit_cast<uint32_t> (key.smoothing)
           && targetCount == key.targetCount;
}

/** The step's rules for filter 1 and the filter 2s (FilterRests::begin), taken as the last step left them
    while the frame's filter settings, routes and smoothing stand, as they do through a host sample. `frame`
    holds the frame's values of parameters 288-302. */
[[gnu::always_inline]] inline std::pair<FilterRests::Step, FilterRests::Step>
decideRules (FilterRests& rests, const float* frame, float smoothing, const int16_t* targets, int targetCount) noexcept
{
    constexpr int n = Engine::numVoices;
    constexpr uint32_t group = (1u << n) - 1u;
    constexpr int second = 295 - 288;
    auto& key = rests.ruleKey;
    if (keyStands (key, frame, smoothing, targets, targetCount))
        return { rests.rules[0], rests.rules[1] };

    const uint32_t routed = routedFilterParams (targets, targetCount);
    rests.rules[0] = rests.begin (0, frame, ! routesIntoSettings (routed, 288), smoothing, group);
    rests.rules[1] = rests.begin (1, frame + second, ! routesIntoSettings (routed, 295), smoothing,
                                  group << n | group << (2 * n));
    std::memcpy (key.frame[0], frame, sizeof (key.frame[0]));
    std::memcpy (key.frame[1], frame + second, sizeof (key.frame[1]));
    key.smoothing = smoothing;
    key.targetCount = targetCount;
    std::memcpy (key.targets, targets, sizeof (key.targets));
    return { rests.rules[0], rests.rules[1] };
}

using detail::RestingFloats;

/** Each voice's values for its filters this step, a lane per voice (a voice without filters leaves its lanes
    unspecified): the voice before its filters, filter 1's output and the cutoffs its voice gives each filter.
    Kept in registers: the resting step and the bank take them as lanes, with no store of a lane read back
    as a wider load. */
struct FilterFeed
{
    RestingFloats input, afterFirst, cutoff1Hz, cutoff2Hz;
};

/** A bit per lane, set where the lane of `mask` is set. */
[[gnu::always_inline]] inline uint32_t laneBits (detail::RestingBits mask) noexcept
{
    const detail::RestingBits each { 1, 2, 4, 8, 16, 32, 64, 128 };
    const detail::RestingBits picked = mask & each;
    const detail::RestingBits halves = picked | __builtin_shufflevector (picked, picked, 4, 5, 6, 7, 0, 1, 2, 3);
    const detail::RestingBits quarters = halves | __builtin_shufflevector (halves, halves, 2, 3, 0, 1, 2, 3, 0, 1);
    return (uint32_t) (quarters[0] | quarters[1]);
}

/** The wet amount's step (VoiceFilter::glideRestingWet) of filter `which` of every voice in `fading` (a bit
    per voice), side by side from the rests' copies of the wet amounts. A wet amount the step moves no more
    stops fading, as it would alone. */
[[gnu::always_inline]] inline void glideRestingWets (FilterBank& bank, FilterRests& rests, Voice* voices, int which,
                                                     uint32_t fading, float wetTarget, float smoothing) noexcept
{
    constexpr int n = Engine::numVoices;
    const int first = which * n;
    RestingFloats wet;
    std::memcpy (&wet, rests.wet + first, sizeof (wet));
    const RestingFloats next = wet + (wetTarget - wet) * smoothing;
    const uint32_t moved = laneBits ((detail::RestingBits) next != (detail::RestingBits) wet) & fading;
    for (uint32_t bits = fading & ~moved; bits != 0; bits &= bits - 1)
        voices[std::countr_zero (bits)].filters[which].wetMoving = false;
    rests.fading &= ~((fading & ~moved) << first);
    if (moved == 0)
        return;

    const RestingFloats kept = detail::chosenLanes (moved) ? next : wet;
    std::memcpy (rests.wet + first, &kept, sizeof (kept));
    for (uint32_t bits = moved; bits != 0; bits &= bits - 1)
    {
        auto& f = voices[std::countr_zero (bits)].filters[which];
        f.wet = kept[std::countr_zero (bits)];
        f.lane.wet = f.wet;
    }
    detail::storeChosenSlots (bank.wet + first, moved, kept);
}

/** stepSlot for filter `which` of every voice in `filtered` (slots which x n + voice) at once, when each of
    them would take its resting step: it rests and is primed, under a frame that does not keep it off. The
    cutoffs move side by side, and so do the wet amounts that still fade. Returns false, having changed nothing,
    when any of them would not. */
[[gnu::always_inline]] inline bool stepResting (FilterBank& bank, FilterRests& rests, FilterRests::Step rule,
                                                Voice* voices, int which, uint32_t filtered, RestingFloats input,
                                                RestingFloats cutoffHz, double cutoffCeilingHz, float smoothing) noexcept
{
    constexpr int n = Engine::numVoices;
    static_assert (detail::restingLanes == n);
    const int first = which * n;
    if (rule.off || ((rests.resting & rests.primed) >> first & filtered) != filtered)
        return false;

    float* const cutoff = rests.cutoff + first;
    RestingFloats now;
    std::memcpy (&now, cutoff, sizeof (now));
    now = detail::stepRestingCutoffs (bank, first, filtered, cutoffHz, input, now, cutoffCeilingHz, smoothing);
    std::memcpy (cutoff, &now, sizeof (now));
    // Lanes outside `filtered` give back the cutoff they were given.
    for (int v = 0; v < n; ++v)
        voices[v].filters[which].cutoff = now[v];
    if (const uint32_t fading = (rests.fading >> first) & filtered; fading != 0)
        glideRestingWets (bank, rests, voices, which, fading, rule.wet, smoothing);
    return true;
}

/** The first three floats of each of the first eight voices' work from its `first` (the voice before its
    filters and their two cutoffs, which lie side by side there), a lane per voice: each voice's four floats
    from there are loaded as a row, and the rows turned into columns. */
template <typename Work>
[[gnu::always_inline]] inline void takeWorkColumns (const Work* w, const float Work::*first, RestingFloats& x,
                                                    RestingFloats& second, RestingFloats& third) noexcept
{
    using Row = float __attribute__ ((vector_size (4 * sizeof (float))));
    Row rows[Engine::numVoices];
    for (int v = 0; v < Engine::numVoices; ++v)
        std::memcpy (&rows[v], &(w[v].*first), sizeof (Row));
    // Voices v and v + 4 share a register, one in each half, so every step below works within the halves.
    const RestingFloats r04 = __builtin_shufflevector (rows[0], rows[4], 0, 1, 2, 3, 4, 5, 6, 7);
    const RestingFloats r15 = __builtin_shufflevector (rows[1], rows[5], 0, 1, 2, 3, 4, 5, 6, 7);
    const RestingFloats r26 = __builtin_shufflevector (rows[2], rows[6], 0, 1, 2, 3, 4, 5, 6, 7);
    const RestingFloats r37 = __builtin_shufflevector (rows[3], rows[7], 0, 1, 2, 3, 4, 5, 6, 7);
    const RestingFloats low01 = __builtin_shufflevector (r04, r15, 0, 8, 1, 9, 4, 12, 5, 13);
    const RestingFloats high01 = __builtin_shufflevector (r04, r15, 2, 10, 3, 11, 6, 14, 7, 15);
    const RestingFloats low23 = __builtin_shufflevector (r26, r37, 0, 8, 1, 9, 4, 12, 5, 13);
    const RestingFloats high23 = __builtin_shufflevector (r26, r37, 2, 10, 3, 11, 6, 14, 7, 15);
    x = __builtin_shufflevector (low01, low23, 0, 1, 8, 9, 4, 5, 12, 13);
    second = __builtin_shufflevector (low01, low23, 2, 3, 10, 11, 6, 7, 14, 15);
    third = __builtin_shufflevector (high01, high23, 0, 1, 8, 9, 4, 5, 12, 13);
}

/** Whether the first eight of `active` are the voices 0 to 7 in order. */
[[gnu::always_inline]] inline bool slotsInOrder (const int* active) noexcept
{
    using Ints = int32_t __attribute__ ((vector_size (Engine::numVoices * sizeof (int32_t))));
    using Words = uint64_t __attribute__ ((vector_size (Engine::numVoices * sizeof (int32_t))));
    Ints now;
    std::memcpy (&now, active, sizeof (now));
    const Words differ = (Words) (now ^ Ints { 0, 1, 2, 3, 4, 5, 6, 7 });
    return (differ[0] | differ[1] | differ[2] | differ[3]) == 0;
}

/** The outputs of the eight slots from `first` as floats, a lane per voice. */
[[gnu::always_inline]] inline RestingFloats slotOutputs (const FilterBank& bank, int first) noexcept
{
    using Half = float __attribute__ ((vector_size (detail::doubleLanes * sizeof (float))));
    const Half low = __builtin_convertvector (detail::loadLanes (bank.output + first), Half);
    const Half high = __builtin_convertvector (detail::loadLanes (bank.output + first + detail::doubleLanes), Half);
    return __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}
} // namespace

// The filters of all voices run side by side in the engine's bank: filter 1 first, as the filter 2 after it
// needs its output, then the filter 2 after it and the filter 2 on the dry voice together. Each filter's
// arithmetic is its own, so the grouping changes no result. Filters that pass their input through never join.
// The frame's settings are decided once per step for every voice (FilterRests), so a filter whose settings
// rest only moves its cutoff; while one filter of every voice rests, they move theirs side by side.
__attribute__ ((target_clones ("avx2", "default"))) void Engine::renderFilters (const int* active, int count) noexcept
{
    constexpr int n = numVoices;
    constexpr uint32_t group = (1u << n) - 1u;
    static_assert (FilterRests::slotCount == FilterBank::slots);
    static_assert (sizeof (frameTargets) == sizeof (FilterRests::RuleKey::targets));
    auto& bank = filterBank;
    auto& rests = filterRests;
    const double rate4 = plan.rate4;
    const double ceilingHz = VoiceFilter::cutoffCeilingHz (rate4);
    const float coefficient = fastSmoothing * 0.25f;
    static_assert (VoiceFrame::slot (302) - VoiceFrame::slot (288) == 14
                       && VoiceFrame::slot (302) + 1 == sizeof (VoiceFrame::values) / sizeof (float),
                   "the rules' key reads the frame's fifteen filter values, the last of the frame");
    const auto [rule1, rule2] = decideRules (rests, sharedFrame.at (288), coefficient, frameTargets, frameTargetCount);
    if (rests.events != pitchEvents)
    {
        takeFilters (rests, voices);
        rests.events = pitchEvents;
    }
    assert (filtersTaken (rests, voices));

    // Most steps carry all eight voices in slot order: the loops over them then run over fixed slots.
    const bool inOrder = count == n && slotsInOrder (active);
    auto eachVoice = [inOrder, active, count] (auto&& body)
    {
        if (inOrder)
            for (int i = 0; i < n; ++i)
                body (i, i);
        else
            for (int i = 0; i < count; ++i)
                body (i, active[i]);
    };

    FilterFeed feed {};
    uint32_t filtered = 0;
    if (inOrder)
    {
        // Every lane straight from its voice: the lanes of voices without filters go unused.
        static_assert (offsetof (VoiceWork, cutoff1) == offsetof (VoiceWork, x) + sizeof (float)
                           && offsetof (VoiceWork, cutoff2) == offsetof (VoiceWork, x) + 2 * sizeof (float)
                           && offsetof (VoiceWork, y1) == offsetof (VoiceWork, x) + 3 * sizeof (float),
                       "each voice's input and cutoffs load as one row, with the float after them");
        takeWorkColumns (voiceWork, &VoiceWork::x, feed.input, feed.cutoff1Hz, feed.cutoff2Hz);
        for (int i = 0; i < n; ++i)
            filtered |= (uint32_t) voiceWork[i].filtered << i;
    }
    else
    {
        alignas (32) float input[n] {}, cutoff1Hz[n] {}, cutoff2Hz[n] {};
        for (int i = 0; i < count; ++i)
            if (const auto& work = voiceWork[i]; work.filtered)
            {
                const int v = active[i];
                filtered |= 1u << v;
                input[v] = work.x;
                cutoff1Hz[v] = work.cutoff1;
                cutoff2Hz[v] = work.cutoff2;
            }
        std::memcpy (&feed.input, input, sizeof (input));
        std::memcpy (&feed.cutoff1Hz, cutoff1Hz, sizeof (cutoff1Hz));
        std::memcpy (&feed.cutoff2Hz, cutoff2Hz, sizeof (cutoff2Hz));
    }

    uint32_t joined = filtered;
    if (! stepResting (bank, rests, rule1, voices, 0, filtered, feed.input, feed.cutoff1Hz, ceilingHz, coefficient))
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
        detail::runFilterLanes (bank, 0, n, joined, rate4);

    // While the frame keeps filter 2 off and both of every voice's filter 2s are bypassed, each hands its
    // input on, as stepSlot would have them do one by one.
    const bool secondPasses = rule2.off && ((rests.passing >> n) & (rests.passing >> (2 * n)) & filtered) == filtered;
    if (inOrder && joined == group)
    {
        feed.afterFirst = slotOutputs (bank, 0);
        for (int i = 0; i < n; ++i)
        {
            auto& work = voiceWork[i];
            work.y1 = feed.afterFirst[i];
            if (secondPasses)
            {
                work.y2s = work.y1;
                work.y2p = work.x;
            }
        }
    }
    else
    {
        alignas (32) float afterFirst[n] {};
        eachVoice ([this, &bank, &afterFirst, joined, secondPasses] (int i, int v)
        {
            if (auto& work = voiceWork[i]; work.filtered)
            {
                if ((joined >> v) & 1u)
                    work.y1 = (float) bank.output[v];
                afterFirst[v] = work.y1;
                if (secondPasses)
                {
                    work.y2s = work.y1;
                    work.y2p = work.x;
                }
            }
        });
        std::memcpy (&feed.afterFirst, afterFirst, sizeof (afterFirst));
    }
    if (secondPasses)
        return;

    // Both filter 2s share their settings; only their inputs and wet amounts differ. The one after filter 1
    // takes its output, the one on the dry voice the voice.
    const bool afterRests = stepResting (bank, rests, rule2, voices, 1, filtered, feed.afterFirst, feed.cutoff2Hz,
                                         ceilingHz, coefficient);
    const bool dryRests = stepResting (bank, rests, rule2, voices, 2, filtered, feed.input, feed.cutoff2Hz, ceilingHz,
                                       coefficient);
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
    if (joined == 0)
        return;
    detail::runFilterLanes (bank, n, 2 * n, joined, rate4);
    if (inOrder && joined == (group << n | group << (2 * n)))
    {
        const RestingFloats afterFirst = slotOutputs (bank, n), dry = slotOutputs (bank, 2 * n);
        for (int i = 0; i < n; ++i)
        {
            voiceWork[i].y2s = afterFirst[i];
            voiceWork[i].y2p = dry[i];
        }
        return;
    }
    eachVoice ([this, &bank, joined] (int i, int v)
    {
        if ((joined >> (n + v)) & 1u)
            voiceWork[i].y2s = (float) bank.output[n + v];
        if ((joined >> (2 * n + v)) & 1u)
            voiceWork[i].y2p = (float) bank.output[2 * n + v];
    });
}
} // namespace tesk
