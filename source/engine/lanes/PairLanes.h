#pragma once

// The A/B pair's step after both oscillators are read, for up to eight voices side by side: the phases and
// the modulator's DC mean move, the voice is mixed, scaled, faded in from a steal and its sub phase moves.
// Each lane runs exactly the operations of the voice-by-voice step (the plain engine's phase step, then
// Engine::mixVoiceWithSub and the unfiltered finishVoice) in the same order, so every lane's bits are that
// step's bits, with one mix value for every lane or each lane's own (a route writes one); the phase
// wraps are x - floor (x), which is what unitFraction gives for every x, non-finite ones included.
//
// Threads: pure functions over caller-owned lanes; safe on any thread, never allocates, locks or waits.

#include <cstdint>

#include "engine/blocks/NoiseJump.h"

namespace tesk::detail
{
inline constexpr int pairLanes = 8;

/** What the pair's step moves, each value side by side across up to eight voices. The engine's own block of
    this state is stepped in place when every voice sounds. */
struct PairLaneState
{
    alignas (32) double phaseA[pairLanes];          // cycles
    alignas (32) double phaseB[pairLanes];
    alignas (32) double subPhase[pairLanes];
    alignas (32) double modulatorDcSum[pairLanes];  // the modulator's samples since its last cycle began
    alignas (32) int modulatorDcCount[pairLanes];
    alignas (32) float modulatorDcMean[pairLanes];  // its mean over the last whole cycle
    alignas (32) int declickRemaining[pairLanes];   // oversampled steps of the voice's fade from a steal
    alignas (32) float declickStart[pairLanes];
};

/** Copies lane `from` of one state into lane `to` of another: a voice's slot into a step's lane, and back. */
inline void copyLane (const PairLaneState& source, int from, PairLaneState& target, int to) noexcept
{
    target.phaseA[to] = source.phaseA[from];
    target.phaseB[to] = source.phaseB[from];
    target.subPhase[to] = source.subPhase[from];
    target.modulatorDcSum[to] = source.modulatorDcSum[from];
    target.modulatorDcCount[to] = source.modulatorDcCount[from];
    target.modulatorDcMean[to] = source.modulatorDcMean[from];
    target.declickRemaining[to] = source.declickRemaining[from];
    target.declickStart[to] = source.declickStart[from];
}

/** One step's inputs and results, each lane a voice. Idle lanes may hold anything finite or not: no lane
    reads another. */
struct PairLanes
{
    alignas (32) double frequencyA[pairLanes];
    alignas (32) double frequencyB[pairLanes];
    alignas (32) double subStep[pairLanes];
    alignas (32) float oA[pairLanes];
    alignas (32) float oB[pairLanes];
    alignas (32) float fmA[pairLanes];   // the extra oscillators' linear FM of A and B, scaled
    alignas (32) float fmB[pairLanes];
    alignas (32) float noise[pairLanes];
    alignas (32) float sub[pairLanes];   // the sub oscillator's sample at its level
    alignas (32) float extras[pairLanes];
    alignas (32) float gain[pairLanes];  // amplitude x velocity
    // results
    alignas (32) float x[pairLanes];      // the voice before its filters
    alignas (32) float output[pairLanes]; // the unfiltered voice's output, faded
};

/** Lanes 0 to n-1 of `target` take the states of the voices in `slots`; the lanes past them stand still at
    zero, in the state and in the step's inputs, so the step wastes no time on stale or odd values there. */
inline void gatherLanes (const PairLaneState& source, const int* slots, int n, PairLaneState& target,
                         PairLanes& inputs) noexcept
{
    for (int i = 0; i < n; ++i)
        copyLane (source, slots[i], target, i);
    for (int i = n; i < pairLanes; ++i)
    {
        target.phaseA[i] = target.phaseB[i] = target.subPhase[i] = target.modulatorDcSum[i] = 0.0;
        target.modulatorDcCount[i] = target.declickRemaining[i] = 0;
        target.modulatorDcMean[i] = target.declickStart[i] = 0.0f;
        inputs.frequencyA[i] = inputs.frequencyB[i] = inputs.subStep[i] = 0.0;
        inputs.oA[i] = inputs.oB[i] = inputs.fmA[i] = inputs.fmB[i] = 0.0f;
        inputs.extras[i] = inputs.gain[i] = inputs.sub[i] = inputs.noise[i] = 0.0f;
    }
}

/** Lanes 0 to n-1 of `source` go back to the voices in `slots`. */
inline void scatterLanes (const PairLaneState& source, int n, PairLaneState& target, const int* slots) noexcept
{
    for (int i = 0; i < n; ++i)
        copyLane (source, i, target, slots[i]);
}

/** A step's sum when no voice is filtered: every voice's faded output is its last one, and the outputs are
    summed in lane order, as voice by voice. `slot` maps a lane to its voice. */
template <typename Slot>
inline float sumUnfilteredLanes (const PairLanes& lanes, int n, Slot slot, float* lastOutput) noexcept
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        lastOutput[slot (i)] = lanes.output[i];
    for (int i = 0; i < n; ++i)
        sum += lanes.output[i];
    return sum;
}

