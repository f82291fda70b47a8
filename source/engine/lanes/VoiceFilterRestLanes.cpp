/*
 * Gives stepRestingLanes one body built twice, for AVX2 and a generic processor. It copies the
 * three eight-float arrays into lanes, steps them with the inlined stepRestingCutoffs, which also
 * writes the bank, and copies the cutoffs back.
 */
#include "engine/lanes/VoiceFilterRestLanes.h"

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
    // memcpy assumes no vector alignment of the caller's float arrays.
    RestingFloats target, in, now;
    std::memcpy (&target, cutoffHz, sizeof (RestingFloats));
    std::memcpy (&in, input, sizeof (RestingFloats));
    std::memcpy (&now, cutoff, sizeof (RestingFloats));
    now = stepRestingCutoffs (bank, first, lanes, target, in, now, cutoffCeilingHz, smoothing);
    // Lanes outside `lanes` come back unchanged, so writing all eight keeps them.
    std::memcpy (cutoff, &now, sizeof (RestingFloats));
}
} // namespace tesk::detail
