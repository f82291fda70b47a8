#include "engine/VoiceFilterLanes.h"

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

struct StageLanes
{
    DoubleLanes lowPass, bandPass, highPass;
};

const VoiceFilter::LaneSettings inertSettings {}; // no drive, no cutoff, nothing heard

/** One setting of the register's four filters, side by side. */
template <typename Read>
[[gnu::always_inline]] inline DoubleLanes gather (const FilterLanes& lanes, int first, Read read) noexcept
{
    static_assert (driveLanes == 4);
    return DoubleLanes { read (*lanes.settings[first]), read (*lanes.settings[first + 1]),
                         read (*lanes.settings[first + 2]), read (*lanes.settings[first + 3]) };
}

/** The weights of one response type. */
[[gnu::always_inline]] inline DoubleLanes weightLanes (const FilterLanes& lanes, int first, int type) noexcept
{
    return gather (lanes, first, [type] (const VoiceFilter::LaneSettings& s) { return s.weights[type]; });
}

[[gnu::always_inline]] inline DoubleLanes loadState (const FilterLanes& lanes, int first, int i) noexcept
{
    return DoubleLanes { lanes.states[first][i], lanes.states[first + 1][i], lanes.states[first + 2][i],
                         lanes.states[first + 3][i] };
}

[[gnu::always_inline]] inline void storeState (FilterLanes& lanes, int first, int i, DoubleLanes value) noexcept
{
    for (int n = 0; n < driveLanes; ++n)
        lanes.states[first + n][i] = value[n];
}

// One trapezoidal state-variable stage per lane on the integrator pair i0, i1. A lane that runs away (or is
// fed a non-finite value) restarts from silence with all outputs 0. Lanes outside `run` keep their states
// and give 0.
[[gnu::always_inline]] inline StageLanes runStage (FilterLanes& lanes, int first, int i0, int i1, DoubleLanes v,
                                                   DoubleLanes g, DoubleLanes damping, DoubleLanes denominator,
                                                   Mask run) noexcept
{
    const DoubleLanes state0 = loadState (lanes, first, i0);
    const DoubleLanes state1 = loadState (lanes, first, i1);
    const DoubleLanes hp = (v - damping * state0 - state1) / denominator;
    const DoubleLanes bp = g * hp + state0;
    const DoubleLanes lp = g * bp + state1;
    const DoubleLanes next0 = g * hp + bp;
    const DoubleLanes next1 = g * bp + lp;

    // NaN compares false, so a non-finite state fails the test as a runaway one does.
    const Mask finite = (absoluteLanes (next0) <= stateLimit) & (absoluteLanes (next1) <= stateLimit);
    const Mask heard = finite & run;
    const DoubleLanes zero {};
    storeState (lanes, first, i0, select (run, select (finite, next0, zero), state0));
    storeState (lanes, first, i1, select (run, select (finite, next1, zero), state1));
    return { select (heard, lp, zero), select (heard, bp, zero), select (heard, hp, zero) };
}
} // namespace

void FilterLanes::makeInert (int lane) noexcept
{
    // The first lane of a group always holds a real filter, so a spare is needed for the others only.
    double* spare = spareStates[lane % group - 1];
    for (int i = 0; i < 6; ++i)
        spare[i] = 0.0;
    settings[lane] = &inertSettings;
    states[lane] = spare;
    input[lane] = 0.0;
}

