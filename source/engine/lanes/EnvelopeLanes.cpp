#include "engine/lanes/EnvelopeLanes.h"

#include <cstring>

// Lanes pass by value only between always-inlined functions, so no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk
{
namespace
{
using FloatLanes = float __attribute__ ((vector_size (EnvelopeLanes::voices * sizeof (float))));
using IntLanes = int32_t __attribute__ ((vector_size (EnvelopeLanes::voices * sizeof (int32_t))));

template <typename Lanes, typename T>
[[gnu::always_inline]] inline Lanes load (const T* source) noexcept
{
    Lanes x;
    std::memcpy (&x, source, sizeof (x));
    return x;
}

template <typename Lanes, typename T>
[[gnu::always_inline]] inline void store (T* target, Lanes x) noexcept
{
    std::memcpy (target, &x, sizeof (x));
}

/** A bit per lane of a mask (each lane 0 or all ones), lane v at bit v: the lanes' weights folded together
    in three steps rather than a bit taken out of each lane. */
[[gnu::always_inline]] inline uint32_t laneBits (IntLanes mask) noexcept
{
    static_assert (EnvelopeLanes::voices == 8);
    IntLanes w = mask & IntLanes { 1, 2, 4, 8, 16, 32, 64, 128 };
    w |= __builtin_shufflevector (w, w, 4, 5, 6, 7, 0, 1, 2, 3);
    w |= __builtin_shufflevector (w, w, 2, 3, 0, 1, 6, 7, 4, 5);
    w |= __builtin_shufflevector (w, w, 1, 0, 3, 2, 5, 4, 7, 6);
    return (uint32_t) w[0];
}

[[gnu::always_inline]] inline FloatLanes spread (float value) noexcept
{
    return FloatLanes {} + value;
}
} // namespace

__attribute__ ((target_clones ("avx2", "default"))) void stepEnvelopeLanes (EnvelopeLanes& lanes, uint32_t active,
                                                                            const EnvelopeLanes::Decay (&decays)[3]) noexcept
{
    static_assert (EnvelopeLanes::voices == 8);
    IntLanes on {};
    for (int v = 0; v < EnvelopeLanes::voices; ++v)
        on[v] = -(int32_t) ((active >> v) & 1u);

    FloatLanes levels[3];
    IntLanes stages[3];
    for (int e = 0; e < 3; ++e)
    {
        levels[e] = load<FloatLanes> (lanes.levels[e]);
        stages[e] = load<IntLanes> (lanes.stages[e]);
    }
    const IntLanes decayStage = IntLanes {} + EnvelopeLanes::decayStage;
    const IntLanes sustainStage = IntLanes {} + EnvelopeLanes::sustainStage;

    for (int n = 0; n < EnvelopeLanes::steps; ++n)
    {
        IntLanes allSustained = on;
        for (int e = 0; e < 3; ++e)
        {
            // A decay's tick: level - step, held at the sustain level once at or below it. A sustain's tick
            // sets the sustain level.
            const FloatLanes sustain = spread (decays[e].sustain);
            const FloatLanes next = levels[e] - decays[e].decayStep;
            const IntLanes decaying = (stages[e] == decayStage) & ~(next <= sustain);
            levels[e] = decaying ? next : sustain;
            stages[e] = decaying ? decayStage : sustainStage;
            allSustained &= ~decaying;
            store (lanes.outputs[n][e], levels[e]);
        }
        lanes.sustainedAfter[n] = laneBits (allSustained);
    }

    for (int e = 0; e < 3; ++e)
    {
        // Envelope::decayPosition()'s operations; a sustain's position is 2.
        const auto& d = decays[e];
        const FloatLanes decayPosition = (spread (d.attack) + (1.0f - levels[e]) * d.decay / d.decayRange) / d.attackPlusDecay;
        // Resting voices keep their lanes.
        store (lanes.levels[e], on ? levels[e] : load<FloatLanes> (lanes.levels[e]));
        store (lanes.stages[e], on ? stages[e] : load<IntLanes> (lanes.stages[e]));
        store (lanes.positions[e], on ? (stages[e] == decayStage ? decayPosition : spread (2.0f)) : load<FloatLanes> (lanes.positions[e]));
    }
}
} // namespace tesk
