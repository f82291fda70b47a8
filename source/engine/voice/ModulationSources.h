#pragma once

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

namespace tesk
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

/** Whether a source reads something of the voice itself (its velocity, key or random values) or of its MIDI
    channel, so that two voices whose modulation steps alike may still differ in it. */
constexpr bool sourceDiffersByVoice (int source) noexcept
{
    return source == sourceVelocity || source == sourceKeyTracking || source == sourceRandomHold
           || source == sourceRandomSmooth || source == sourceModWheel || source == sourcePressure;
}

/** One active route slot, resolved once per output sample. */
struct LiveRoute
{
    int source = 0;
    Param target = 0;
    float depth = 0.0f;
    float range = 0.0f; // the target's maximum minus minimum
    float gain = 1.0f;  // 1 - mute, so a mute fades
    bool quantise = false;
    float minimum = 0.0f; // the target's range
    float maximum = 0.0f;
};

using LiveRoutes = std::array<LiveRoute, 12>;

/** The live routes field by field, so that a voice's pass over many of them runs side by side. Rewritten
    whenever the live routes are; lanes past `count` hold inert values and are never written back. */
struct RouteLanes
{
    static constexpr int width = 16;
    static constexpr int fewest = 4; // fewer routes pick their sources one by one
    int count = 0;
    bool distinctTargets = true; // no two routes share a target: each target then takes exactly one route
    bool anyQuantised = false;
    // With distinct targets, the lane whose target is A's or B's tune and each LFO's rate (-1: none).
    int tuneLanes[2] { -1, -1 };
    int rateLanes[3] { -1, -1, -1 };
    int32_t source[width] {};
    int32_t target[width] {};
    float depth[width] {};
    float range[width] {};
    float gain[width] {};
    float minimum[width] {};
    float maximum[width] {};
    bool quantise[width] {};

    void take (const LiveRoutes& routes, int liveCount) noexcept;
    /** Whether a voice's routes run in the lanes: many of them, each into a target of its own. */
    bool used() const noexcept { return count >= fewest && distinctTargets; }
    /** `values` at every lane's target into `bases`, `width` of them. */
    void gatherBases (const float* values, float* bases) const noexcept
    {
        for (int i = 0; i < width; ++i)
            bases[i] = values[target[i]];
    }
};

/** Where a voice's frame takes lane results: `row[n]` is the result of lane `lanes[n]`. All twelve entries
    of `row` are written; the caller's count of them says which are read, and the lanes past it are 0. */
struct RouteFrameRow
{
    static constexpr int entries = 12;
    const int32_t* lanes = nullptr; // RouteLanes::width of them, each a lane
    float* row = nullptr;
};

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
    double lfoPhases[3] {}; // the LFO values are worked out only where read; these give them when needed
    float randomHold = 0.0f;   // the voice's random values after this step, for layers that mirror the leader
    float randomSmooth = 0.0f;
};

/** Fills `routes` from the smoothed values and returns how many slots are live. */
int collectRoutes (const std::array<float, numParams>& values, LiveRoutes& routes) noexcept;

/** True when one of the `count` parameters listed in `params` is one that collectRoutes() reads: when
    none is, the routes it collected before still stand. */
bool routeInputsAmong (const int16_t* params, int count) noexcept;

/** The drawn shape at phase `phase` (cycles), interpolated linearly and wrapping from point 31 to point 0.
    `holdEnd` (a one-shot LFO past its end) gives the last point. */
float drawnShapeValue (const MotionShape& shape, double phase, bool holdEnd) noexcept;

/** Where a voice last read a contour: the segment, and the bend exponent of its curve. A voice's LFO moves
    slowly through its contour, so the segment found last time usually holds again. The default matches
    nothing and is always checked before use. */
struct ContourCursor
{
    int segment = 0;
    float curve = 0.0f;
    float exponent = 1.0f; // 2^(2 x 0)
};

/** The contour at x in [0, 1]. `ordered` promises that the x of the points in use never decrease (true for
    every valid contour), which allows a binary search, or the cursor's segment, with exactly the result of
    the linear one. `cursor` may be null. */
float contourValue (const Breakpoints& contour, float x, bool ordered, ContourCursor* cursor = nullptr) noexcept;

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

/** The quantiser's snap of a route amount, to the minor scale or to whole semitones. */
inline float quantiseRouteAmount (float semitones, bool minorScale) noexcept
{
    return minorScale ? quantiseMinor (semitones) : quantiseSemitone (semitones);
}

/** x - floor(x): in [0, 1] (1 only by rounding of a tiny negative x), also for negative x. */
inline double fractionalPart (double x) noexcept
{
    return x - std::floor (x);
}
} // namespace tesk
