#pragma once

// Which parameters an engine glides towards and which it takes at once, and which changes are
// structural enough to fade the output over. Switches, modes, clocks, route sources and destinations,
// the sequence pattern and the stepped effect settings jump; everything else glides with 5 ms, among them
// the route mutes and the C-F enables, so muting a route or switching an oscillator fades.
//
// Threads: constant data, safe anywhere.

#include <array>

#include "processor/ParameterTable.h"

namespace tesk
{
namespace detail
{
constexpr std::array<Param, 24> routeSlotSelectors { 31, 32, 34, 35, 37, 38, 40, 41, 51, 52, 54, 55,
                                                     57, 58, 60, 61, 63, 64, 66, 67, 69, 70, 72, 73 };

struct ParamRange
{
    Param first;
    Param last;
};

constexpr ParamRange immediateRanges[] {
    { 16, 16 },   { 46, 48 },   { 75, 75 },   { 77, 81 },   { 89, 90 },   { 92, 93 },   { 133, 146 },
    { 151, 162 }, { 175, 175 }, { 177, 272 }, { 282, 282 }, { 285, 285 }, { 288, 289 }, { 295, 296 },
    { 302, 304 }, { 308, 309 }, { 311, 311 }, { 316, 317 }, { 320, 320 }, { 324, 324 }, { 331, 342 },
};

constexpr ParamRange structuralRanges[] { { 133, 146 }, { 151, 162 } };

constexpr std::array<bool, numParams> makeMask (const ParamRange* ranges, int rangeCount, bool withSelectors)
{
    std::array<bool, numParams> mask {};
    for (int r = 0; r < rangeCount; ++r)
        for (Param p = ranges[r].first; p <= ranges[r].last; ++p)
            mask[(size_t) p] = true;
    if (withSelectors)
        for (Param p : routeSlotSelectors)
            mask[(size_t) p] = true;
    return mask;
}
} // namespace detail

/** True where the working value takes the block value at once instead of gliding. */
inline constexpr std::array<bool, numParams> takesBlockValueAtOnce =
    detail::makeMask (detail::immediateRanges, (int) std::size (detail::immediateRanges), true);

/** Parameters (besides the A/B route, compared by whole value) whose change fades the engine output. */
inline constexpr std::array<bool, numParams> structuralParameter =
    detail::makeMask (detail::structuralRanges, (int) std::size (detail::structuralRanges), true);
} // namespace tesk
