#pragma once

// The sounding oscillator of the A/B pair, staged by the voice render straight into lanes: renderCarriers'
// operations on StagedOscillators, so the pair builds no job records and copies no outputs back out of them.
// Its phase feeds nothing but its own output, so its bend and distortion take the lanes' pow and sin.
//
// Threads: a pure function over a read-only bank and the caller's lanes; safe on any thread, never
// allocates, locks or waits.

#include "engine/OscillatorCore.h"

namespace tesk::detail
{
/** renderCarriers on closed StagedOscillators of `used` lanes over `bank`: the shaped point is left in
    lanes.read.q and each output in lanes.read.output. */
inline void renderStagedCarriers (const Bank& bank, StagedOscillators& staged, int used, double sampleRate) noexcept
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    static_assert (readLanes == lanes::width);
    ShapingLanes& shaping = staged.lanes;
    double* q = shaping.read.q;
    alignas (32) double in[lanes::width], exponent[lanes::width], out[lanes::width];

    // Lanes without bend (idle ones too) raise 0.5 to the first power, which the polynomials cover.
    if (shaping.anyBend)
    {
        for (int i = 0; i < lanes::width; ++i)
        {
            const bool bent = shaping.bend[i] != 0.0f;
            in[i] = bent ? q[i] : 0.5;
            exponent[i] = bent ? (double) staged.bends[i]->of (shaping.bend[i]) : 1.0;
        }
        lanes::power (in, exponent, out);
        for (int i = 0; i < lanes::width; ++i)
            q[i] = shaping.bend[i] != 0.0f ? out[i] : q[i];
    }

    kneeAndSync (shaping);
    if (shaping.anyDistortion)
    {
        for (int i = 0; i < lanes::width; ++i)
            in[i] = shaping.distortion[i] != 0.0f ? twoPi * q[i] : 1.0;
        lanes::sine (in, out);
        for (int i = 0; i < lanes::width; ++i)
            if (shaping.distortion[i] != 0.0f)
                q[i] += 0.45 * (double) shaping.distortion[i] * out[i];
    }
    for (int i = 0; i < used; ++i)
    {
        const float ratio = shaping.sync[i] != 1.0f ? shaping.sync[i] : 1.0f;
        shaping.read.level[i] = cachedLevel (*staged.caches[i], staged.frequency[i], ratio, sampleRate);
    }
    readInLanes (bank, shaping.read);
}
} // namespace tesk::detail
