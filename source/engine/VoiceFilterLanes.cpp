#include "engine/VoiceFilterLanes.h"

#include <cstring>
#include <initializer_list>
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

// One trapezoidal state-variable stage per lane on the integrator pair s0, s1. A lane that runs away (or is
// fed a non-finite value) restarts from silence with all outputs 0. Lanes outside `run` keep their states
// and give 0.
[[gnu::always_inline]] inline StageLanes runStage (double* s0, double* s1, DoubleLanes v, DoubleLanes g,
                                                   DoubleLanes damping, DoubleLanes denominator, Mask run) noexcept
{
    const DoubleLanes state0 = loadLanes (s0);
    const DoubleLanes state1 = loadLanes (s1);
    const DoubleLanes hp = (v - damping * state0 - state1) / denominator;
    const DoubleLanes bp = g * hp + state0;
    const DoubleLanes lp = g * bp + state1;
    const DoubleLanes next0 = g * hp + bp;
    const DoubleLanes next1 = g * bp + lp;

    // NaN compares false, so a non-finite state fails the test as a runaway one does.
    const Mask finite = (absoluteLanes (next0) <= stateLimit) & (absoluteLanes (next1) <= stateLimit);
    const Mask heard = finite & run;
    const DoubleLanes zero {};
    storeLanes (s0, select (run, select (finite, next0, zero), state0));
    storeLanes (s1, select (run, select (finite, next1, zero), state1));
    return { select (heard, lp, zero), select (heard, bp, zero), select (heard, hp, zero) };
}
} // namespace

void FilterLanes::makeInert (int lane) noexcept
{
    for (double* field : { input, driven, cutoffHz, k, compensation, wet, output })
        field[lane] = 0.0;
    for (double* field : { driveGain, driveRootGain })
        field[lane] = 1.0;
    for (int i = 0; i < 6; ++i)
    {
        weights[i][lane] = 0.0;
        state[i][lane] = 0.0;
    }
}

// One register's worth of lanes, starting at lane `first`.
[[gnu::always_inline]] inline void runRegister (FilterLanes& lanes, int first, double sampleRate) noexcept
{
    const DoubleLanes input = loadLanes (lanes.input + first);
    const DoubleLanes k = loadLanes (lanes.k + first);

    // tan x by its series to the ninth power: accurate to under a part per million up to the highest
    // cutoff the filter allows (x <= 0.1125 pi), and far cheaper than the library call.
    const DoubleLanes x = std::numbers::pi * loadLanes (lanes.cutoffHz + first) / sampleRate;
    const DoubleLanes x2 = x * x;
    const DoubleLanes g = x * (1.0 + x2 * (1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (17.0 / 315.0 + x2 * 62.0 / 2835.0))));
    const DoubleLanes mainDamping = k + g;
    const DoubleLanes mainDenominator = 1.0 + g * (k + g);
    const DoubleLanes secondDamping = butterworthDamping + g;
    const DoubleLanes secondDenominator = 1.0 + g * (butterworthDamping + g);
    const Mask everywhere = Mask {} == Mask {};

    const Mask drive = loadLanes (lanes.driven + first) > 0.0;
    const DoubleLanes v = anyLane (drive) ? select (drive, tanhLanes (loadLanes (lanes.driveGain + first) * input)
                                                              / loadLanes (lanes.driveRootGain + first),
                                                    input)
                                          : input;

    const StageLanes main = runStage (lanes.state[0] + first, lanes.state[1] + first, v, g, mainDamping,
                                      mainDenominator, everywhere);
    const DoubleLanes bandPassOut = k * main.bandPass;
    const DoubleLanes notchOut = main.highPass + main.lowPass;

    // The second stages only run while their response is heard; otherwise their states wait untouched.
    const DoubleLanes wLowPass24 = loadLanes (lanes.weights[1] + first);
    const DoubleLanes wHighPass24 = loadLanes (lanes.weights[3] + first);
    // A register none of whose lanes hears a second stage skips it: that is what every lane would do alone.
    const Mask runLowPass = wLowPass24 > (double) stageWeightThreshold;
    const Mask runHighPass = wHighPass24 > (double) stageWeightThreshold;
    DoubleLanes secondLowPass {};
    if (anyLane (runLowPass))
        secondLowPass = runStage (lanes.state[2] + first, lanes.state[3] + first, main.lowPass, g, secondDamping,
                                  secondDenominator, runLowPass)
                            .lowPass;
    DoubleLanes secondHighPass {};
    if (anyLane (runHighPass))
        secondHighPass = runStage (lanes.state[4] + first, lanes.state[5] + first, main.highPass, g, secondDamping,
                                   secondDenominator, runHighPass)
                             .highPass;

    DoubleLanes y = (loadLanes (lanes.weights[0] + first) * main.lowPass + wLowPass24 * secondLowPass
                     + loadLanes (lanes.weights[2] + first) * main.highPass + wHighPass24 * secondHighPass
                     + loadLanes (lanes.weights[4] + first) * bandPassOut + loadLanes (lanes.weights[5] + first) * notchOut)
                    * loadLanes (lanes.compensation + first);
    y = select (y < -outputLimit, broadcast (-outputLimit), y);
    y = select (outputLimit < y, broadcast (outputLimit), y);

    storeLanes (lanes.output + first, input + loadLanes (lanes.wet + first) * (y - input));
}

__attribute__ ((target_clones ("avx2", "default"))) void runFilterLanes (FilterLanes& lanes, int used, double sampleRate) noexcept
{
    for (int first = 0; first < used; first += driveLanes)
        runRegister (lanes, first, sampleRate);
}
} // namespace tesk::detail
