#pragma once

// Constants and helpers that more than one reference file uses, defined once: the test program compiles
// several of those files as one translation unit, where a second definition would not compile.

#include <cstdint>

#include "processor/ParameterTable.h"

namespace tesk::reference
{
inline constexpr double twoPi = 6.283185307179586476925286766559;
inline constexpr double twoToMinus31 = 1.0 / 2147483648.0;

inline constexpr Param seqStepsParam = 89;
inline constexpr Param seqSmoothParam = 91;

inline uint32_t xorshift (uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

inline bool switchedOn (float value) noexcept
{
    return value > 0.5f;
}
} // namespace tesk::reference
