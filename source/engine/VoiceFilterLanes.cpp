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
    // The first lane of a register always holds a real filter, so a spare is needed for the other three.
    double* spare = spareStates[lane % driveLanes - 1];
    for (int i = 0; i < 6; ++i)
        spare[i] = 0.0;
    settings[lane] = &inertSettings;
    states[lane] = spare;
    input[lane] = 0.0;
}

// One register's worth of lanes, starting at lane `first`.
[[gnu::always_inline]] inline void runRegister (FilterLanes& lanes, int first, double sampleRate) noexcept
{
    using Settings = VoiceFilter::LaneSettings;
    const DoubleLanes input = loadLanes (lanes.input + first);
    const DoubleLanes k = gather (lanes, first, [] (const Settings& s) { return s.k; });

    // tan x by its series to the ninth power: accurate to under a part per million up to the highest
    // cutoff the filter allows (x <= 0.1125 pi), and far cheaper than the library call.
    const DoubleLanes x = std::numbers::pi * gather (lanes, first, [] (const Settings& s) { return s.cutoffHz; }) / sampleRate;
    const DoubleLanes x2 = x * x;
    const DoubleLanes g = x * (1.0 + x2 * (1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (17.0 / 315.0 + x2 * 62.0 / 2835.0))));
    const DoubleLanes mainDamping = k + g;
    const DoubleLanes mainDenominator = 1.0 + g * (k + g);
    const DoubleLanes secondDamping = butterworthDamping + g;
    const DoubleLanes secondDenominator = 1.0 + g * (butterworthDamping + g);
    const Mask everywhere = Mask {} == Mask {};

    const Mask drive = gather (lanes, first, [] (const Settings& s) { return s.driven; }) > 0.0;
    const DoubleLanes v = anyLane (drive)
                              ? select (drive,
                                        tanhLanes (gather (lanes, first, [] (const Settings& s) { return s.driveGain; }) * input)
                                            / gather (lanes, first, [] (const Settings& s) { return s.driveRootGain; }),
                                        input)
                              : input;

    const StageLanes main = runStage (lanes, first, 0, 1, v, g, mainDamping, mainDenominator, everywhere);
    const DoubleLanes bandPassOut = k * main.bandPass;
    const DoubleLanes notchOut = main.highPass + main.lowPass;

    // The second stages only run while their response is heard; otherwise their states wait untouched.
    const DoubleLanes wLowPass24 = weightLanes (lanes, first, 1);
    const DoubleLanes wHighPass24 = weightLanes (lanes, first, 3);
    // A register none of whose lanes hears a second stage skips it: that is what every lane would do alone.
    const Mask runLowPass = wLowPass24 > (double) stageWeightThreshold;
    const Mask runHighPass = wHighPass24 > (double) stageWeightThreshold;
    DoubleLanes secondLowPass {};
    if (anyLane (runLowPass))
        secondLowPass = runStage (lanes, first, 2, 3, main.lowPass, g, secondDamping, secondDenominator, runLowPass)
                            .lowPass;
    DoubleLanes secondHighPass {};
    if (anyLane (runHighPass))
        secondHighPass = runStage (lanes, first, 4, 5, main.highPass, g, secondDamping, secondDenominator, runHighPass)
                             .highPass;

    DoubleLanes y = (weightLanes (lanes, first, 0) * main.lowPass + wLowPass24 * secondLowPass
                     + weightLanes (lanes, first, 2) * main.highPass + wHighPass24 * secondHighPass
                     + weightLanes (lanes, first, 4) * bandPassOut + weightLanes (lanes, first, 5) * notchOut)
                    * gather (lanes, first, [] (const Settings& s) { return s.compensation; });
    y = select (y < -outputLimit, broadcast (-outputLimit), y);
    y = select (outputLimit < y, broadcast (outputLimit), y);

    storeLanes (lanes.output + first, input + gather (lanes, first, [] (const Settings& s) { return s.wet; }) * (y - input));
}

__attribute__ ((target_clones ("avx2", "default"))) void runFilterLanes (FilterLanes& lanes, int used, double sampleRate) noexcept
{
    for (int first = 0; first < used; first += driveLanes)
        runRegister (lanes, first, sampleRate);
}
} // namespace tesk::detail
