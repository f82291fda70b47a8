#pragma once

// The routes of one voice's step side by side (RouteLanes): each lane's amount, source x depth x range x
// gain, snapped by the quantiser where the route asks, then its target's base plus the amount held to the
// target's range. Every lane runs the operations of the route-by-route pass in its order, so each result is
// that pass's to the bit: no fused multiply-add, no reordered product, and the clamp's comparisons as
// std::clamp makes them (a NaN sum passes through, a zero keeps its sign).
//
// Threads: pure functions over their arguments, called by the engine on the audio thread; they never
// allocate, lock or wait.

#include <immintrin.h>

#include <cstdint>

#include "engine/voice/ModulationSources.h"

namespace tesk
{
/** Every route source's value by source number, 0-14, and a 0 after them so that two vectors hold it. */
struct RouteSourceTable
{
    alignas (32) float values[16] {};
};

/** The modulated value at each lane's target into `result` (RouteLanes::width of them) from `bases`, the
    values at those targets, and `sources`, and the results `frame` asks for into its row (none when its
    row is null). `minorScale`: the quantiser snaps to the minor scale, not to semitones. The AVX2 lanes
    where the processor has them. */
void routeLaneSums (const RouteLanes& lanes, const RouteSourceTable& sources, const float* bases, bool minorScale,
                    float* result, RouteFrameRow frame = {}) noexcept;

/** routeLaneSums lane after lane, as a processor without AVX2 runs it. */
void routeLaneSumsOneByOne (const RouteLanes& lanes, const RouteSourceTable& sources, const float* bases,
                            bool minorScale, float* result, RouteFrameRow frame = {}) noexcept;

/** The quantiser's snap of the amounts (`width` of them) of the lanes that ask for it. */
void quantiseRouteLanes (const RouteLanes& lanes, bool minorScale, float* amount) noexcept;

// Vectors pass by value only between always-inlined functions here: no call depends on their ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace detail
{
/** Of the sixteen values in `low` and `high`, those at eight lanes from `lanes` (0-15): bit 3 of a lane picks
    `high`. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256 pickLanes (__m256 low, __m256 high, const int32_t* lanes) noexcept
{
    const __m256i number = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (lanes));
    const __m256 upper = _mm256_castsi256_ps (_mm256_slli_epi32 (number, 28));
    return _mm256_blendv_ps (_mm256_permutevar8x32_ps (low, number), _mm256_permutevar8x32_ps (high, number), upper);
}
/** Eight lanes' amounts from `first` on. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256 routeAmounts (const RouteLanes& lanes, int first,
                                                                             __m256 lowTable, __m256 highTable) noexcept
{
    const __m256 source = pickLanes (lowTable, highTable, lanes.source + first);
    const __m256 scaled = _mm256_mul_ps (source, _mm256_loadu_ps (lanes.depth + first));
    const __m256 ranged = _mm256_mul_ps (scaled, _mm256_loadu_ps (lanes.range + first));
    return _mm256_mul_ps (ranged, _mm256_loadu_ps (lanes.gain + first));
}

/** Eight lanes' clamped sums from `first` on, stored and returned: max (low, sum) is `sum < low ? low : sum`
    and min (high, raised) is `high < raised ? high : raised`, operand for operand, NaN and signed zeros
    alike. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256 storeClampedRoutes (const RouteLanes& lanes, int first,
                                                                                 const float* bases, __m256 amount,
                                                                                 float* result) noexcept
{
    const __m256 sum = _mm256_add_ps (_mm256_loadu_ps (bases + first), amount);
    const __m256 raised = _mm256_max_ps (_mm256_loadu_ps (lanes.minimum + first), sum);
    const __m256 clamped = _mm256_min_ps (_mm256_loadu_ps (lanes.maximum + first), raised);
    _mm256_storeu_ps (result + first, clamped);
    return clamped;
}

} // namespace detail

/** routeLaneSums in AVX2 lanes, for a caller compiled for AVX2 that fills `sources` just before: inlined
    there, the table's values go into the vectors from where they were worked out, not through memory (a
    wide read of values just stored one by one would wait for the stores). */
__attribute__ ((target ("avx2"), always_inline)) inline void routeLaneSumsWide (const RouteLanes& lanes,
                                                                                const RouteSourceTable& sources,
                                                                                const float* bases, bool minorScale,
                                                                                float* result, RouteFrameRow frame = {}) noexcept
{
    const float* t = sources.values;
    const __m256 lowTable = _mm256_setr_ps (t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]);
    const __m256 highTable = _mm256_setr_ps (t[8], t[9], t[10], t[11], t[12], t[13], t[14], t[15]);
    __m256 low = detail::routeAmounts (lanes, 0, lowTable, highTable);
    __m256 high = detail::routeAmounts (lanes, 8, lowTable, highTable);
    if (lanes.anyQuantised)
    {
        // The amounts pass through `result`, which the sums overwrite.
        _mm256_storeu_ps (result, low);
        _mm256_storeu_ps (result + 8, high);
        quantiseRouteLanes (lanes, minorScale, result);
        low = _mm256_loadu_ps (result);
        high = _mm256_loadu_ps (result + 8);
    }
    low = detail::storeClampedRoutes (lanes, 0, bases, low, result);
    high = detail::storeClampedRoutes (lanes, 8, bases, high, result);
    if (frame.row != nullptr)
    {
        static_assert (RouteFrameRow::entries == 12);
        _mm256_storeu_ps (frame.row, detail::pickLanes (low, high, frame.lanes));
        _mm_storeu_ps (frame.row + 8, _mm256_castps256_ps128 (detail::pickLanes (low, high, frame.lanes + 8)));
    }
}

#pragma GCC diagnostic pop
} // namespace tesk
