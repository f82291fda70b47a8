#pragma once

// The curve rule shared by the envelopes, the LFO contours and the oscillator bend: a curve value c bends a
// normalised progress t in [0, 1] to t^(2^(2c)); c = 0 is straight, 1 gives t^4, -1 gives t^0.25.
//
// Threads: pure functions, safe anywhere; they never allocate.

#include <cmath>

#include "engine/FastMath.h"

namespace tesk
{
/** The power a curve value raises progress to, in single precision. */
inline float curveExponent (float curve) noexcept
{
    return std::exp2 (2.0f * curve);
}

/** Progress bent by a curve; a curve of exactly 0 returns t bit for bit and costs no pow. */
inline float bendProgress (float t, float curve) noexcept
{
    return curve != 0.0f ? std::pow (t, curveExponent (curve)) : t;
}

/** The same bend with a known exponent; `exact` takes the library's pow, otherwise the polynomial one
    (within 1e-9 relative, so the float result rarely differs by more than its last bit). */
inline float bendProgress (float t, float curve, float exponent, bool exact) noexcept
{
    if (curve == 0.0f)
        return t;
    return exact ? std::pow (t, exponent) : (float) fast::pow ((double) t, (double) exponent);
}
} // namespace tesk
