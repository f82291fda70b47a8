// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

#include "engine/reference/Curve.h"
#include "engine/reference/Engine.h"
#include "engine/reference/Shared.h"

#include <algorithm>
#include <cmath>

namespace tesk::reference
{
namespace
{
// Below this a sample goes through the folder even at fold 0, which flushes near-silent values to zero.
constexpr float smallestPassedSample = 0x1p-29f;

float bandLimitedLevel (double tableStepsPerSample, bool fast) noexcept
{
    if (fast && tableStepsPerSample <= 1.0)
        return 0.0f;
    return (float) std::max (0.0, std::log2 (std::max (tableStepsPerSample, 1.0)));
}

/** Triangle folder: the identity on [-1, 1] at fold 0, reflecting anything beyond back into range. */
float wavefold (float sample, float fold) noexcept
{
    const float magnitude = std::abs (sample);
    if (fold == 0.0f && magnitude >= smallestPassedSample && magnitude <= 1.0f)
        return sample;

    double y = ((1.0 + (double) fold) * (double) sample + 1.0) * 0.25;
    y -= std::floor (y);
    return (float) (1.0 - 4.0 * std::abs (y - 0.5));
}
} // namespace

float Engine::osc (const Bank& bank, double phase, const std::array<float, numParams>& params, int first,
                   double frequency, double sampleRate, float phaseOffset, bool fast,
                   OscillatorCache* cache) noexcept
{
    const float* shaping = params.data() + first;
    const float scan = shaping[0];
    const float bend = shaping[1];
    const float asymmetry = shaping[2];
    const float sync = shaping[3];
    const float fold = shaping[4];
    const float distortion = shaping[5];

    // Phase arithmetic stays in double: a float would lose the tiny per-step increments of low notes at the
    // oversampled rate.
    double q = (double) phaseOffset + phase;
    q -= std::floor (q);

    if (! (fast && bend == 0.0f))
    {
        const float exponent = curveExponent (bend);
        q = std::pow (q, (double) exponent);
    }

    if (! (fast && asymmetry == 0.0f))
    {
        const double knee = 0.5 + 0.49 * (double) asymmetry;
        q = q < knee ? 0.5 * q / knee : 0.5 + 0.5 * (q - knee) / (1.0 - knee);
    }

    float ratio = 1.0f;
    if (! (fast && sync == 1.0f))
    {
        ratio = sync;
        q *= (double) ratio;
        q -= std::floor (q);
    }

    // Left unwrapped: a strong negative warp near the cycle start dips below 0, and the bank read wraps it.
    if (! (fast && distortion == 0.0f))
        q += 0.45 * (double) distortion * std::sin (twoPi * q);

    float level;
    if (cache != nullptr && cache->frequency == frequency && cache->syncRatio == ratio)
    {
        level = cache->mipLevel;
    }
    else
    {
        // Sync multiplies the pitch the table is swept at, so it also sets how much must be band-limited.
        level = bandLimitedLevel ((double) ratio * frequency * (double) Bank::frameSize / sampleRate, fast);
        if (cache != nullptr)
            *cache = { frequency, ratio, level };
    }

    return wavefold (bank.read (q, scan, level, fast), fold);
}
} // namespace tesk::reference
