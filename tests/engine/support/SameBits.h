#pragma once

// Bitwise equality, which tells -0 from +0 and one NaN from another where == cannot. One definition for
// every engine test, since several test files are compiled as one translation unit.

#include <cstring>

namespace tesk::testing
{
inline bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

inline bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace tesk::testing
