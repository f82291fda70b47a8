#pragma once

// The sounding oscillator of the A/B pair, staged by the voice render straight into lanes: renderCarriers'
// operations on StagedOscillators, so the pair builds no job records and copies no outputs back out of them.
// Its phase feeds nothing but its own output, so its bend and distortion take the lanes' pow and sin.
//
// Threads: a pure function over a read-only bank and the caller's lanes; safe on any thread, never
// allocates, locks or waits.

#include "engine/blocks/OscillatorCore.h"

namespace tesk::detail
{
/** renderCarriers on closed StagedOscillators of `used` lanes over `bank`: the shaped point is left in
    lanes.read.q and each output in lanes.read.output. */
inline void renderStagedCarriers (const Bank& bank, StagedOscillators& staged, int used, double sampleRate) noexcept
{
    static_assert (readLanes == lanes::width);
    ShapingLanes& shaping = staged.lanes;
    if (shaping.anyBend)
    {
        alignas (32) double exponent[lanes::width];
        for (int i = 0; i < lanes::width; ++i)
            exponent[i] = shaping.bend[i] != 0.0f ? (double) staged.bends[i]->of (shaping.bend[i]) : 1.0;
        lanes::bend (shaping.read.q, shaping.bend, exponent);
    }
    kneeAndSync (shaping);
    if (shaping.anyDistortion)
        lanes::distort (shaping.read.q, shaping.distortion);
    for (int i = 0; i < used; ++i)
    {
        const float ratio = shaping.sync[i] != 1.0f ? shaping.sync[i] : 1.0f;
        shaping.read.level[i] = cachedLevel (*staged.caches[i], staged.frequency[i], ratio, sampleRate);
    }
    readInLanes (bank, shaping.read);
}
} // namespace tesk::detail
