#pragma once

// Values many engine tests feed the code or measure with, defined once: several test files are compiled as
// one translation unit, where a second definition of the same name would not compile.

#include <limits>

namespace tesk::testing
{
inline constexpr double pi = 3.14159265358979323846;
inline constexpr double twoPi = 6.283185307179586476925286766559;

/** The rate the voices run at: four times a 48 kHz host's. */
inline constexpr double rate4 = 192000.0;

inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

inline constexpr float floatInf = std::numeric_limits<float>::infinity();
inline constexpr float floatNan = std::numeric_limits<float>::quiet_NaN();
} // namespace tesk::testing
