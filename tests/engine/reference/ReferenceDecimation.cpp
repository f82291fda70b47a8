// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

#include "engine/reference/Decimation.h"

#include <cmath>

namespace tesk::reference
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
} // namespace tesk::reference
