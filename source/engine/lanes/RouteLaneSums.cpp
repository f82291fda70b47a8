/*
 * Works out each route lane's modulated target value. routeLaneSums forwards to sumsChosen, whose
 * version is picked once at load: the AVX2 inline pass from the header or routeLaneSumsOneByOne.
 * Both passes take each lane's source value and multiply it by depth, range and gain. Where any
 * lane asks, they snap the amounts through quantiseRouteLanes. They then add the target's base and
 * hold the sum between the lane's minimum and maximum. Last, they copy the results a non-null
 * frame row names.
 */
#include "engine/lanes/RouteLaneSums.h"

namespace tesk
{
namespace
{
// The wide pass covers the lanes as exactly two eight-lane vectors, so it needs sixteen lanes.
static_assert (RouteLanes::width == 16);

// Two versions, chosen once when the program loads.
__attribute__ ((target ("default"))) void sumsChosen (const RouteLanes& lanes, const RouteSourceTable& sources,
                                                     const float* bases, bool minorScale, float* result, RouteFrameRow frame) noexcept
{
    routeLaneSumsOneByOne (lanes, sources, bases, minorScale, result, frame);
}

__attribute__ ((target ("avx2"))) void sumsChosen (const RouteLanes& lanes, const RouteSourceTable& sources,
                                                  const float* bases, bool minorScale, float* result, RouteFrameRow frame) noexcept
{
    routeLaneSumsWide (lanes, sources, bases, minorScale, result, frame);
}
} // namespace

void quantiseRouteLanes (const RouteLanes& lanes, bool minorScale, float* amount) noexcept
{
    // Only the first `count` lanes are checked; lanes past it keep their unsnapped amounts.
    for (int i = 0; i < lanes.count; ++i)
        if (lanes.quantise[i])
            amount[i] = quantiseRouteAmount (amount[i], minorScale);
}

void routeLaneSums (const RouteLanes& lanes, const RouteSourceTable& sources, const float* bases, bool minorScale,
                    float* result, RouteFrameRow frame) noexcept
{
    sumsChosen (lanes, sources, bases, minorScale, result, frame);
}

void routeLaneSumsOneByOne (const RouteLanes& lanes, const RouteSourceTable& sources, const float* bases,
                            bool minorScale, float* result, RouteFrameRow frame) noexcept
{
    constexpr int width = RouteLanes::width;
    float amount[width];
    for (int i = 0; i < width; ++i)
        amount[i] = sources.values[lanes.source[i]];
    for (int i = 0; i < width; ++i)
        amount[i] = amount[i] * lanes.depth[i] * lanes.range[i] * lanes.gain[i];
    if (lanes.anyQuantised)
        quantiseRouteLanes (lanes, minorScale, amount);
    for (int i = 0; i < width; ++i)
    {
        const float sum = bases[i] + amount[i];
        // With the sum on the left, a NaN sum fails the test and passes through. This matches
        // _mm256_max_ps with the minimum as its first operand.
        const float raised = sum < lanes.minimum[i] ? lanes.minimum[i] : sum;
        // The maximum sits on the left, as in _mm256_min_ps, so a NaN raised value passes through
        // here too.
        result[i] = lanes.maximum[i] < raised ? lanes.maximum[i] : raised;
    }
    // Each of the row's entries takes the result of the lane frame.lanes names.
    if (frame.row != nullptr)
        for (int n = 0; n < RouteFrameRow::entries; ++n)
            frame.row[n] = result[frame.lanes[n]];
}
} // namespace tesk