/** What the step reads that is the same for every voice. */
struct PairStepSettings
{
    double rate4;
    float fmAmount, ring, levelA, levelB, noiseLevel;
    int declickLength; // the voice declick's length in oversampled steps, at least 1
    bool bModulatesA;
};

/** PairStepSettings' five mix values lane by lane, for a step whose voices' frames differ in them (a route
    writes one); each lane holds its voice's value, idle lanes anything finite. */
struct PairLaneMix
{
    alignas (32) float fmAmount[pairLanes];
    alignas (32) float ring[pairLanes];
    alignas (32) float levelA[pairLanes];
    alignas (32) float levelB[pairLanes];
    alignas (32) float noiseLevel[pairLanes];
};

/** The engine's white noise for the first `count` lanes, drawn from `state` in lane order by the engine's
    xorshift and scaled to [-1, 1) as the voice-by-voice step scales each draw; the other lanes take 0.
    Returns the state after the last draw. The draws run as one chain either way; on an AVX2 machine the
    chain stays in a vector register and the scaling runs in lanes. */
uint32_t drawNoiseLanes (uint32_t state, float* noise, int count) noexcept;

/** drawNoiseLanes from the chain while a voice may hear its noise (`heard`); otherwise the chain owes the
    draws and every lane takes 0. Either way a level of +0 or -0 adds a zero to the voice's mix, only its
    sign may differ; that sign could reach the mix only through a zero sum of the pair and sub plus extras
    of -0, and the extras, a sum begun at +0, are never -0: the mix keeps its bits. */
inline void drawNoiseLanes (NoiseChain& chain, float* noise, int count, bool heard) noexcept
{
    if (heard)
    {
        chain.state = drawNoiseLanes (chain.settled(), noise, count);
        return;
    }
    chain.owe ((uint64_t) count);
    for (int i = 0; i < pairLanes; ++i)
        noise[i] = 0.0f;
}

/** drawNoiseLanes for lanes that each hear their noise at their own `level`: all draw while any hears. Voice
    by voice a lane at +0 or -0 owes its draw and a later heard one settles the debt first, so every heard
    lane takes the same draw and the chain ends at the same place (a debt of the lanes after the last heard
    one reads the same, see NoiseChain::current). A quiet lane's draw times its level of +0 or -0 is a zero
    whose sign alone may differ from voice by voice, which keeps the mix's bits (see above). */
inline void drawNoiseLanes (NoiseChain& chain, float* noise, int count, const float* level) noexcept
{
    bool heard = false;
    for (int i = 0; i < count; ++i)
        heard = heard || level[i] != 0.0f;
    drawNoiseLanes (chain, noise, count, heard);
}

/** The same draws one after another, the way a machine without AVX2 takes. */
uint32_t drawNoiseLanesOneByOne (uint32_t state, float* noise, int count) noexcept;

/** One step of all eight lanes: in AVX2 lanes where the machine has them, else one lane after another. */
void stepPairLanes (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings) noexcept;

/** The way a machine without AVX2 takes (tests hold both ways to the same bits). */
void stepPairLanesOneByOne (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings) noexcept;

/** stepPairLanes with each lane's own mix values from `mix` in place of the settings' five. */
void stepPairLanes (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings,
                    const PairLaneMix& mix) noexcept;
void stepPairLanesOneByOne (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings,
                            const PairLaneMix& mix) noexcept;
} // namespace tesk::detail
