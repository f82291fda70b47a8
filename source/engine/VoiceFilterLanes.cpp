#include "engine/VoiceFilterLanes.h"

#include <limits>
#include <numbers>

// Vectors pass by value only between always-inlined functions here: no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
namespace
{
constexpr float stageWeightThreshold = 1.0e-7f;
constexpr double stateLimit = 1.0e8;
constexpr double outputLimit = 16.0;
constexpr double butterworthDamping = 1.41421356;

using Mask = MaskLanes;

[[gnu::always_inline]] inline DoubleLanes select (Mask m, DoubleLanes a, DoubleLanes b) noexcept
{
    return m ? a : b;
}

[[gnu::always_inline]] inline bool anyLane (Mask m) noexcept
{
    Mask folded = m;
    for (int i = 1; i < driveLanes; ++i)
        folded[0] |= m[i];
    return folded[0] != 0;
}

/** All ones in the lanes whose slot's bit is set in `bits` (bit 0: the register's first lane). */
[[gnu::always_inline]] inline Mask laneMask (uint32_t bits) noexcept
{
    static_assert (driveLanes == 4);
    const BitLanes each { 1u, 2u, 4u, 8u };
    const BitLanes all { bits, bits, bits, bits };
    return (all & each) != 0u;
}

/** The weights of one response type in the register of slots from `at`. */
[[gnu::always_inline]] inline DoubleLanes weightLanes (const FilterBank& bank, int at, int type) noexcept
{
    return loadLanes (bank.weights[type] + at);
}

struct StageLanes
{
    DoubleLanes lowPass, bandPass, highPass;
};

// One trapezoidal state-variable stage per lane on the integrator pair i0, i1. A lane that runs away (or is
// fed a non-finite value) restarts from silence with all outputs 0. Lanes outside `run` keep their states
// and give 0.
[[gnu::always_inline]] inline StageLanes runStage (FilterBank& bank, int at, int i0, int i1, DoubleLanes v,
                                                   DoubleLanes g, DoubleLanes damping, DoubleLanes denominator,
                                                   Mask run) noexcept
{
    const DoubleLanes state0 = loadLanes (bank.states[i0] + at);
    const DoubleLanes state1 = loadLanes (bank.states[i1] + at);
    const DoubleLanes hp = (v - damping * state0 - state1) / denominator;
    const DoubleLanes bp = g * hp + state0;
    const DoubleLanes lp = g * bp + state1;
    const DoubleLanes next0 = g * hp + bp;
    const DoubleLanes next1 = g * bp + lp;

    // NaN compares false, so a non-finite state fails the test as a runaway one does.
    const Mask finite = (absoluteLanes (next0) <= stateLimit) & (absoluteLanes (next1) <= stateLimit);
    const Mask heard = finite & run;
    const DoubleLanes zero {};
    storeLanes (bank.states[i0] + at, select (run, select (finite, next0, zero), state0));
    storeLanes (bank.states[i1] + at, select (run, select (finite, next1, zero), state1));
    return { select (heard, lp, zero), select (heard, bp, zero), select (heard, hp, zero) };
}
} // namespace

