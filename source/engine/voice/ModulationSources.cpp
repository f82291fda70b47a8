#include "engine/voice/ModulationSources.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/blocks/Curve.h"
#include "engine/blocks/OscillatorCore.h"
#include "engine/blocks/TempoDivisions.h"
#include "engine/lanes/RouteLaneSums.h"
#include "engine/voice/Engine.h"

namespace tesk
{
namespace
{
constexpr Param macro1Param = 49;
constexpr Param macro2Param = 50;
constexpr Param lfoClockParams[3] { 46, 47, 48 };
constexpr Param lfoModeParams[3] { 79, 80, 81 };
constexpr Param lfoPhaseParams[3] { 82, 83, 84 };
constexpr Param seqStepsParam = 89;
constexpr Param seqClockParam = 90;
constexpr Param seqSmoothParam = 91;
constexpr Param seqQuantParam = 92;
constexpr Param seqModeParam = 93;
constexpr Param seqDirectionParam = 175;
constexpr Param seqSwingParam = 176;
constexpr Param seqGateParams = 177;
constexpr Param seqChanceParams = 209;
constexpr Param seqTieParams = 241;
constexpr Param muteParams = 163;

constexpr double twoToMinus31 = 1.0 / 2147483648.0;
constexpr double twoToMinus32 = 1.0 / 4294967296.0;

bool isSemitoneParam (Param p) noexcept
{
    return p == 6 || p == 14 || p == 103 || p == 112 || p == 121 || p == 130;
}

uint32_t xorshift (uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}
} // namespace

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

        const Param target = routeTarget (values, s + 1);
        auto& route = routes[(size_t) count++];
        route.source = std::clamp (src, 0, 14);
        route.target = target;
        route.depth = depth;
        route.range = specs[(size_t) target].max - specs[(size_t) target].min;
        route.gain = 1.0f - mute;
        route.quantise = src == sourceSequencer && isSemitoneParam (target) && values[seqQuantParam] > 0.5f;
        route.minimum = specs[(size_t) target].min;
        route.maximum = specs[(size_t) target].max;
    }
    return count;
}

namespace
{
/** Every value collectRoutes() reads: each slot's source, destination, depth, mute and its three further
    destinations, and the quantiser switch. */
constexpr auto routeInputs = []
{
    std::array<bool, numParams> read {};
    for (int s = 0; s < 12; ++s)
    {
        const auto q = (size_t) slotParams[(size_t) s];
        read[q] = read[q + 1] = read[q + 2] = true;
        read[(size_t) (muteParams + s)] = true;
        read[(size_t) slotExtDestination (s + 1)] = true;
        read[(size_t) slotDepthDestination (s + 1)] = true;
        read[(size_t) slotFxDestination (s + 1)] = true;
    }
    read[(size_t) seqQuantParam] = true;
    return read;
}();
} // namespace

bool routeInputsAmong (const int16_t* params, int count) noexcept
{
    for (int n = 0; n < count; ++n)
        if (routeInputs[(size_t) params[n]])
            return true;
    return false;
}

float drawnShapeValue (const MotionShape& shape, double phase, bool holdEnd) noexcept
{
    if (holdEnd)
        return shape[31];
    const auto z = (float) (phase * 32.0);
    const auto i = (size_t) wrapIndex ((int64_t) z, 32);
    const float next = shape[(i + 1) % 32];
    return shape[i] + (z - std::floor (z)) * (next - shape[i]);
}

bool contourOrdered (const Breakpoints& contour) noexcept
{
    const int count = std::clamp (contour.count, 1, Breakpoints::maxPoints);
    for (int i = 1; i < count; ++i)
        if (! (contour.points[(size_t) i].x >= contour.points[(size_t) (i - 1)].x))
            return false;
    return true;
}

