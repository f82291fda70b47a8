#include "engine/lanes/PhaseWarpLanes.h"

// The vectors never cross a call boundary by value: no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
namespace
{
// Two versions, chosen once when the program loads. Named floors rather than lambdas: a lambda in a
// function with two versions takes one symbol name in both when an unoptimised build leaves it out of line.
__attribute__ ((target ("default"))) void warpChosen (double* q, const float* asymmetry, const float* sync) noexcept
{
    warpInLanes (q, asymmetry, sync, LibraryFloor {});
}

__attribute__ ((target ("avx2"))) void warpChosen (double* q, const float* asymmetry, const float* sync) noexcept
{
    warpInLanes (q, asymmetry, sync, WideFloor {});
}
} // namespace

void kneeAndSyncLanes (double* q, const float* asymmetry, const float* sync) noexcept
{
    warpChosen (q, asymmetry, sync);
}
} // namespace tesk::detail