// One group of slots, two registers starting at slot `first`. Each phase of the work runs for both registers
// before the next, so the core follows both chains of dependent divisions and polynomials at once; every
// lane still runs exactly its own operations.
[[gnu::always_inline]] inline void runGroup (FilterBank& bank, int first, uint32_t joined, double sampleRate) noexcept
{
    constexpr int halves = FilterBank::group / driveLanes;
    static_assert (halves == 2);
    DoubleLanes input[halves], k[halves], g[halves], mainDamping[halves], mainDenominator[halves];
    DoubleLanes secondDamping[halves], secondDenominator[halves], v[halves];
    Mask join[halves], drive[halves];

    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        join[h] = laneMask (joined >> at);
        input[h] = loadLanes (bank.input + at);
        k[h] = loadLanes (bank.k + at);

        // tan x by its series to the ninth power: accurate to under a part per million up to the highest
        // cutoff the filter allows (x <= 0.1125 pi), and far cheaper than the library call.
        const DoubleLanes x = std::numbers::pi * loadLanes (bank.cutoffHz + at) / sampleRate;
        const DoubleLanes x2 = x * x;
        g[h] = x * (1.0 + x2 * (1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (17.0 / 315.0 + x2 * 62.0 / 2835.0))));
        mainDamping[h] = k[h] + g[h];
        mainDenominator[h] = 1.0 + g[h] * (k[h] + g[h]);
        secondDamping[h] = butterworthDamping + g[h];
        secondDenominator[h] = 1.0 + g[h] * (butterworthDamping + g[h]);
        drive[h] = (loadLanes (bank.driven + at) > 0.0) & join[h];
    }

    // Lanes without drive take their input as it is, whether or not a neighbour's tanh runs.
    const bool anyDrive = anyLane (drive[0] | drive[1]);
    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        v[h] = anyDrive ? select (drive[h],
                                  tanhLanes (loadLanes (bank.driveGain + at) * input[h]) / loadLanes (bank.driveRootGain + at),
                                  input[h])
                        : input[h];
    }

    StageLanes main[halves];
    for (int h = 0; h < halves; ++h)
        main[h] = runStage (bank, first + h * driveLanes, 0, 1, v[h], g[h], mainDamping[h], mainDenominator[h], join[h]);

    // The second stages only run while their response is heard; otherwise their states wait untouched. A
    // group none of whose lanes hears one skips it: that is what every lane would do alone.
    DoubleLanes wLowPass24[halves], wHighPass24[halves];
    Mask runLowPass[halves], runHighPass[halves];
    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        wLowPass24[h] = weightLanes (bank, at, VoiceFilter::lowPass24);
        wHighPass24[h] = weightLanes (bank, at, VoiceFilter::highPass24);
        runLowPass[h] = (wLowPass24[h] > (double) stageWeightThreshold) & join[h];
        runHighPass[h] = (wHighPass24[h] > (double) stageWeightThreshold) & join[h];
    }
    DoubleLanes secondLowPass[halves] {}, secondHighPass[halves] {};
    if (anyLane (runLowPass[0] | runLowPass[1]))
        for (int h = 0; h < halves; ++h)
            secondLowPass[h] = runStage (bank, first + h * driveLanes, 2, 3, main[h].lowPass, g[h], secondDamping[h],
                                         secondDenominator[h], runLowPass[h])
                                   .lowPass;
    if (anyLane (runHighPass[0] | runHighPass[1]))
        for (int h = 0; h < halves; ++h)
            secondHighPass[h] = runStage (bank, first + h * driveLanes, 4, 5, main[h].highPass, g[h], secondDamping[h],
                                          secondDenominator[h], runHighPass[h])
                                    .highPass;

    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        const DoubleLanes bandPassOut = k[h] * main[h].bandPass;
        const DoubleLanes notchOut = main[h].highPass + main[h].lowPass;
        DoubleLanes y = (weightLanes (bank, at, VoiceFilter::lowPass12) * main[h].lowPass
                         + wLowPass24[h] * secondLowPass[h]
                         + weightLanes (bank, at, VoiceFilter::highPass12) * main[h].highPass
                         + wHighPass24[h] * secondHighPass[h]
                         + weightLanes (bank, at, VoiceFilter::bandPass) * bandPassOut
                         + weightLanes (bank, at, VoiceFilter::notch) * notchOut)
                        * loadLanes (bank.compensation + at);
        y = select (y < -outputLimit, broadcast (-outputLimit), y);
        y = select (outputLimit < y, broadcast (outputLimit), y);
        // The stages have reset themselves on a non-finite input, but the dry path would still carry it on to
        // every recursive stage after this one: that step goes silent instead.
        const Mask finiteInput = absoluteLanes (input[h]) <= std::numeric_limits<double>::max();
        storeLanes (bank.output + at,
                    select (finiteInput, input[h] + loadLanes (bank.wet + at) * (y - input[h]), DoubleLanes {}));
    }
}

__attribute__ ((target_clones ("avx2", "default"))) void runFilterLanes (FilterBank& bank, int first, int count,
                                                                        uint32_t joined, double sampleRate) noexcept
{
    constexpr uint32_t groupBits = (1u << FilterBank::group) - 1u;
    for (int at = first; at < first + count; at += FilterBank::group)
        if (((joined >> at) & groupBits) != 0)
            runGroup (bank, at, joined, sampleRate);
}
} // namespace tesk::detail