float contourValue (const Breakpoints& contour, float x, bool ordered, ContourCursor* cursor) noexcept
{
    // A count outside 2-65 never comes from a valid contour; keep every read inside the point array.
    const int count = std::clamp (contour.count, 1, Breakpoints::maxPoints);
    const auto* points = contour.points.data();

    // j: the first point after x (count when none is). For ordered points the cursor's segment is that
    // point exactly when x lies below it and not below the one before.
    int j = -1;
    if (ordered && cursor != nullptr)
    {
        const int s = cursor->segment;
        if (s >= 1 && s < count && x < points[s].x && (s == 1 || ! (x < points[s - 1].x)))
            j = s;
        else if (s == count && ! (x < points[count - 1].x))
            j = count;
    }
    if (j < 0)
    {
        j = count;
        if (ordered)
        {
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
        if (cursor != nullptr)
            cursor->segment = j;
    }

    if (j >= count)
        return points[count - 1].y;

    const auto& a = points[j - 1];
    const auto& b = points[j];
    if (a.curve == Breakpoints::holdCurve)
        return a.y;
    float t = std::clamp ((x - a.x) / std::max (b.x - a.x, 1e-9f), 0.0f, 1.0f);
    if (a.curve != 0.0f)
    {
        float exponent;
        if (cursor != nullptr)
        {
            if (std::bit_cast<uint32_t> (a.curve) != std::bit_cast<uint32_t> (cursor->curve))
            {
                cursor->curve = a.curve;
                cursor->exponent = curveExponent (a.curve);
            }
            exponent = cursor->exponent;
        }
        else
        {
            exponent = curveExponent (a.curve);
        }
        t = bendProgress (t, a.curve, exponent);
    }
    return a.y + (b.y - a.y) * t;
}

uint32_t stepHash (uint64_t x) noexcept
{
    uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z = z ^ (z >> 31);
    return (uint32_t) (z >> 32);
}

int sequencerStepAt (int64_t counter, int steps, int direction) noexcept
{
    const int64_t n = steps;
    if (direction == 1)
        return (int) (n - 1 - wrapIndex (counter, n));
    if (direction == 2 && n >= 2)
    {
        const int64_t u = wrapIndex (counter, 2 * n - 2);
        return (int) (u < n ? u : 2 * n - 2 - u);
    }
    if (direction == 3)
        return (int) (stepHash ((uint64_t) counter) % (uint64_t) n);
    return (int) wrapIndex (counter, n);
}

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

float quantiseSemitone (float semitones) noexcept
{
    // std::round without the library call: truncate, step away from zero on a half or more, keep the sign
    // of a zero. The difference to the truncated value is exact below 2^22.
    if (! (std::abs (semitones) < 4194304.0f))
        return std::round (semitones);
    float whole = (float) (int32_t) semitones;
    if (std::abs (semitones - whole) >= 0.5f)
        whole += semitones > 0.0f ? 1.0f : -1.0f;
    return std::copysign (whole, semitones);
}

//==============================================================================================================
// The engine's modulation steps.

void Engine::prepareEngineClocks() noexcept
{
    const double rate4 = sampleRate * 4.0;
    auto& c = clockSteps;
    for (int k = 0; k < 3; ++k)
    {
        const int clock = (int) values[(size_t) lfoClockParams[k]];
        const int mode = (int) values[(size_t) lfoModeParams[k]];
        double rateHz = values[(size_t) rateParams[(size_t) k]];
        double beats = 1.0;
        if (clock != 0)
        {
            beats = clockBeats (clock);
            rateHz = tempo / (beats * 60.0);
        }
        c.lfoBeats[k] = beats;
        c.lfoFollowsPosition[k] = clock != 0 && mode == 2 && hasPosition;
        c.lfoIncrements[k] = rateHz / rate4;
    }
    c.sequencerStepBeats = sequencerStepBeats ((int) values[seqClockParam]);
    c.sequencerIncrement = tempo / (c.sequencerStepBeats * 60.0 * rate4);
    c.ppqIncrement = hasPosition && playing ? tempo / (rate4 * 60.0) : 0.0;
}

void Engine::advanceEngineClocks() noexcept
{
    // x - floor(x) through detail::unitFraction, which gives the same bits without the library call for
    // the usual x in [0, 2).
    const auto& c = clockSteps;
    for (int k = 0; k < 3; ++k)
    {
        stepLfoPositions[k] = c.lfoFollowsPosition[k] ? detail::unitFraction (ppqPosition / c.lfoBeats[k])
                                                      : clockStates[k];
        clockStates[k] = detail::unitFraction (clockStates[k] + c.lfoIncrements[k]);
    }

    stepSequencerPosition = hasPosition ? ppqPosition / c.sequencerStepBeats : clockStates[3];
    clockStates[3] += c.sequencerIncrement;

    if (hasPosition && playing)
        ppqPosition += c.ppqIncrement;
}

float Engine::lfoValue (int k, double phase, ContourCursor* cursor) const noexcept
{
    if (breakpoints[k].enabled)
        return contourValue (breakpoints[k], (float) std::clamp (phase, 0.0, 1.0), contourOrderedFlags[k], cursor);
    return drawnShapeValue (lfoShapes[k], phase, plan.lfos[k].oneShot && phase >= 1.0);
}

namespace
{
/** A voice LFO clock's step: a route offset moves only the free rate, and only of this voice. */
[[gnu::always_inline]] inline double voiceLfoIncrement (const Engine::RenderPlan::Lfo& lfo, float rateOffset, double rate4) noexcept
{
    double increment = lfo.increment;
    if (! lfo.synced && rateOffset != 0.0f)
        increment = (double) std::clamp (lfo.rateHz + rateOffset, 0.05f, 20.0f) / rate4;
    return increment;
}

/** The voice's next random value, drawn at the end of each LFO 3 cycle. */
[[gnu::always_inline]] inline void drawRandom (Voice& voice) noexcept
{
    voice.randomState = xorshift (voice.randomState);
    voice.randomHold = (float) ((double) voice.randomState * twoToMinus31 - 1.0);
}
} // namespace

template <bool plainLfo>
[[gnu::always_inline]] inline void Engine::advanceLfoClock (int k, const RenderPlan::Lfo& lfo, double rate4, Voice& voice,
                                                          SharedModulation& out) noexcept
{
    // `plainLfo`: the common set-up (own clock, no start phase, not one-shot, value nobody reads), known when
    // compiled, so its step carries none of the other set-ups' tests.
    const bool engineClock = ! plainLfo && lfo.engineClock;
    const bool oneShot = ! plainLfo && lfo.oneShot;
    const double base = engineClock ? stepLfoPositions[k] : voice.voiceLfoClocks[k];
    double phase = base;
    if (! plainLfo && lfo.startPhase != 0.0f)
    {
        phase = base + lfo.startPhase;
        phase = oneShot ? std::min (phase, 1.0) : detail::unitFraction (phase);
    }
    voice.lfoPhases[k] = phase;
    out.lfoPhases[k] = phase;
    // An LFO's value is worked out here only when a route reads it; the display takes the last voice's
    // from the phase kept in the voice.
    const float value = ! plainLfo && lfo.valueNeeded ? lfoValue (k, phase, &voice.contourCursors[k]) : 0.0f;
    (k == 0 ? out.lfo1 : (k == 1 ? out.lfo2 : out.lfo3)) = value;

    const double p = voice.voiceLfoClocks[k] + voiceLfoIncrement (lfo, voice.rateOffsets[k], rate4);
    if (k == 2 && p >= 1.0 && ! (oneShot && voice.voiceLfoClocks[2] >= 1.0))
        drawRandom (voice);
    voice.voiceLfoClocks[k] = oneShot ? std::min (p, 1.0) : detail::unitFraction (p);
}

[[gnu::always_inline]] inline void Engine::stepRandomInStep (Voice& voice, const RenderPlan::Lfo& lfo3, double rate4,
                                                           float smoothing) noexcept
{
    // advanceLfoClock's test for LFO 3's cycle end, on the voice's clock before the step, then the smoothing.
    const double p = voice.voiceLfoClocks[2] + voiceLfoIncrement (lfo3, voice.rateOffsets[2], rate4);
    if (p >= 1.0 && ! (lfo3.oneShot && voice.voiceLfoClocks[2] >= 1.0))
        drawRandom (voice);
    voice.randomSmooth += (voice.randomHold - voice.randomSmooth) * smoothing;
}

namespace
{
/** What a modulation step writes into a voice's record; the sequencer's part only when the step works out
    the value. */
void takeStepSources (SharedModulation& to, const SharedModulation& from, bool sequencerValue) noexcept
{
    to.ampLevel = from.ampLevel;
    to.envelope1Level = from.envelope1Level;
    to.envelope2Level = from.envelope2Level;
    to.lfo1 = from.lfo1;
    to.lfo2 = from.lfo2;
    to.lfo3 = from.lfo3;
    for (int k = 0; k < 3; ++k)
        to.lfoPhases[k] = from.lfoPhases[k];
    if (sequencerValue)
    {
        to.sequencerValue = from.sequencerValue;
        to.stepCounter = from.stepCounter;
        to.step = from.step;
        to.stepPhase = from.stepPhase;
    }
}
} // namespace

uint32_t Engine::computeModulation (const int* active, int count, SharedModulation* const* records) noexcept
{
    // The plan's LFO settings are held in locals: the voices' records are written through pointers the
    // compiler cannot tell apart from the plan, so it would reload it voice by voice.
    const RenderPlan::Lfo lfos[3] { plan.lfos[0], plan.lfos[1], plan.lfos[2] };
    bool plain = true;
    for (const auto& lfo : lfos)
        plain = plain && ! lfo.engineClock && lfo.startPhase == 0.0f && ! lfo.valueNeeded && ! lfo.oneShot;
    const double rate4 = plan.rate4;
    const float smoothing = slowSmoothing;
    const bool valueNow = plan.sequencerValueEveryStep;
    const bool transport = plan.sequenceTransport;
    const double transportPosition = stepSequencerPosition;
    const double sequencerIncrement = plan.sequencerIncrement;

    // Voices struck together step in step: a voice that stands where the one before it stood takes that
    // voice's step instead of repeating it. Both stand where they did before any voice of this step moves.
    uint32_t inStep = 0;
    for (int i = 1; i < count; ++i)
    {
        const auto& voice = voices[active[i]];
        const auto& before = voices[active[i - 1]];
        bool sameOffsets = true;
        for (int k = 0; k < 3; ++k)
            sameOffsets = sameOffsets && std::bit_cast<uint32_t> (voice.rateOffsets[k]) == std::bit_cast<uint32_t> (before.rateOffsets[k]);
        if ((stepPartners[active[i]] == active[i - 1] && sameOffsets) || sameModulationStep (voice, before))
            inStep |= 1u << i;
    }
    for (int i = 0; i < count; ++i)
        stepPartners[active[i]] = (int8_t) (((inStep >> i) & 1u) != 0 ? active[i - 1] : -1);

    for (int i = 0; i < count; ++i)
    {
        auto& voice = voices[active[i]];
        auto& out = *records[i];
        if (((inStep >> i) & 1u) != 0)
        {
            stepRandomInStep (voice, lfos[2], rate4, smoothing);
            copyModulationStep (voice, voices[active[i - 1]]);
            takeStepSources (out, *records[i - 1], valueNow);
            continue;
        }
        out.ampLevel = voice.ampEnvelope.tick (plan.envelopes[0]);
        out.envelope1Level = voice.modEnvelope.tick (plan.envelopes[1]);
        out.envelope2Level = voice.modEnvelope2.tick (plan.envelopes[2]);

        if (plain)
        {
            advanceLfoClock<true> (0, lfos[0], rate4, voice, out);
            advanceLfoClock<true> (1, lfos[1], rate4, voice, out);
            advanceLfoClock<true> (2, lfos[2], rate4, voice, out);
        }
        else
        {
            advanceLfoClock<false> (0, lfos[0], rate4, voice, out);
            advanceLfoClock<false> (1, lfos[1], rate4, voice, out);
            advanceLfoClock<false> (2, lfos[2], rate4, voice, out);
        }

    voice.randomSmooth += (voice.randomHold - voice.randomSmooth) * smoothing;
        if (valueNow)
        {
            computeSequencer (voice, out, true);
        }
        else
        {
            // computeSequencer's steps when the value waits for the end of the sample.
            voice.sequencerPosition = std::clamp (transport ? transportPosition : voice.sequencerClock, -1e12, 1e12);
            voice.sequencerClock += sequencerIncrement;
        }
    }

    if (count > 0)
        for (int k = 0; k < 3; ++k)
            sourcePositions[k] = (float) voices[active[count - 1]].lfoPhases[k];
    return inStep;
}

namespace
{
/** Where a sequencer position falls: the step counter (swing pairs a long and a short step) and the
    phase within that step. */
struct SequencerPlace
{
    int64_t counter;
    double withinPair; // r: 0 <= r < 2
};

inline SequencerPlace placeOf (double position, double swingLength) noexcept
{
    const double pairs = detail::floorOf (position * 0.5);
    const double r = position - 2.0 * pairs;
    return { 2 * (int64_t) pairs + (r >= swingLength ? 1 : 0), r };
}


/** 1 / n where that is a power of two, whose product equals the quotient to the bit (both round the
    same exact value); 0 for the step counts that need the division. */
constexpr auto exactStepReciprocals = []
{
    std::array<double, 33> r {};
    for (int n = 1; n <= 32; n *= 2)
        r[(size_t) n] = 1.0 / n;
    return r;
}();
} // namespace

int Engine::sequencerStepOf (double position, int64_t counter) const noexcept
{
    const int n = plan.sequenceSteps;
    if (plan.plainOrder)
    {
        // floor(frac(position / n) x n) lies in 0 ... n, so the wrap only has n itself to fold.
        const double reciprocal = exactStepReciprocals[(size_t) std::clamp (n, 0, 32)];
        const double cycles = reciprocal != 0.0 ? position * reciprocal : position / n;
        const auto whole = (int64_t) detail::floorOf ((cycles - detail::floorOf (cycles)) * n);
        return whole == n ? 0 : (int) whole;
    }
    return sequencerStepAt (counter, n, plan.sequenceDirection);
}

void Engine::computeSequencer (Voice& voice, SharedModulation& out, bool valueNow) noexcept
{
    voice.sequencerPosition = std::clamp (plan.sequenceTransport ? stepSequencerPosition : voice.sequencerClock,
                                          -1e12, 1e12);

    // Without smoothing, routes from the sequencer or layers reading this voice, the step decision and the
    // value depend only on the position, the values and the sequence generation, which hold still for the
    // sample: both are worked out once, after the voice's last step of the sample (settleSequencerStep).
    if (valueNow)
    {
        settleSequencerStep (voice);
        float value = sequencerOutput (voice, out);
        if (voice.sequencerStarted && plan.sequenceSmoothing)
            value = voice.sequencerValue + (value - voice.sequencerValue) * sequencerSmoothingCoefficient;
        voice.sequencerValue = value;
        out.sequencerValue = value;
        voice.sequencerStarted = true;
    }
    voice.sequencerClock += plan.sequencerIncrement;
}

namespace
{
/** Everything of a voice that its step decision and sequencer value read besides its position: the flags,
    the last step, the generation and the held step lie in one run of the record, compared and copied in a
    few wide moves. The bytes between the fields take part too; where two voices differ only there, the
    later one works its step out itself, which gives the same results. */
constexpr size_t sequencerRunBegin = offsetof (Voice, sequencerStarted);
constexpr size_t sequencerRunSize = offsetof (Voice, stepTied) + sizeof (bool) - sequencerRunBegin;
static_assert (offsetof (Voice, sequencerLastStep) > sequencerRunBegin && offsetof (Voice, sequencerGenerationSeen) > sequencerRunBegin
               && offsetof (Voice, sequencerHeldStep) > sequencerRunBegin && offsetof (Voice, stepGate) > sequencerRunBegin
               && offsetof (Voice, stepTied) >= offsetof (Voice, stepGate) && offsetof (Voice, stepTied) > offsetof (Voice, sequencerHeldStep)
               && offsetof (Voice, sequencerHeldStep) > offsetof (Voice, sequencerGenerationSeen)
               && offsetof (Voice, sequencerGenerationSeen) > offsetof (Voice, sequencerLastStep));

struct SequencerInputs
{
    uint64_t positionBits;
    unsigned char run[sequencerRunSize];

    static SequencerInputs of (const Voice& voice) noexcept
    {
        SequencerInputs inputs;
        inputs.positionBits = std::bit_cast<uint64_t> (voice.sequencerPosition);
        std::memcpy (inputs.run, reinterpret_cast<const unsigned char*> (&voice) + sequencerRunBegin, sequencerRunSize);
        return inputs;
    }

    bool matches (const Voice& voice) const noexcept
    {
        return positionBits == std::bit_cast<uint64_t> (voice.sequencerPosition)
               && std::memcmp (run, reinterpret_cast<const unsigned char*> (&voice) + sequencerRunBegin, sequencerRunSize) == 0;
    }
};
} // namespace

void Engine::finishSequencers (uint32_t rendered, int lastVoice, SharedModulation& lastSources) noexcept
{
    // Voices struck together, as in a chord, run their sequencer clocks in step: a voice whose inputs match
    // those of the voice worked out before it takes that voice's results.
    const Voice* previous = nullptr;
    SequencerInputs previousInputs {};
    SharedModulation previousStep;
    for (int v = 0; v < numVoices; ++v)
    {
        if (((rendered >> v) & 1u) == 0)
            continue;
        auto& voice = voices[v];
        if (previous != nullptr && previousInputs.matches (voice))
        {
            // The run as settleSequencerStep() left it in `previous`, its started flag set.
            std::memcpy (reinterpret_cast<unsigned char*> (&voice) + sequencerRunBegin,
                         reinterpret_cast<const unsigned char*> (previous) + sequencerRunBegin, sequencerRunSize);
            voice.sequencerValue = previous->sequencerValue;
        }
        else
        {
            previousInputs = SequencerInputs::of (voice);
            settleSequencerStep (voice);
            voice.sequencerStarted = true;
            voice.sequencerValue = sequencerOutput (voice, previousStep);
        }
        previous = &voice;
        if (v == lastVoice)
        {
            lastSources.sequencerValue = previousStep.sequencerValue;
            lastSources.stepCounter = previousStep.stepCounter;
            lastSources.step = previousStep.step;
            lastSources.stepPhase = previousStep.stepPhase;
        }
    }
}

void Engine::settleSequencerStep (Voice& voice) noexcept
{
    const auto& v = values;
    const int n = plan.sequenceSteps;
    const int direction = plan.sequenceDirection;
    const double position = voice.sequencerPosition;
    const auto place = placeOf (position, plan.swingLength);
    const int64_t counter = place.counter;

    if (counter != voice.sequencerLastStep || voice.sequencerGenerationSeen != sequenceGeneration
        || ! voice.sequencerStarted)
    {
        const int step = sequencerStepOf (position, counter);
        const int64_t cycle = (direction == 2 && n >= 2) ? 2 * (int64_t) n - 2 : (int64_t) n;
        const int64_t cycleStart = cycle * floorDivide (counter, cycle);
        auto stepOf = [&] (int64_t c) { return c == counter ? step : sequencerStepAt (c, n, direction); };

        int64_t origin = counter;
        while (origin > cycleStart && v[(size_t) (seqTieParams + stepOf (origin - 1))] >= 0.5f)
            --origin;
        voice.sequencerHeldStep = stepOf (origin);
        voice.stepTied = origin != counter;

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
}

float Engine::sequencerOutput (const Voice& voice, SharedModulation& out) const noexcept
{
    const auto& v = values;
    const double position = voice.sequencerPosition;
    const auto place = placeOf (position, plan.swingLength);
    const double r = place.withinPair;
    const double d = plan.swingLength;
    // Without swing both divisions are by exactly 1, which changes nothing.
    const auto phaseInStep = (float) (d == 1.0 ? (r < d ? r : r - d) : (r < d ? r / d : (r - d) / (2.0 - d)));
    const int step = sequencerStepOf (position, place.counter);

    float value = 0.0f;
    if (voice.stepGate)
    {
        const float gateLength = v[(size_t) (seqGateParams + step)];
        const bool open = voice.stepTied || v[(size_t) (seqTieParams + step)] > 0.5f || gateLength >= 1.0f
                          || phaseInStep < gateLength;
        if (open)
            value = sequence[(size_t) (voice.stepTied ? voice.sequencerHeldStep : step)];
    }

    out.sequencerValue = value;
    out.stepCounter = place.counter;
    out.step = step;
    out.stepPhase = phaseInStep;
    return value;
}

void RouteLanes::take (const LiveRoutes& routes, int liveCount) noexcept
{
    count = liveCount;
    distinctTargets = true;
    anyQuantised = false;
    for (int i = 0; i < width; ++i)
    {
        // Lanes past the live routes read source 0 and value 0, and are never written back.
        const LiveRoute route = i < liveCount ? routes[(size_t) i] : LiveRoute {};
        source[i] = route.source;
        target[i] = route.target;
        depth[i] = route.depth;
        range[i] = route.range;
        gain[i] = route.gain;
        minimum[i] = route.minimum;
        maximum[i] = route.maximum;
        quantise[i] = route.quantise;
        anyQuantised = anyQuantised || route.quantise;
        for (int j = 0; j < i && i < liveCount; ++j)
            distinctTargets = distinctTargets && target[j] != route.target;
    }
    tuneLanes[0] = tuneLanes[1] = -1;
    rateLanes[0] = rateLanes[1] = rateLanes[2] = -1;
    for (int i = liveCount - 1; i >= 0; --i)
    {
        tuneLanes[0] = target[i] == 6 ? i : tuneLanes[0];
        tuneLanes[1] = target[i] == 14 ? i : tuneLanes[1];
        for (int k = 0; k < 3; ++k)
            rateLanes[k] = target[i] == rateParams[(size_t) k] ? i : rateLanes[k];
    }
}

namespace
{
/** Route source `number`'s value for a voice's step (0 for an unknown number). */
[[gnu::always_inline]] inline float routeSource (const Engine& engine, int number, const Voice& voice,
                                                 const SharedModulation& sources, int channel) noexcept
{
    switch (number)
    {
        case sourceLfo1: return sources.lfo1;
        case sourceModEnvelope: return sources.envelope1Level;
        case sourceVelocity: return voice.velocity;
        case sourceKeyTracking: return (float) (voice.note - 60) / 60.0f;
        case sourceLfo2: return sources.lfo2;
        case sourceLfo3: return sources.lfo3;
        case sourceRandomHold: return voice.randomHold;
        case sourceRandomSmooth: return voice.randomSmooth;
        case sourceModWheel: return engine.modWheel[channel];
        case sourcePressure: return engine.pressure[channel];
        case sourceMacro1: return engine.values[macro1Param];
        case sourceMacro2: return engine.values[macro2Param];
        case sourceSequencer: return sources.sequencerValue;
        case sourceModEnvelope2: return sources.envelope2Level;
        default: return 0.0f;
    }
}

/** Every source's value for a voice's step, indexed by source number. */
[[gnu::always_inline]] inline RouteSourceTable sourceTableOf (const Engine& engine, const Voice& voice,
                                                              const SharedModulation& sources) noexcept
{
    RouteSourceTable table;
    const int channel = std::clamp (voice.channel, 1, 16) - 1;
    for (int number = 0; number < 15; ++number)
        table.values[number] = routeSource (engine, number, voice, sources, channel);
    return table;
}

/** Whether the quantiser snaps route amounts to the minor scale rather than to semitones. */
[[gnu::always_inline]] inline bool quantisesToMinor (const Engine& engine) noexcept
{
    return engine.values[seqQuantParam] >= 1.5f;
}
} // namespace

void Engine::applyRoutes (Voice& voice, const SharedModulation& sources) noexcept
{
    const auto apply = [this] (const LiveRoute& route, float source)
    {
        float amount = source * route.depth * route.range * route.gain;
        if (route.quantise)
            amount = quantiseRouteAmount (amount, quantisesToMinor (*this));

        auto& target = modulated[(size_t) route.target];
        target = std::clamp (target + amount, route.minimum, route.maximum);
    };

    const int c = std::clamp (voice.channel, 1, 16) - 1;

    // A few routes pick their sources one by one; many read them from a table filled once per voice and
    // step, instead of each jumping through the switch.
    const bool inLanes = routeLanes.used();
    if (! inLanes)
        for (int i = 0; i < liveRouteCount; ++i)
            modulated[(size_t) liveRoutes[(size_t) i].target] = values[(size_t) liveRoutes[(size_t) i].target];

    if (liveRouteCount < RouteLanes::fewest)
    {
        for (int i = 0; i < liveRouteCount; ++i)
            apply (liveRoutes[(size_t) i], routeSource (*this, liveRoutes[(size_t) i].source, voice, sources, c));
    }
    else if (inLanes)
    {
        alignas (32) float bases[RouteLanes::width], result[RouteLanes::width];
        routeLanes.gatherBases (values.data(), bases);
        routeLaneResults (voice, sources, bases, result);
        for (int i = 0; i < routeLanes.count; ++i)
            modulated[(size_t) routeLanes.target[i]] = result[i];
    }
    else
    {
        const RouteSourceTable table = sourceTableOf (*this, voice, sources);
        for (int i = 0; i < liveRouteCount; ++i)
            apply (liveRoutes[(size_t) i], table.values[(size_t) liveRoutes[(size_t) i].source]); // held to 0-14
    }

    for (int k = 0; k < 3; ++k)
        voice.rateOffsets[k] = modulated[(size_t) rateParams[(size_t) k]] - values[(size_t) rateParams[(size_t) k]];
}

namespace
{
// routeLaneResults' two versions, chosen once when the program loads. Each makes the source table where its
// sums read it: the AVX2 one builds its vectors from the sources themselves.
__attribute__ ((target ("default"))) void laneResultsChosen (const Engine& engine, const Voice& voice,
                                                            const SharedModulation& sources, const float* bases,
                                                            float* result, RouteFrameRow frame) noexcept
{
    routeLaneSumsOneByOne (engine.routeLanes, sourceTableOf (engine, voice, sources), bases, quantisesToMinor (engine),
                           result, frame);
}

__attribute__ ((target ("avx2"))) void laneResultsChosen (const Engine& engine, const Voice& voice,
                                                         const SharedModulation& sources, const float* bases,
                                                         float* result, RouteFrameRow frame) noexcept
{
    routeLaneSumsWide (engine.routeLanes, sourceTableOf (engine, voice, sources), bases, quantisesToMinor (engine), result,
                       frame);
}
} // namespace

void Engine::routeLaneResults (const Voice& voice, const SharedModulation& sources, const float* bases,
                               float* result, RouteFrameRow frame) const noexcept
{
    // With every target taken by one route, each comes out as clamp (value + amount): the routes' amounts,
    // sums and clamps run side by side, without a branch a swinging source could send the wrong way.
    laneResultsChosen (*this, voice, sources, bases, result, frame);
}
} // namespace tesk