// One group of lanes, two registers starting at lane `first`. Each phase of the work runs for both registers
// before the next, so the core follows both chains of dependent divisions and polynomials at once; every
// lane still runs exactly its own operations.
[[gnu::always_inline]] inline void runGroup (FilterLanes& lanes, int first, double sampleRate) noexcept
{
    using Settings = VoiceFilter::LaneSettings;
    constexpr int halves = FilterLanes::group / driveLanes;
    static_assert (halves == 2);
    const Mask everywhere = Mask {} == Mask {};
    DoubleLanes input[halves], k[halves], g[halves], mainDamping[halves], mainDenominator[halves];
    DoubleLanes secondDamping[halves], secondDenominator[halves], v[halves];
    Mask drive[halves];

    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        input[h] = loadLanes (lanes.input + at);
        k[h] = gather (lanes, at, [] (const Settings& s) { return s.k; });

        // tan x by its series to the ninth power: accurate to under a part per million up to the highest
        // cutoff the filter allows (x <= 0.1125 pi), and far cheaper than the library call.
        const DoubleLanes x = std::numbers::pi * gather (lanes, at, [] (const Settings& s) { return s.cutoffHz; }) / sampleRate;
        const DoubleLanes x2 = x * x;
        g[h] = x * (1.0 + x2 * (1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (17.0 / 315.0 + x2 * 62.0 / 2835.0))));
        mainDamping[h] = k[h] + g[h];
        mainDenominator[h] = 1.0 + g[h] * (k[h] + g[h]);
        secondDamping[h] = butterworthDamping + g[h];
        secondDenominator[h] = 1.0 + g[h] * (butterworthDamping + g[h]);
        drive[h] = gather (lanes, at, [] (const Settings& s) { return s.driven; }) > 0.0;
    }

    // Lanes without drive take their input as it is, whether or not a neighbour's tanh runs.
    const bool anyDrive = anyLane (drive[0] | drive[1]);
    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        v[h] = anyDrive ? select (drive[h],
                                  tanhLanes (gather (lanes, at, [] (const Settings& s) { return s.driveGain; }) * input[h])
                                      / gather (lanes, at, [] (const Settings& s) { return s.driveRootGain; }),
                                  input[h])
                        : input[h];
    }

    StageLanes main[halves];
    for (int h = 0; h < halves; ++h)
        main[h] = runStage (lanes, first + h * driveLanes, 0, 1, v[h], g[h], mainDamping[h], mainDenominator[h], everywhere);

    // The second stages only run while their response is heard; otherwise their states wait untouched. A
    // group none of whose lanes hears one skips it: that is what every lane would do alone.
    DoubleLanes wLowPass24[halves], wHighPass24[halves];
    Mask runLowPass[halves], runHighPass[halves];
    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        wLowPass24[h] = weightLanes (lanes, at, 1);
        wHighPass24[h] = weightLanes (lanes, at, 3);
        runLowPass[h] = wLowPass24[h] > (double) stageWeightThreshold;
        runHighPass[h] = wHighPass24[h] > (double) stageWeightThreshold;
    }
    DoubleLanes secondLowPass[halves] {}, secondHighPass[halves] {};
    if (anyLane (runLowPass[0] | runLowPass[1]))
        for (int h = 0; h < halves; ++h)
            secondLowPass[h] = runStage (lanes, first + h * driveLanes, 2, 3, main[h].lowPass, g[h], secondDamping[h],
                                         secondDenominator[h], runLowPass[h])
                                   .lowPass;
    if (anyLane (runHighPass[0] | runHighPass[1]))
        for (int h = 0; h < halves; ++h)
            secondHighPass[h] = runStage (lanes, first + h * driveLanes, 4, 5, main[h].highPass, g[h], secondDamping[h],
                                          secondDenominator[h], runHighPass[h])
                                    .highPass;

    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        const DoubleLanes bandPassOut = k[h] * main[h].bandPass;
        const DoubleLanes notchOut = main[h].highPass + main[h].lowPass;
        DoubleLanes y = (weightLanes (lanes, at, 0) * main[h].lowPass + wLowPass24[h] * secondLowPass[h]
                         + weightLanes (lanes, at, 2) * main[h].highPass + wHighPass24[h] * secondHighPass[h]
                         + weightLanes (lanes, at, 4) * bandPassOut + weightLanes (lanes, at, 5) * notchOut)
                        * gather (lanes, at, [] (const Settings& s) { return s.compensation; });
        y = select (y < -outputLimit, broadcast (-outputLimit), y);
        y = select (outputLimit < y, broadcast (outputLimit), y);
        storeLanes (lanes.output + at,
                    input[h] + gather (lanes, at, [] (const Settings& s) { return s.wet; }) * (y - input[h]));
    }
}

__attribute__ ((target_clones ("avx2", "default"))) void runFilterLanes (FilterLanes& lanes, int used, double sampleRate) noexcept
{
    for (int first = 0; first < used; first += FilterLanes::group)
        runGroup (lanes, first, sampleRate);
}
} // namespace tesk::detail
