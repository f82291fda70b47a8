#pragma once

// The clocks a plain modulation step advances for every voice (the three LFO clocks, the sequencer clock and
// the random values LFO 3 draws), laid side by side by voice slot so that four voices step in one vector
// operation. An engine loads a voice's clocks at its first step of a sample and hands them back after the
// sample's last step; in between they are the voice's state.
//
// Threads: a plain record and a pure step, used on the audio thread by one engine; nothing here allocates,
// locks or waits.

#include <cstdint>

namespace tesk
{
struct PlainClocks
{
    static constexpr int voices = 8;
    static constexpr int steps = 4; // a sample's oversampled steps


    double lfoClocks[3][voices] {};
    double lfoIncrements[3][voices] {}; // each voice's clock step for its LFO rate offsets
    double lfoPhases[3][voices] {};     // each clock as it stood before the voice's last step
    double sequencerClocks[voices] {};
    double sequencerPositions[voices] {};
    float randomHolds[voices] {};
    float randomSmooths[voices] {};
    uint32_t randomStates[voices] {};

    // What each step of a sample stepped at once left in `lfoPhases`, `randomHolds` and `randomSmooths`.
    double stepLfoPhases[steps][3][voices] {};
    float stepRandomHolds[steps][voices] {};
    float stepRandomSmooths[steps][voices] {};
};

/** What every voice's step reads. */
struct PlainClockStep
{
    double sequencerIncrement = 0.0;
    double transportPosition = 0.0; // the engine's sequencer position, read when `transport`
    bool transport = false;
    float smoothing = 0.0f;         // the random smoother's coefficient
};

/** One oversampled step of the voices whose bits `active` sets, with the operations of a voice's own step
    to the bit: each LFO clock moves by its increment into [0, 1), LFO 3 passing 1 draws a new random
    value, the smoother follows it, and the sequencer takes its position before its clock moves. */
void advancePlainClocks (PlainClocks& clocks, uint32_t active, const PlainClockStep& step) noexcept;

/** A whole sample's steps of the voices whose bits `active` sets, each voice's clocks held in registers
    from the first step to the last: what advancePlainClocks() would leave after one step, `laterIncrements`
    then written into every active voice's LFO increments, and three steps more. With `keepSteps` each
    step's LFO phases and random values land in the `step...` arrays as well. The sequencer must follow its
    own clock (`step.transport` false), and the same voices must step all four times. */
void advancePlainClocksSample (PlainClocks& clocks, uint32_t active, const PlainClockStep& step,
                               const double (&laterIncrements)[3], bool keepSteps) noexcept;
} // namespace tesk
