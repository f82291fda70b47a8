// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

#include "engine/reference/ModulationSources.h"

#include <algorithm>
#include <cmath>

#include "engine/reference/Curve.h"
#include "engine/reference/Engine.h"
#include "engine/reference/Shared.h"
#include "engine/reference/TempoDivisions.h"

namespace tesk::reference
{
namespace
{
constexpr Param macro1Param = 49;
constexpr Param macro2Param = 50;
constexpr Param lfoClockParams[3] { 46, 47, 48 };
constexpr Param lfoModeParams[3] { 79, 80, 81 };
constexpr Param lfoPhaseParams[3] { 82, 83, 84 };
constexpr Param seqClockParam = 90;
constexpr Param seqQuantParam = 92;
constexpr Param seqModeParam = 93;
constexpr Param seqDirectionParam = 175;
constexpr Param seqSwingParam = 176;
// The gate, chance and tie settings are laid out as one value per step, read by adding a step
// index of 0 to 31 to these bases; the mutes are read the same way by slot index 0 to 11.
constexpr Param seqGateParams = 177;
constexpr Param seqChanceParams = 209;
constexpr Param seqTieParams = 241;
constexpr Param muteParams = 163;

// Scales a 32-bit hash into a fraction in [0, 1) for the chance roll.
constexpr double twoToMinus32 = 1.0 / 4294967296.0;

// Only routes into these targets may be snapped to semitones.
bool isSemitoneParam (Param p) noexcept
{
    return p == 6 || p == 14 || p == 103 || p == 112 || p == 121 || p == 130;
}
} // namespace

// Packs the active slots of the twelve, in slot order, into the front of routes and returns how
// many it wrote. A slot is skipped when its source truncates to 0, its depth is exactly 0, or its
// mute is effectively full.
int collectRoutes (const std::array<float, numParams>& values, LiveRoutes& routes) noexcept
{
    int count = 0;
    for (int s = 0; s < 12; ++s)
    {
        const auto q = (size_t) slotParams[(size_t) s];
        const int src = (int) values[q];
        if (src == 0)
            continue;
        const float depth = values[q + 2];
        if (depth == 0.0f)
            continue;
        const float mute = values[(size_t) (muteParams + s)];
        if (mute > 0.999999f)
            continue;

        // Depth is scaled by the target's full range, so a depth of 0.5 into a target spanning 24
        // moves it by 12 at a source value of 1.
        const Param target = routeTarget (values, s + 1);
        auto& route = routes[(size_t) count++];
        route.source = std::clamp (src, 0, 14);
        route.target = target;
        route.depth = depth;
        route.range = specs[(size_t) target].max - specs[(size_t) target].min;
        route.gain = 1.0f - mute;
        // Quantising is fixed here per route, but applyRoutes reads the quantise setting again to
        // choose semitones or the minor scale.
        route.quantise = src == sourceSequencer && isSemitoneParam (target) && values[seqQuantParam] > 0.5f;
    }
    return count;
}

// Reads a 32-point loop by linear interpolation. With holdEnd set it returns the last point, which
// a finished one-shot needs.
float drawnShapeValue (const MotionShape& shape, double phase, bool holdEnd) noexcept
{
    if (holdEnd)
        return shape[31];
    // At phase 0.99, z is 31.68, so i is 31 and the result lies 68% of the way from point 31
    // towards point 0.
    const auto z = (float) (phase * 32.0);
    const auto i = (size_t) wrapIndex ((int64_t) z, 32);
    const float next = shape[(i + 1) % 32];
    return shape[i] + (z - std::floor (z)) * (next - shape[i]);
}

bool contourOrdered (const Breakpoints& contour) noexcept
{
    // The count is clamped exactly as contourValue clamps it, so both look at the same points.
    const int count = std::clamp (contour.count, 1, Breakpoints::maxPoints);
    for (int i = 1; i < count; ++i)
        if (! (contour.points[(size_t) i].x >= contour.points[(size_t) (i - 1)].x))
            return false;
    return true;
}

// Returns the y of the segment holding x, shaped by the segment's curve.
float contourValue (const Breakpoints& contour, float x, bool ordered) noexcept
{
    // A count outside 2-65 never comes from a valid contour; keep every read inside the point array.
    const int count = std::clamp (contour.count, 1, Breakpoints::maxPoints);
    const auto* points = contour.points.data();

    // j ends as the first point past index 0 whose x exceeds the query; count means none does.
    int j = count;
    if (ordered)
    {
        // Binary search is only valid when contourOrdered found the x values non-decreasing;
        // otherwise the linear scan takes the first such point in array order.
        const auto* found = std::upper_bound (points + 1, points + count, x,
                                              [] (float value, const Breakpoints::Point& p) { return value < p.x; });
        j = (int) (found - points);
    }
    else
    {
        for (int i = 1; i < count; ++i)
            if (x < points[i].x)
            {
                j = i;
                break;
            }
    }

    // At or beyond the last x, and for a single-point contour, the value holds at the last y.
    if (j >= count)
        return points[count - 1].y;

    const auto& a = points[j - 1];
    const auto& b = points[j];
    // A hold segment keeps its start value flat until the next point.
    if (a.curve == Breakpoints::holdCurve)
        return a.y;
    // The floor on the width keeps coincident x values from dividing by zero. Queries before the
    // first point clamp t to 0 and give the first y. For points (0,0), (0.5,1), (1,0) and x 0.75,
    // a is the middle point and t starts at 0.5.
    float t = std::clamp ((x - a.x) / std::max (b.x - a.x, 1e-9f), 0.0f, 1.0f);
    t = bendProgress (t, a.curve);
    return a.y + (b.y - a.y) * t;
}

// Mixes a 64-bit value with shifts and multiplies and returns the top 32 bits, so equal inputs
// always give equal outputs.
uint32_t stepHash (uint64_t x) noexcept
{
    uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z = z ^ (z >> 31);
    return (uint32_t) (z >> 32);
}

// Maps a running step counter to a step index. Direction 1 runs backwards, 3 picks a repeatable
// pseudo-random step, and anything else runs forwards.
int sequencerStepAt (int64_t counter, int steps, int direction) noexcept
{
    const int64_t n = steps;
    if (direction == 1)
        return (int) (n - 1 - wrapIndex (counter, n));
    // Ping-pong repeats every 2n-2 counts without doubling the end steps: with 4 steps it plays
    // 0,1,2,3,2,1. With a single step it falls through to forwards.
    if (direction == 2 && n >= 2)
    {
        const int64_t u = wrapIndex (counter, 2 * n - 2);
        return (int) (u < n ? u : 2 * n - 2 - u);
    }
    if (direction == 3)
        return (int) (stepHash ((uint64_t) counter) % (uint64_t) n);
    return (int) wrapIndex (counter, n);
}

// Snaps to the nearest scale note between -60 and 70 semitones; values beyond that snap to an end.
// Candidates are tried in ascending order and only a strictly closer one replaces the best, so a
// tie goes to the lower note: 4 gives 3, and 1.4 gives 2.
float quantiseMinor (float semitones) noexcept
{
    constexpr int scale[] { 0, 2, 3, 5, 7, 8, 10 };
    float best = -60.0f;
    float bestDistance = std::abs (semitones - best);
    for (int octave = -5; octave <= 5; ++octave)
        for (int degree : scale)
        {
            const auto candidate = (float) (12 * octave + degree);
            const float distance = std::abs (semitones - candidate);
            if (distance < bestDistance)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
    return best;
}

// std::round sends halves away from zero, so 0.5 becomes 1 and -0.5 becomes -1.
float quantiseSemitone (float semitones) noexcept
{
    return std::round (semitones);
}

//==============================================================================================================
// The engine's modulation steps.

void Engine::advanceEngineClocks() noexcept
{
    // Each call moves a clock forward by rateHz / (4 · sampleRate) of a cycle.
    const double rate4 = sampleRate * 4.0;
    for (int k = 0; k < 3; ++k)
    {
        const int clock = (int) values[(size_t) lfoClockParams[k]];
        const int mode = (int) values[(size_t) lfoModeParams[k]];
        double rateHz = values[(size_t) rateParams[(size_t) k]];
        double beats = 1.0;
        if (clock != 0)
        {
            beats = clockBeats (clock);
            // A clocked LFO takes its rate from tempo: at 120 BPM and 1 beat it runs at 2 Hz.
            rateHz = tempo / (beats * 60.0);
        }
        // Clocked mode 2 locks to the host's song position when one is known; otherwise the shared
        // position is this clock's value from before this call's advance.
        stepLfoPositions[k] = (clock != 0 && mode == 2 && hasPosition) ? fractionalPart (ppqPosition / beats)
                                                                       : clockStates[k];
        clockStates[k] = fractionalPart (clockStates[k] + rateHz / rate4);
    }

    const double stepBeats = sequencerStepBeats ((int) values[seqClockParam]);
    stepSequencerPosition = hasPosition ? ppqPosition / stepBeats : clockStates[3];
    // The sequencer clock counts steps and is not wrapped, unlike the three LFO clocks.
    clockStates[3] += tempo / (stepBeats * 60.0 * rate4);

    // The song position is only advanced while the host plays, in beats per call.
    if (hasPosition && playing)
        ppqPosition += tempo / (rate4 * 60.0);
}

// Ticks the three envelopes, reads and advances the three LFOs, updates the random sources and
// then runs the sequencer, filling out with every value this voice's routes can read.
void Engine::computeModulation (Voice& voice, SharedModulation& out) noexcept
{
    const double rate4 = sampleRate * 4.0;
    const auto& v = values;

    out.ampLevel = voice.ampEnvelope.tick (v[22], v[23], v[24], rate4, v[279], v[280], v[281], false, 0.0f, 1.0f);
    out.envelope1Level = voice.modEnvelope.tick (v[26], v[27], v[28], rate4, v[273], v[274], v[275],
                                                 v[282] > 0.5f, v[283], v[284]);
    out.envelope2Level = voice.modEnvelope2.tick (v[85], v[86], v[87], rate4, v[276], v[277], v[278],
                                                  v[285] > 0.5f, v[286], v[287]);

    float lfoValues[3];
    for (int k = 0; k < 3; ++k)
    {
        const int mode = (int) v[(size_t) lfoModeParams[k]];
        const bool oneShot = mode == 3;
        // Modes 1 and 2 read the engine-wide position shared by all voices; other modes read this
        // voice's own clock, which advances below in every mode.
        const double base = (mode == 1 || mode == 2) ? stepLfoPositions[k] : voice.voiceLfoClocks[k];
        const float startPhase = v[(size_t) lfoPhaseParams[k]];
        double phase = base;
        if (startPhase != 0.0f)
        {
            phase = base + startPhase;
            // One-shot stops at the end of the cycle instead of wrapping.
            phase = oneShot ? std::min (phase, 1.0) : fractionalPart (phase);
        }

        // Qualified: the engine's own tesk::contourValue, found through the argument's namespace wherever the
        // engine's header shares the translation unit, takes the same arguments.
        if (breakpoints[k].enabled)
            lfoValues[k] = reference::contourValue (breakpoints[k], (float) std::clamp (phase, 0.0, 1.0),
                                                    contourOrderedFlags[k]);
        else
            lfoValues[k] = drawnShapeValue (lfoShapes[k], phase, oneShot && phase >= 1.0);

        sourcePositions[k] = (float) phase;

        const int clock = std::min ((int) v[(size_t) lfoClockParams[k]], 9);
        // A free-running rate includes the routed offset applyRoutes last stored and is kept
        // within 0.05 to 20 Hz.
        const double rateHz = clock >= 1
                                  ? tempo / (clockBeats (clock) * 60.0)
                                  : (double) std::clamp (v[(size_t) rateParams[(size_t) k]] + voice.rateOffsets[k], 0.05f, 20.0f);
        const double p = voice.voiceLfoClocks[k] + rateHz / rate4;
        // A new random value is drawn each time LFO 3 completes a cycle. A finished one-shot,
        // already held at 1, draws no more.
        if (k == 2 && p >= 1.0 && ! (oneShot && voice.voiceLfoClocks[2] >= 1.0))
        {
            voice.randomState = xorshift (voice.randomState);
            voice.randomHold = (float) ((double) voice.randomState * twoToMinus31 - 1.0);
        }
        voice.voiceLfoClocks[k] = oneShot ? std::min (p, 1.0) : p - std::floor (p);
    }
    out.lfo1 = lfoValues[0];
    out.lfo2 = lfoValues[1];
    out.lfo3 = lfoValues[2];

    // The smooth random source glides towards the held value, one step per call.
    voice.randomSmooth += (voice.randomHold - voice.randomSmooth) * slowSmoothing;

    computeSequencer (voice, out);
}

void Engine::computeSequencer (Voice& voice, SharedModulation& out) noexcept
{
    const auto& v = values;
    const int n = std::clamp ((int) v[seqStepsParam], 1, 32);
    const float swing = v[seqSwingParam];
    const int direction = (int) v[seqDirectionParam];
    const double stepBeats = sequencerStepBeats ((int) v[seqClockParam]);

    // The clamp keeps the position inside what the int64_t step counter can hold.
    const double position = std::clamp (v[seqModeParam] > 0.5f ? stepSequencerPosition : voice.sequencerClock, -1e12, 1e12);

    // Steps come in pairs; swing lengthens the first of each pair and shortens the second.
    const double pairs = std::floor (position * 0.5);
    // Steps are grouped in pairs: the first lasts d = 1 + swing steps and the second 2 - d. With
    // swing 0.2 at position 5.5, pairs is 2, r is 1.5 and r ≥ 1.2, so the counter is 5 and the
    // phase in the step is 0.3 / 0.8 = 0.375.
    const double r = position - 2.0 * pairs;
    const double d = 1.0 + (double) swing;
    const int64_t counter = 2 * (int64_t) pairs + (r >= d ? 1 : 0);
    const auto phaseInStep = (float) (r < d ? r / d : (r - d) / (2.0 - d));

    int step;
    // Forwards without swing takes the step straight from the position: 4 steps at position 5.5
    // give step 1, as the counter path would.
    if (direction == 0 && swing == 0.0f)
        step = (int) wrapIndex ((int64_t) std::floor (fractionalPart (position / n) * n), n);
    else
        step = sequencerStepAt (counter, n, direction);

    // The held step, tie state and gate roll are worked out again only when the counter moves, the
    // sequence changes or on the first call.
    if (counter != voice.sequencerLastStep || voice.sequencerGenerationSeen != sequenceGeneration
        || ! voice.sequencerStarted)
    {
        const int64_t cycle = (direction == 2 && n >= 2) ? 2 * (int64_t) n - 2 : (int64_t) n;
        const int64_t cycleStart = cycle * floorDivide (counter, cycle);
        auto stepOf = [&] (int64_t c) { return c == counter ? step : sequencerStepAt (c, n, direction); };

        int64_t origin = counter;
        // Walks back over steps that tie into their successor, never past the start of the current
        // cycle. This finds the step the tied run began on, whose value and gate roll the run
        // shares.
        while (origin > cycleStart && v[(size_t) (seqTieParams + stepOf (origin - 1))] >= 0.5f)
            --origin;
        voice.sequencerHeldStep = stepOf (origin);
        voice.stepTied = origin != counter;

        // The roll hashes the origin rather than the counter, so a tied run is gated all on or all
        // off, and replays the same way.
        const float chance = v[(size_t) (seqChanceParams + voice.sequencerHeldStep)];
        if (chance >= 1.0f)
            voice.stepGate = true;
        else if (chance <= 0.0f)
            voice.stepGate = false;
        else
            voice.stepGate = (double) stepHash ((uint64_t) origin + 0x12345678ull) * twoToMinus32 < (double) chance;

        voice.sequencerLastStep = counter;
        voice.sequencerGenerationSeen = sequenceGeneration;
    }

    float value = 0.0f;
    if (voice.stepGate)
    {
        const float gateLength = v[(size_t) (seqGateParams + step)];
        // A tied step, a step that ties on, or a full gate stays open for the whole step;
        // otherwise it closes once the phase reaches the gate length.
        const bool open = voice.stepTied || v[(size_t) (seqTieParams + step)] > 0.5f || gateLength >= 1.0f
                          || phaseInStep < gateLength;
        if (open)
            value = sequence[(size_t) (voice.stepTied ? voice.sequencerHeldStep : step)];
    }

    // Smoothing glides from the last value, including down to 0 when the gate closes. The first
    // call is skipped so a voice starts at its exact value.
    if (voice.sequencerStarted && v[seqSmoothParam] > 0.0f)
        value = voice.sequencerValue + (value - voice.sequencerValue) * sequencerSmoothingCoefficient;

    voice.sequencerValue = value;
    voice.sequencerStarted = true;
    voice.sequencerClock += tempo / (stepBeats * 60.0 * sampleRate * 4.0);

    out.sequencerValue = value;
    out.stepCounter = counter;
    out.step = step;
    out.stepPhase = phaseInStep;
}

void Engine::applyRoutes (Voice& voice, const SharedModulation& sources) noexcept
{
    // Live targets restart from their set values on each call, so several routes to one target add
    // up from the base.
    for (int i = 0; i < liveRouteCount; ++i)
        modulated[(size_t) liveRoutes[(size_t) i].target] = values[(size_t) liveRoutes[(size_t) i].target];

    const int c = std::clamp (voice.channel, 1, 16) - 1;
    for (int i = 0; i < liveRouteCount; ++i)
    {
        const auto& route = liveRoutes[(size_t) i];
        float source = 0.0f;
        switch (route.source)
        {
            case sourceLfo1: source = sources.lfo1; break;
            case sourceModEnvelope: source = sources.envelope1Level; break;
            case sourceVelocity: source = voice.velocity; break;
            case sourceKeyTracking: source = (float) (voice.note - 60) / 60.0f; break;
            case sourceLfo2: source = sources.lfo2; break;
            case sourceLfo3: source = sources.lfo3; break;
            case sourceRandomHold: source = voice.randomHold; break;
            case sourceRandomSmooth: source = voice.randomSmooth; break;
            case sourceModWheel: source = modWheel[c]; break;
            case sourcePressure: source = pressure[c]; break;
            case sourceMacro1: source = values[macro1Param]; break;
            case sourceMacro2: source = values[macro2Param]; break;
            case sourceSequencer: source = sources.sequencerValue; break;
            case sourceModEnvelope2: source = sources.envelope2Level; break;
            default: break;
        }

        float amount = source * route.depth * route.range * route.gain;
        // An amount is snapped after its depth, range and mute have scaled it, so the target moves
        // by whole semitones or scale notes.
        if (route.quantise)
            amount = values[seqQuantParam] >= 1.5f ? quantiseMinor (amount) : quantiseSemitone (amount);

        const auto& spec = specs[(size_t) route.target];
        auto& target = modulated[(size_t) route.target];
        // The clamp runs after each route, so when a target hits its limit the order of routes can
        // change the sum.
        target = std::clamp (target + amount, spec.min, spec.max);
    }

    // This passes each rate's routed change to computeModulation, which adds it to the
    // free-running LFO rate.
    for (int k = 0; k < 3; ++k)
        voice.rateOffsets[k] = modulated[(size_t) rateParams[(size_t) k]] - values[(size_t) rateParams[(size_t) k]];
}
} // namespace tesk::reference
