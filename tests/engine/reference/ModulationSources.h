#pragma once

// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

// The pieces of the modulation system that do not depend on an engine's state: the live route list, the
// record in which a voice's source values travel from the main engine to its unison layers, the drawn
// shape and contour readers, the sequencer's step arithmetic and the route quantiser.
//
// Threads: pure functions and plain records, safe on any thread; nothing here allocates, locks or waits.

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"
#include "processor/ParameterTable.h"

namespace tesk::reference
{
/** Source numbers of a route slot. */
enum ModulationSource
{
    sourceOff = 0,
    sourceLfo1 = 1,
    sourceModEnvelope = 2,
    sourceVelocity = 3,
    sourceKeyTracking = 4,
    sourceLfo2 = 5,
    sourceLfo3 = 6,
    sourceRandomHold = 7,
    sourceRandomSmooth = 8,
    sourceModWheel = 9,
    sourcePressure = 10,
    sourceMacro1 = 11,
    sourceMacro2 = 12,
    sourceSequencer = 13,
    sourceModEnvelope2 = 14,
};

/** One active route slot, resolved once per output sample. */
struct LiveRoute
{
    int source = 0;
    Param target = 0;
    float depth = 0.0f;
    float range = 0.0f; // the target's maximum minus minimum
    float gain = 1.0f;  // 1 - mute, so a mute fades
    bool quantise = false;
};

using LiveRoutes = std::array<LiveRoute, 12>;

/** A voice's source values in one oversampled step. The main engine leaves one per step and voice for its
    unison layers, which then skip computing their own. */
struct SharedModulation
{
    bool valid = false;
    float ampLevel = 0.0f;
    float envelope1Level = 0.0f;
    float envelope2Level = 0.0f;
    float sequencerValue = 0.0f;
    float lfo1 = 0.0f;
    float lfo2 = 0.0f;
    float lfo3 = 0.0f;
    int64_t stepCounter = 0;
    int step = 0;
    float stepPhase = 0.0f;
};

/** Fills `routes` from the smoothed values and returns how many slots are live. */
int collectRoutes (const std::array<float, numParams>& values, LiveRoutes& routes) noexcept;

/** The drawn shape at phase `phase` (cycles), interpolated linearly and wrapping from point 31 to point 0.
    `holdEnd` (a one-shot LFO past its end) gives the last point. */
float drawnShapeValue (const MotionShape& shape, double phase, bool holdEnd) noexcept;

/** The contour at x in [0, 1]. `ordered` promises that the x of the points in use never decrease (true for
    every valid contour), which allows a binary search with exactly the result of the linear one. */
float contourValue (const Breakpoints& contour, float x, bool ordered) noexcept;

/** True when the x of the contour's points in use never decrease (NaN counts as a decrease). */
bool contourOrdered (const Breakpoints& contour) noexcept;

/** The upper 32 bits of SplitMix64's output for `x`. */
uint32_t stepHash (uint64_t x) noexcept;

/** Remainder in [0, divisor) for a positive divisor, also for negative counters. */
inline int64_t wrapIndex (int64_t value, int64_t divisor) noexcept
{
    const int64_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

/** Floor division for a positive divisor, also for negative counters. */
inline int64_t floorDivide (int64_t value, int64_t divisor) noexcept
{
    const int64_t q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

/** The sequence step (0 to steps - 1) that step counter `counter` plays in direction `direction`. */
int sequencerStepAt (int64_t counter, int steps, int direction) noexcept;

/** Snaps a semitone offset to the minor scale 0, 2, 3, 5, 7, 8, 10 (octaves -5 to 5); the lower of two
    equally near notes wins. */
float quantiseMinor (float semitones) noexcept;

/** Rounds a semitone offset to the nearest whole semitone, halves away from zero. */
float quantiseSemitone (float semitones) noexcept;

/** x - floor(x): in [0, 1] (1 only by rounding of a tiny negative x), also for negative x. */
inline double fractionalPart (double x) noexcept
{
    return x - std::floor (x);
}
} // namespace tesk::reference
