#pragma once

// The asymmetry knee and the hard-sync wrap of an oscillator's phase, eight voices side by side. Every lane
// runs exactly the operations oscillate() runs on one phase, so the results are the same to the bit and may
// feed any phase: what changes is that no lane waits on a division or a mispredicted branch of another.
//
// Threads: pure functions on caller-owned arrays; safe on any thread, never allocate, lock or wait.

#include "engine/lanes/DoubleLanes.h"

#include <cmath>
#include <immintrin.h>

namespace tesk::detail
{
inline constexpr int warpLanes = 8;
static_assert (warpLanes == 2 * doubleLanes);

/** For each of `warpLanes` lanes: q bent at the knee 0.5 + 0.49 asymmetry unless the asymmetry is 0, then
    multiplied by the sync ratio and wrapped into [0, 1) unless the ratio is 1. */
void kneeAndSyncLanes (double* q, const float* asymmetry, const float* sync) noexcept;

// The vectors never cross a call boundary by value: no call depends on their ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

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

/** AVX's rounding instruction toward minus infinity: floor is exact, so it gives the library's bits. */
struct WideFloor
{
    __attribute__ ((target ("avx2"))) DoubleLanes operator() (DoubleLanes x) const noexcept
    {
        return (DoubleLanes) _mm256_floor_pd ((__m256d) x);
    }
};

/** kneeAndSyncLanes' warp in the caller's own code, with `floorOf` giving std::floor of each lane: for a
    caller that runs it among other lane work (the floor it names must suit the caller's target). */
template <typename Floor>
[[gnu::always_inline]] inline void warpInLanes (double* q, const float* asymmetry, const float* sync, Floor floorOf) noexcept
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

/** What warpInLanes works out from each lane's asymmetry and sync ratio before it touches the point, worked
    out once for lanes whose settings stand from one warp to the next. */
struct WarpKnees
{
    alignas (32) double asymmetry[warpLanes];
    alignas (32) double knee[warpLanes];     // 0.5 + 0.49 asymmetry
    alignas (32) double kneeRest[warpLanes]; // 1 - knee
    alignas (32) double sync[warpLanes];

    void take (const float* asymmetries, const float* syncs) noexcept
    {
        for (int i = 0; i < warpLanes; ++i)
        {
            asymmetry[i] = (double) asymmetries[i];
            knee[i] = 0.5 + 0.49 * asymmetry[i];
            kneeRest[i] = 1.0 - knee[i];
            sync[i] = (double) syncs[i];
        }
    }
};

/** warpInLanes with the knees and ratios `knees` took: the same operations on every point. */
template <typename Floor>
[[gnu::always_inline]] inline void warpWithKnees (double* q, const WarpKnees& knees, Floor floorOf) noexcept
{
    for (int h = 0; h < warpLanes; h += doubleLanes)
    {
        DoubleLanes x = loadLanes (q + h);
        const DoubleLanes a = loadLanes (knees.asymmetry + h), s = loadLanes (knees.sync + h);
        const DoubleLanes knee = loadLanes (knees.knee + h);
        const MaskLanes below = x < knee;
        const DoubleLanes dividend = below ? 0.5 * x : 0.5 * (x - knee);
        const DoubleLanes divisor = below ? knee : loadLanes (knees.kneeRest + h);
        const DoubleLanes quotient = dividend / divisor;
        const DoubleLanes bent = below ? quotient : 0.5 + quotient;
        x = a != 0.0 ? bent : x;

        const DoubleLanes scaled = x * s;
        x = s != 1.0 ? scaled - floorOf (scaled) : x;
        storeLanes (q + h, x);
    }
}

#pragma GCC diagnostic pop
} // namespace tesk::detail
