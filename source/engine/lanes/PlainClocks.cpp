#include "engine/lanes/PlainClocks.h"

#include <array>
#include <cmath>
#include <cstring>

#include "engine/lanes/DoubleLanes.h"

// Lanes pass by value only between always-inlined functions, and by reference into the one out-of-line
// helper, so no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk
{
namespace
{
using detail::DoubleLanes;
using detail::MaskLanes;
using detail::loadLanes;
using detail::storeLanes;
using detail::broadcast;

using FloatLanes = float __attribute__ ((vector_size (PlainClocks::voices * sizeof (float))));
using FloatMask = decltype (FloatLanes {} < FloatLanes {});

constexpr double twoToMinus31 = 1.0 / 2147483648.0;

[[gnu::always_inline]] inline DoubleLanes select (MaskLanes where, DoubleLanes yes, DoubleLanes no) noexcept
{
    return where ? yes : no;
}

/** The four lanes of `bits` (voice slots first to first + 3): all ones where a voice steps. */
constexpr auto laneMasks = []
{
    std::array<std::array<int64_t, 4>, 16> masks {};
    for (uint32_t bits = 0; bits < 16; ++bits)
        for (uint32_t l = 0; l < 4; ++l)
            masks[bits][l] = ((bits >> l) & 1u) != 0 ? -1 : 0;
    return masks;
}();

[[gnu::always_inline]] inline MaskLanes laneMask (uint32_t bits) noexcept
{
    MaskLanes m;
    std::memcpy (&m, laneMasks[bits & 15u].data(), sizeof (m));
    return m;
}

[[gnu::always_inline]] inline bool anyLane (MaskLanes m) noexcept
{
    const MaskLanes folded = m | __builtin_shufflevector (m, m, 2, 3, 0, 1);
    return (folded[0] | folded[1]) != 0;
}

uint32_t xorshift (uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

/** LFO clock k of four voices from `first`: x - floor(x) as detail::unitFraction takes it, the vector
    covering its two short cases. Returns the lanes neither case covers, which the caller finishes. */
[[gnu::always_inline]] inline MaskLanes stepLfo (PlainClocks& c, int k, int first, MaskLanes on, DoubleLanes& p) noexcept
{
    const DoubleLanes clock = loadLanes (c.lfoClocks[k] + first);
    p = clock + loadLanes (c.lfoIncrements[k] + first);
    storeLanes (c.lfoPhases[k] + first, select (on, clock, loadLanes (c.lfoPhases[k] + first)));
    const MaskLanes inUnit = (p > 0.0) & (p < 1.0);
    const MaskLanes inSecond = (p >= 1.0) & (p < 2.0);
    storeLanes (c.lfoClocks[k] + first, select (on, select (inUnit, p, p - 1.0), clock));
    return on & ~(inUnit | inSecond);
}

/** The rare lanes: clocks outside [0, 2) and LFO 3 passing 1, which draws the voice's next random value.
    Out of line and compiled once for both clones, so its lanes arrive through memory. */
void finishLfos (PlainClocks& c, int first, const MaskLanes (&uncovered)[3], const DoubleLanes (&p)[3],
                 const MaskLanes& wrapped) noexcept
{
    for (int l = 0; l < 4; ++l)
    {
        const int v = first + l;
        for (int k = 0; k < 3; ++k)
            if (uncovered[k][l] != 0)
                c.lfoClocks[k][v] = p[k][l] - std::floor (p[k][l]);
        if (wrapped[l] != 0)
        {
            c.randomStates[v] = xorshift (c.randomStates[v]);
            c.randomHolds[v] = (float) ((double) c.randomStates[v] * twoToMinus31 - 1.0);
        }
    }
}

/** finishLfos() for clocks held in registers by a whole sample's steps: the rare lanes' clocks are mended
    in `clocks`, the random draws land in the record as in a single step. */
void finishLanes (PlainClocks& c, int first, const MaskLanes (&uncovered)[3], const DoubleLanes (&p)[3],
                  const MaskLanes& wrapped, DoubleLanes (&clocks)[3]) noexcept
{
    for (int l = 0; l < 4; ++l)
    {
        const int v = first + l;
        for (int k = 0; k < 3; ++k)
            if (uncovered[k][l] != 0)
                clocks[k][l] = p[k][l] - std::floor (p[k][l]);
        if (wrapped[l] != 0)
        {
            c.randomStates[v] = xorshift (c.randomStates[v]);
            c.randomHolds[v] = (float) ((double) c.randomStates[v] * twoToMinus31 - 1.0);
        }
    }
}

using QuarterFloats = float __attribute__ ((vector_size (4 * sizeof (float))));
using QuarterMask = decltype (QuarterFloats {} < QuarterFloats {});

[[gnu::always_inline]] inline QuarterFloats loadQuarter (const float* source) noexcept
{
    QuarterFloats x;
    std::memcpy (&x, source, sizeof (x));
    return x;
}

[[gnu::always_inline]] inline void storeQuarter (float* target, QuarterFloats x) noexcept
{
    std::memcpy (target, &x, sizeof (x));
}

/** Four voices from `first` through a whole sample, their clocks kept in registers between the steps.
    `keepSteps`: each step's phases and random values are written to the step arrays. */
template <bool keepSteps>
[[gnu::always_inline]] inline void stepFourVoicesSample (PlainClocks& c, int first, MaskLanes on, const PlainClockStep& step,
                                                       const double (&laterIncrements)[3]) noexcept
{
    DoubleLanes clocks[3], increments[3];
    for (int k = 0; k < 3; ++k)
    {
        clocks[k] = loadLanes (c.lfoClocks[k] + first);
        increments[k] = loadLanes (c.lfoIncrements[k] + first);
    }
    DoubleLanes sequencer = loadLanes (c.sequencerClocks + first);
    DoubleLanes position {};
    QuarterFloats smooth = loadQuarter (c.randomSmooths + first);
    const QuarterMask onFloats = __builtin_convertvector (on, QuarterMask);
    const DoubleLanes low = broadcast (-1e12), high = broadcast (1e12);

    for (int n = 0; n < PlainClocks::steps; ++n)
    {
        if (n == 1)
            for (int k = 0; k < 3; ++k)
                increments[k] = select (on, broadcast (laterIncrements[k]), increments[k]);
        DoubleLanes p[3];
        MaskLanes uncovered[3];
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
        {
            if (keepSteps || n == PlainClocks::steps - 1)
                storeLanes (c.stepLfoPhases[n][k] + first, clocks[k]);
            p[k] = clocks[k] + increments[k];
            // stepLfo()'s two cases in fewer tests: they cover exactly 0 < p < 2, and the lanes below 1
            // keep p (a lane at or below 0, or NaN, is uncovered and mended by finishLanes()).
            clocks[k] = select (p[k] < 1.0, p[k], p[k] - 1.0);
            uncovered[k] = on & ~((p[k] > 0.0) & (p[k] < 2.0));
        }
        const MaskLanes wrapped = on & (p[2] >= 1.0);
        if (anyLane (uncovered[0] | uncovered[1] | uncovered[2] | wrapped)) [[unlikely]]
        {
            // Through memory only here, so that the usual step keeps its lanes in registers.
            const MaskLanes rareUncovered[3] { uncovered[0], uncovered[1], uncovered[2] };
            const DoubleLanes rareP[3] { p[0], p[1], p[2] };
            const MaskLanes rareWrapped = wrapped;
            DoubleLanes mended[3] { clocks[0], clocks[1], clocks[2] };
            finishLanes (c, first, rareUncovered, rareP, rareWrapped, mended);
            for (int k = 0; k < 3; ++k)
                clocks[k] = mended[k];
        }

        const QuarterFloats hold = loadQuarter (c.randomHolds + first);
        smooth = smooth + (hold - smooth) * step.smoothing;
        if (keepSteps)
        {
            storeQuarter (c.stepRandomHolds[n] + first, hold);
            storeQuarter (c.stepRandomSmooths[n] + first, smooth);
        }

        position = select (sequencer < low, low, select (high < sequencer, high, sequencer)); // std::clamp's choices
        sequencer = sequencer + step.sequencerIncrement;
    }

    for (int k = 0; k < 3; ++k)
    {
        storeLanes (c.lfoClocks[k] + first, select (on, clocks[k], loadLanes (c.lfoClocks[k] + first)));
        storeLanes (c.lfoIncrements[k] + first, increments[k]);
        storeLanes (c.lfoPhases[k] + first,
                    select (on, loadLanes (c.stepLfoPhases[PlainClocks::steps - 1][k] + first), loadLanes (c.lfoPhases[k] + first)));
    }
    storeLanes (c.sequencerClocks + first, select (on, sequencer, loadLanes (c.sequencerClocks + first)));
    storeLanes (c.sequencerPositions + first, select (on, position, loadLanes (c.sequencerPositions + first)));
    storeQuarter (c.randomSmooths + first, onFloats ? smooth : loadQuarter (c.randomSmooths + first));
}

[[gnu::always_inline]] inline void stepSequencer (PlainClocks& c, int first, MaskLanes on, const PlainClockStep& step) noexcept
{
    const DoubleLanes clock = loadLanes (c.sequencerClocks + first);
    const DoubleLanes x = step.transport ? broadcast (step.transportPosition) : clock;
    const DoubleLanes low = broadcast (-1e12), high = broadcast (1e12);
    const DoubleLanes position = select (x < low, low, select (high < x, high, x)); // std::clamp's choices
    storeLanes (c.sequencerPositions + first, select (on, position, loadLanes (c.sequencerPositions + first)));
    storeLanes (c.sequencerClocks + first, select (on, clock + step.sequencerIncrement, clock));
}
} // namespace

__attribute__ ((target_clones ("avx2", "default"))) void advancePlainClocks (PlainClocks& c, uint32_t active,
                                                                             const PlainClockStep& step) noexcept
{
    static_assert (PlainClocks::voices == 8);
    for (int first = 0; first < PlainClocks::voices; first += 4)
    {
        const uint32_t bits = (active >> first) & 15u;
        if (bits == 0)
            continue;
        const MaskLanes on = laneMask (bits);
        DoubleLanes p[3];
        const MaskLanes uncovered[3] { stepLfo (c, 0, first, on, p[0]), stepLfo (c, 1, first, on, p[1]),
                                       stepLfo (c, 2, first, on, p[2]) };
        const MaskLanes wrapped = on & (p[2] >= 1.0);
        if (anyLane (uncovered[0] | uncovered[1] | uncovered[2] | wrapped))
            finishLfos (c, first, uncovered, p, wrapped);
        stepSequencer (c, first, on, step);
    }

    // The smoother after LFO 3's draws, as in a voice's own step.
    FloatLanes hold, smooth;
    std::memcpy (&hold, c.randomHolds, sizeof (hold));
    std::memcpy (&smooth, c.randomSmooths, sizeof (smooth));
    FloatMask on {};
    for (int v = 0; v < PlainClocks::voices; ++v)
        on[v] = -(int32_t) ((active >> v) & 1u);
    const FloatLanes next = smooth + (hold - smooth) * step.smoothing;
    smooth = on ? next : smooth;
    std::memcpy (c.randomSmooths, &smooth, sizeof (smooth));
}

__attribute__ ((target_clones ("avx2", "default"))) void advancePlainClocksSample (PlainClocks& c, uint32_t active,
                                                                                   const PlainClockStep& step,
                                                                                   const double (&laterIncrements)[3],
                                                                                   bool keepSteps) noexcept
{
    static_assert (PlainClocks::voices == 8 && PlainClocks::steps == 4);
    for (int first = 0; first < PlainClocks::voices; first += 4)
    {
        const uint32_t bits = (active >> first) & 15u;
        if (bits == 0)
            continue;
        if (keepSteps)
            stepFourVoicesSample<true> (c, first, laneMask (bits), step, laterIncrements);
        else
            stepFourVoicesSample<false> (c, first, laneMask (bits), step, laterIncrements);
    }
}
} // namespace tesk
