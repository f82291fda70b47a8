#include "engine/VoiceFilterRestLanes.h"

#include <cstring>

// Vectors pass by value only between always-inlined functions here: no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
__attribute__ ((target_clones ("avx2", "default"))) void stepRestingLanes (FilterBank& bank, int first, uint32_t lanes,
                                                                          const float* cutoffHz, const float* input,
                                                                          float* cutoff, double cutoffCeilingHz,
                                                                          float smoothing) noexcept
{
    using Floats = float __attribute__ ((vector_size (restingLanes * sizeof (float))));
    using Bits = int32_t __attribute__ ((vector_size (restingLanes * sizeof (float))));
    using Half = float __attribute__ ((vector_size (doubleLanes * sizeof (float))));
    static_assert (restingLanes == 8 && doubleLanes == 4);

    // (float) std::min ((double) c, ceiling) for a float c is the ceiling rounded to a float when c lies above
    // that, else c itself (a NaN too): no float lies strictly between the ceiling and its rounding.
    const auto ceiling = (float) cutoffCeilingHz;
    Floats target, in, now;
    std::memcpy (&target, cutoffHz, sizeof (Floats));
    std::memcpy (&in, input, sizeof (Floats));
    std::memcpy (&now, cutoff, sizeof (Floats));
    const Bits each { 1, 2, 4, 8, 16, 32, 64, 128 };
    const Bits chosen = ((Bits {} + (int32_t) lanes) & each) != 0;
    target = target < 20.0f ? Floats {} + 20.0f : (target > ceiling ? Floats {} + ceiling : target);
    now = chosen ? now + (target - now) * smoothing : now;
    std::memcpy (cutoff, &now, sizeof (Floats));

    for (int h = 0; h < 2; ++h)
    {
        const Half nowHalf = h == 0 ? __builtin_shufflevector (now, now, 0, 1, 2, 3)
                                    : __builtin_shufflevector (now, now, 4, 5, 6, 7);
        const Half inHalf = h == 0 ? __builtin_shufflevector (in, in, 0, 1, 2, 3)
                                   : __builtin_shufflevector (in, in, 4, 5, 6, 7);
        const uint64_t bits = lanes >> (4 * h);
        const auto pick = (BitLanes { bits, bits, bits, bits } & BitLanes { 1u, 2u, 4u, 8u }) != 0u;
        double* const cutoffSlots = bank.cutoffHz + first + 4 * h;
        double* const inputSlots = bank.input + first + 4 * h;
        storeLanes (cutoffSlots, pick ? __builtin_convertvector (nowHalf, DoubleLanes) : loadLanes (cutoffSlots));
        storeLanes (inputSlots, pick ? __builtin_convertvector (inHalf, DoubleLanes) : loadLanes (inputSlots));
    }
}
} // namespace tesk::detail
