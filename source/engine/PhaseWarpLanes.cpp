#include "engine/PhaseWarpLanes.h"

#include "engine/DoubleLanes.h"

#include <cmath>
#include <immintrin.h>

// The vectors never cross a call boundary by value: no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
static_assert (warpLanes == 2 * doubleLanes);

namespace
{
/** The warp over every lane, with `floorOf` giving std::floor of each lane. */
template <typename Floor>
[[gnu::always_inline]] inline void warp (double* q, const float* asymmetry, const float* sync, Floor floorOf) noexcept
{
    for (int h = 0; h < warpLanes; h += doubleLanes)
    {
        DoubleLanes x = loadLanes (q + h);
        DoubleLanes a, s;
        for (int i = 0; i < doubleLanes; ++i)
        {
            a[i] = (double) asymmetry[h + i];
            s[i] = (double) sync[h + i];
        }

        // Each lane divides once: the side of the knee it lies on picks the dividend and divisor first.
        const DoubleLanes knee = 0.5 + 0.49 * a;
        const MaskLanes below = x < knee;
        const DoubleLanes dividend = below ? 0.5 * x : 0.5 * (x - knee);
        const DoubleLanes divisor = below ? knee : 1.0 - knee;
        const DoubleLanes quotient = dividend / divisor;
        const DoubleLanes bent = below ? quotient : 0.5 + quotient;
        x = a != 0.0 ? bent : x; // a float is 0 exactly when its double is

        const DoubleLanes scaled = x * s;
        x = s != 1.0 ? scaled - floorOf (scaled) : x;
        storeLanes (q + h, x);
    }
}

/** std::floor lane by lane. */
struct LibraryFloor
{
    [[gnu::always_inline]] DoubleLanes operator() (DoubleLanes x) const noexcept
    {
        DoubleLanes whole;
        for (int i = 0; i < doubleLanes; ++i)
            whole[i] = std::floor (x[i]);
        return whole;
    }
};

/** AVX's rounding instruction toward minus infinity. */
struct WideFloor
{
    __attribute__ ((target ("avx2"))) DoubleLanes operator() (DoubleLanes x) const noexcept
    {
        return (DoubleLanes) _mm256_floor_pd ((__m256d) x);
    }
};

// Two versions, chosen once when the program loads. floor is exact, so AVX's rounding instruction and the
// library's call give the same bits. Named floors rather than lambdas: a lambda in a function with two
// versions takes one symbol name in both when an unoptimised build leaves it out of line.
__attribute__ ((target ("default"))) void warpChosen (double* q, const float* asymmetry, const float* sync) noexcept
{
    warp (q, asymmetry, sync, LibraryFloor {});
}

__attribute__ ((target ("avx2"))) void warpChosen (double* q, const float* asymmetry, const float* sync) noexcept
{
    warp (q, asymmetry, sync, WideFloor {});
}
} // namespace

void kneeAndSyncLanes (double* q, const float* asymmetry, const float* sync) noexcept
{
    warpChosen (q, asymmetry, sync);
}
} // namespace tesk::detail
