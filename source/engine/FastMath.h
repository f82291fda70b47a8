#pragma once

// Polynomial stand-ins for the library's pow, sin and tanh where the voice render calls them on inputs that
// change every step. Each stays within 1e-9 of the library result, relative to the result (to the sine's
// amplitude for the sine), far below what a listener or the 1e-5 output tolerance could notice. They are
// used only off the pitch path: nothing computed with them reaches a frequency, a tune ratio or a phase
// increment, where an error would accumulate in the phase.
//
// Threads: pure functions, safe on any thread; they never allocate.

#include <bit>
#include <cmath>
#include <cstdint>

namespace tesk::fast
{
inline constexpr double ln2 = 0.69314718055994530942;
inline constexpr double log2e = 1.4426950408889634074;
inline constexpr double sqrt2 = 1.4142135623730950488;
inline constexpr double twoPi = 6.283185307179586476925286766559;

/** log2 x for a positive normal x: exponent plus a series of atanh on the mantissa, folded into
    [sqrt(1/2), sqrt(2)). */
inline double log2Normal (double x) noexcept
{
    const auto bits = std::bit_cast<uint64_t> (x);
    auto exponent = (double) ((int) ((bits >> 52) & 0x7ff) - 1023);
    auto m = std::bit_cast<double> ((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
    if (m > sqrt2)
    {
        m *= 0.5;
        exponent += 1.0;
    }
    // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.1716: the series to s^15 is exact to ~1e-14.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    const double tail = s2 * (1.0 / 3.0 + s2 * (1.0 / 5.0 + s2 * (1.0 / 7.0 + s2 * (1.0 / 9.0 + s2 * (1.0 / 11.0
                        + s2 * (1.0 / 13.0 + s2 * (1.0 / 15.0)))))));
    return exponent + (2.0 * log2e) * (s + s * tail);
}

/** 2^y. */
inline double exp2 (double y) noexcept
{
    if (y == 0.0)
        return 1.0;
    if (! (y > -1022.0 && y < 1023.0)) // tiny, huge or NaN: rare, left to the library
        return std::exp2 (y);
    auto whole = (double) (int64_t) y;
    if (whole > y)
        whole -= 1.0;
    // 2^f = sqrt2 x e^g with g = (f - 1/2) ln 2 in [-0.347, 0.347]: the Taylor series to g^11 is exact to ~1e-15.
    const double g = (y - whole - 0.5) * ln2;
    const double p = 1.0 + g * (1.0 + g * (1.0 / 2.0 + g * (1.0 / 6.0 + g * (1.0 / 24.0 + g * (1.0 / 120.0
                     + g * (1.0 / 720.0 + g * (1.0 / 5040.0 + g * (1.0 / 40320.0 + g * (1.0 / 362880.0
                     + g * (1.0 / 3628800.0 + g * (1.0 / 39916800.0)))))))))));
    const auto scale = std::bit_cast<double> ((uint64_t) ((int64_t) whole + 1023) << 52);
    return p * sqrt2 * scale;
}

/** x^e for x >= 0 (the curve and bend bases, 0 to 1); anything else goes to the library. */
inline double pow (double x, double e) noexcept
{
    if (x >= 2.2250738585072014e-308 && x < 1.7976931348623157e308) // positive and normal
        return exp2 (e * log2Normal (x));
    return std::pow (x, e);
}

/** sin(2 pi q) for a phase q in cycles. */
inline double sinCycles (double q) noexcept
{
    if (! (std::abs (q) < 1.0e9))
        return std::sin (twoPi * q);
    // r = q minus the nearest whole number, then folded into [-1/4, 1/4] by sin(pi - x) = sin x; both
    // subtractions are exact.
    auto nearest = (double) (int64_t) (q + 0.5);
    if (nearest > q + 0.5)
        nearest -= 1.0;
    double r = q - nearest;
    if (r > 0.25)
        r = 0.5 - r;
    else if (r < -0.25)
        r = -0.5 - r;
    // Taylor series of sin x on [-pi/2, pi/2] to x^19: exact to ~1e-16.
    const double x = twoPi * r;
    const double x2 = x * x;
    return x * (1.0 + x2 * (-1.0 / 6.0 + x2 * (1.0 / 120.0 + x2 * (-1.0 / 5040.0 + x2 * (1.0 / 362880.0
           + x2 * (-1.0 / 39916800.0 + x2 * (1.0 / 6227020800.0 + x2 * (-1.0 / 1307674368000.0
           + x2 * (1.0 / 355687428096000.0 + x2 * (-1.0 / 121645100408832000.0))))))))));
}

/** tanh x. */
inline double tanh (double x) noexcept
{
    const double a = std::abs (x);
    if (a < 0.0625)
    {
        // Its own series near 0, where 1 - 2 / (e^2x + 1) would cancel: exact to ~1e-18.
        const double x2 = x * x;
        return x * (1.0 + x2 * (-1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (-17.0 / 315.0 + x2 * (62.0 / 2835.0
               + x2 * (-1382.0 / 155925.0))))));
    }
    if (! (a < 22.0)) // beyond 22 tanh rounds to +-1; NaN stays NaN
        return a >= 22.0 ? std::copysign (1.0, x) : x + x;
    const double e = exp2 (2.0 * log2e * a);
    return std::copysign (1.0 - 2.0 / (e + 1.0), x);
}
} // namespace tesk::fast
