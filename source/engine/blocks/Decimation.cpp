#include "engine/blocks/Decimation.h"

#include <cmath>

namespace tesk
{
void designDecimationTaps (float (&taps)[decimationTapCount]) noexcept
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int centre = decimationTapCount / 2;
    constexpr double span = decimationTapCount - 1;

    double sum = 0.0;
    for (int k = 0; k < decimationTapCount; ++k)
    {
        const int n = k - centre;
        const double sinc = n == 0 ? 0.21 : std::sin (0.21 * pi * n) / (pi * n);
        const double window = 0.42 - 0.5 * std::cos (2.0 * pi * k / span) + 0.08 * std::cos (4.0 * pi * k / span);
        const double tap = sinc * window;
        taps[k] = (float) tap;
        sum += tap;
    }

    const float norm = (float) sum;
    for (auto& tap : taps)
        tap /= norm;
}

float decimate (const float (&taps)[decimationTapCount], const float (&history)[decimationTapCount], int write) noexcept
{
    // The ring is read newest first in two straight runs, so no index ever wraps below zero.
    const int newest = (write > 0 && write <= decimationTapCount) ? write : decimationTapCount;
    float y = 0.0f;
    int k = 0;
    for (int i = newest - 1; i >= 0; --i, ++k)
        y += taps[k] * history[i];
    for (int i = decimationTapCount - 1; k < decimationTapCount; --i, ++k)
        y += taps[k] * history[i];
    return y;
}

namespace
{
/** Sum of a[i] x b[i] over eight interleaved partial sums. */
inline float dot (const float* a, const float* b, int n) noexcept
{
    float partial[8] {};
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j)
            partial[j] += a[i + j] * b[i + j];
    for (int j = 0; i < n; ++i, ++j)
        partial[j] += a[i] * b[i];
    return ((partial[0] + partial[4]) + (partial[1] + partial[5])) + ((partial[2] + partial[6]) + (partial[3] + partial[7]));
}
} // namespace

// The eight partial sums fill one AVX2 register where the processor has it; each lane does the same
// operations in the same order either way, so both versions return the same bits.
__attribute__ ((target_clones ("avx2", "default"))) float
    decimateReversed (const float (&reversedTaps)[decimationTapCount], const float (&history)[decimationTapCount],
                      int write) noexcept
{
    // history[0 .. newest - 1] meets the last `newest` taps, history[newest .. 262] the first ones.
    const int newest = (write > 0 && write <= decimationTapCount) ? write : decimationTapCount;
    return dot (history + newest, reversedTaps, decimationTapCount - newest)
           + dot (history, reversedTaps + (decimationTapCount - newest), newest);
}

__attribute__ ((target_clones ("avx2", "default"))) float
    decimateMirrored (const float (&reversedTaps)[decimationTapCount], const float (&ring)[mirroredRingLength],
                      int write) noexcept
{
    return dot (ring + write, reversedTaps, decimationTapCount);
}
} // namespace tesk
