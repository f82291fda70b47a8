/*
 * Computes one oscillator sample for the drawn curves, using the same inline arithmetic as the
 * voice render, from the six shaping values starting at `first`.
 */
#include "engine/blocks/OscillatorCore.h"
#include "engine/voice/Engine.h"

namespace tesk
{
float Engine::osc (const Bank& bank, double phase, const std::array<float, numParams>& params, int first,
                   double frequency, double sampleRate, float phaseOffset, bool fast,
                   OscillatorCache* cache) noexcept
{
    // No bend memory is passed, so each call works out the bend exponent afresh.
    return detail::oscillate (bank, phase, params.data() + first, frequency, sampleRate, phaseOffset, fast, cache,
                              nullptr);
}
} // namespace tesk
