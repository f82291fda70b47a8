#include "engine/PhaseWarpLanes.h"

#include "engine/DoubleLanes.h"

#include <cmath>

// The vectors never cross a call boundary by value: no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
static_assert (warpLanes == 2 * doubleLanes);

__attribute__ ((target_clones ("avx2", "default"))) void kneeAndSyncLanes (double* q, const float* asymmetry,
                                                                          const float* sync) noexcept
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

        const DoubleLanes knee = 0.5 + 0.49 * a;
        const DoubleLanes bent = x < knee ? 0.5 * x / knee : 0.5 + 0.5 * (x - knee) / (1.0 - knee);
        x = a != 0.0 ? bent : x; // a float is 0 exactly when its double is

        const DoubleLanes scaled = x * s;
        DoubleLanes whole;
        for (int i = 0; i < doubleLanes; ++i)
            whole[i] = std::floor (scaled[i]);
        x = s != 1.0 ? scaled - whole : x;
        storeLanes (q + h, x);
    }
}
} // namespace tesk::detail
