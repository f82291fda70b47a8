#pragma once

// The curve rule shared by the envelopes, the LFO contours and the oscillator bend: a curve value c bends a
// normalised progress t in [0, 1] to t^(2^(2c)); c = 0 is straight, 1 gives t^4, -1 gives t^0.25.
//
// Threads: pure functions, safe anywhere; they never allocate.

#include <cmath>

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

/** The same bend with its exponent already known (curveExponent (curve)), so a caller that keeps it pays
    no exp2. */
inline float bendProgress (float t, float curve, float exponent) noexcept
{
    return curve != 0.0f ? std::pow (t, exponent) : t;
}
} // namespace tesk
