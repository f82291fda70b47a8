#pragma once

// The step of resting filters side by side: while a filter rests (VoiceFilterRests.h), its step moves only the
// smoothed cutoff toward its target and hands the bank its input. The filter pass gathers that for one filter
// of every voice into lanes indexed by voice and steps them all at once here. Each lane runs exactly the
// operations VoiceFilter::cutoffTargetHz and VoiceFilter::glideRestingCutoff run for one filter, in the same
// order, so every cutoff is the one-by-one cutoff to the bit.
//
// Threads: pure functions over their arguments, called by the engine's filter pass on the audio thread; they
// never allocate, lock or wait.

#include <cstdint>
#include <cstring>

#include "engine/lanes/VoiceFilterLanes.h"

namespace tesk::detail
{
inline constexpr int restingLanes = 2 * driveLanes; // one filter of each of eight voices

/** A float of each of the eight voices. */
using RestingFloats = float __attribute__ ((vector_size (restingLanes * sizeof (float))));

/** An int of each of the eight voices: a float's bits, or a lane mask. */
using RestingBits = int32_t __attribute__ ((vector_size (restingLanes * sizeof (float))));

// Lanes pass by value only between always-inlined functions, so no call ever depends on their ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

/** The eight lanes as doubles, the first four in `low`, the others in `high`. Widened whole: GCC takes a
    four-float half two floats at a time. */
[[gnu::always_inline]] inline void widenLanes (RestingFloats values, DoubleLanes& low, DoubleLanes& high) noexcept
{
    using Wide = double __attribute__ ((vector_size (restingLanes * sizeof (double))));
    const Wide wide = __builtin_convertvector (values, Wide);
    low = __builtin_shufflevector (wide, wide, 0, 1, 2, 3);
    high = __builtin_shufflevector (wide, wide, 4, 5, 6, 7);
}

/** All ones in the lanes whose bit (1 << lane) is set in `lanes`. */
[[gnu::always_inline]] inline RestingBits chosenLanes (uint32_t lanes) noexcept
{
    const RestingBits each { 1, 2, 4, 8, 16, 32, 64, 128 };
    return ((RestingBits {} + (int32_t) lanes) & each) != 0;
}

/** Writes the lanes of `values` whose bit is set in `lanes`, as doubles, into the slots from `slots`; the
    other slots keep what they hold. */
[[gnu::always_inline]] inline void storeChosenSlots (double* slots, uint32_t lanes, RestingFloats values) noexcept
{
    static_assert (restingLanes == 2 * doubleLanes);
    DoubleLanes halves[2];
    widenLanes (values, halves[0], halves[1]);
    for (int h = 0; h < 2; ++h)
    {
        const uint64_t bits = lanes >> (4 * h);
        const auto pick = (BitLanes { bits, bits, bits, bits } & BitLanes { 1u, 2u, 4u, 8u }) != 0u;
        storeLanes (slots + 4 * h, pick ? halves[h] : loadLanes (slots + 4 * h));
    }
}

/** stepRestingLanes on lanes held in registers: returns the cutoffs `cutoff` moved in the lanes of `lanes`
    (the others as they were), and writes the slots as stepRestingLanes does. Inlined into callers compiled
    for the same processor as the rest of their lanes. */
[[gnu::always_inline]] inline RestingFloats stepRestingCutoffs (FilterBank& bank, int first, uint32_t lanes,
                                                                 RestingFloats cutoffHz, RestingFloats input,
                                                                 RestingFloats cutoff, double cutoffCeilingHz,
                                                                 float smoothing) noexcept
{
    using Bits = int32_t __attribute__ ((vector_size (restingLanes * sizeof (float))));
    static_assert (restingLanes == 8 && doubleLanes == 4);

    // (float) std::min ((double) c, ceiling) for a float c is the ceiling rounded to a float when c lies above
    // that, else c itself (a NaN too): no float lies strictly between the ceiling and its rounding.
    const auto ceiling = (float) cutoffCeilingHz;
    const Bits each { 1, 2, 4, 8, 16, 32, 64, 128 };
    const Bits chosen = ((Bits {} + (int32_t) lanes) & each) != 0;
    const RestingFloats target = cutoffHz < 20.0f ? RestingFloats {} + 20.0f
                                                  : (cutoffHz > ceiling ? RestingFloats {} + ceiling : cutoffHz);
    const RestingFloats now = chosen ? cutoff + (target - cutoff) * smoothing : cutoff;

    DoubleLanes nowHalves[2], inHalves[2];
    widenLanes (now, nowHalves[0], nowHalves[1]);
    widenLanes (input, inHalves[0], inHalves[1]);
    for (int h = 0; h < 2; ++h)
    {
        double* const cutoffSlots = bank.cutoffHz + first + 4 * h;
        double* const inputSlots = bank.input + first + 4 * h;
        if (lanes == (1u << restingLanes) - 1u) // every lane: nothing of the slots to keep
        {
            storeLanes (cutoffSlots, nowHalves[h]);
            storeLanes (inputSlots, inHalves[h]);
            continue;
        }
        const uint64_t bits = lanes >> (4 * h);
        const auto pick = (BitLanes { bits, bits, bits, bits } & BitLanes { 1u, 2u, 4u, 8u }) != 0u;
        storeLanes (cutoffSlots, pick ? nowHalves[h] : loadLanes (cutoffSlots));
        storeLanes (inputSlots, pick ? inHalves[h] : loadLanes (inputSlots));
    }
    return now;
}
#pragma GCC diagnostic pop

/** For the lanes whose bit (1 << lane) is set in `lanes`: moves the smoothed cutoff in `cutoff` one resting
    step toward its target `cutoffHz` held to 20 Hz ... cutoffCeilingHz, and writes the new cutoff and the
    `input`, as doubles, into the bank's slot `first` + lane. Other lanes' cutoffs and slots keep what they
    hold. Compiled for AVX2 where the processor has it. */
void stepRestingLanes (FilterBank& bank, int first, uint32_t lanes, const float* cutoffHz, const float* input,
                       float* cutoff, double cutoffCeilingHz, float smoothing) noexcept;
} // namespace tesk::detail
