#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <immintrin.h>
#include <type_traits>

#include "engine/blocks/Decimation.h"
#include "engine/voice/Engine.h"
#include "engine/maths/LaneMath.h"
#include "engine/blocks/OscillatorCore.h"
#include "engine/lanes/PairLanes.h"
#include "engine/lanes/PairReadLanes.h"
#include "engine/lanes/PairStaging.h"
#include "engine/voice/SmoothingTables.h"
#include "engine/blocks/TempoDivisions.h"

namespace tesk
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

constexpr Param routeParam = 16;
constexpr Param gainParam = 43;
constexpr Param seqStepsParam = 89;
constexpr Param seqSmoothParam = 91;
constexpr Param aModSourceParam = 145;
constexpr Param bModSourceParam = 146;

/** The shared linear fade of the voice and engine declicks: from `start` into the live value. */
float applyDeclick (float value, int& remaining, float start, double oversampledRate) noexcept
{
    const int r = remaining;
    if (r <= 0)
        return value;
    remaining = r - 1;
    const int length = std::max (1, (int) (oversampledRate * 0.003));
    const float q = (float) r / (float) length;
    return value * (1.0f - q) + q * start;
}

bool differs (float a, float b) noexcept
{
    return ! (a == b); // a NaN counts as a change
}
} // namespace

bool Engine::structureChanged() const noexcept
{
    if ((int) values[routeParam] != (int) parameters[routeParam])
        return true;
    for (Param p : detail::routeSlotSelectors)
        if (differs (values[(size_t) p], parameters[(size_t) p]))
            return true;
    for (const auto& range : detail::structuralRanges)
        for (Param p = range.first; p <= range.last; ++p)
            if (differs (values[(size_t) p], parameters[(size_t) p]))
                return true;
    return false;
}

bool Engine::applyParameterSmoothing (bool targetsMoved) noexcept
{
    // A smoothed value that a pass leaves unchanged stays unchanged for as long as its target does, so only
    // the values whose targets moved, or that moved in the last pass, are stepped. The coefficient is a pure
    // function of the rate, so the one computed in prepare() is the value a fresh computation would give.
    const auto& targets = parameters.read();
    if (targetsMoved)
    {
        for (size_t i = 0; i < (size_t) numParams; ++i)
        {
            if (std::bit_cast<uint32_t> (targets[i]) == std::bit_cast<uint32_t> (smoothedTargets[i]))
                continue;
            smoothedTargets[i] = targets[i];
            if (! moving[i])
            {
                moving[i] = true;
                movingParams[(size_t) movingCount++] = (int16_t) i;
            }
        }
    }

    const float c = fastSmoothing;
    int kept = 0;
    for (int n = 0; n < movingCount; ++n)
    {
        const auto i = (size_t) movingParams[(size_t) n];
        const float target = targets[i];
        const float glided = values[i] + (target - values[i]) * c;
        const float next = takesBlockValueAtOnce[i] ? target : glided;
        if (std::bit_cast<uint32_t> (next) != std::bit_cast<uint32_t> (values[i]))
        {
            values.set (i, next);
            movingParams[(size_t) kept++] = (int16_t) i;
        }
        else
        {
            moving[i] = false;
        }
    }
    movingCount = kept;
    return kept > 0;
}

void Engine::syncModulatedValues() noexcept
{
    // `modulated` equals `values` except where the last sample's routes wrote into it.
    if (resyncAll)
    {
        modulated = values;
    }
    else
    {
        for (int n = 0; n < movingCount; ++n)
            modulated[(size_t) movingParams[(size_t) n]] = values[(size_t) movingParams[(size_t) n]];
        for (int n = 0; n < previousTargetCount; ++n)
            modulated[(size_t) previousTargets[(size_t) n]] = values[(size_t) previousTargets[(size_t) n]];
    }
    for (int n = 0; n < liveRouteCount; ++n)
        previousTargets[(size_t) n] = (int16_t) liveRoutes[(size_t) n].target;
    previousTargetCount = liveRouteCount;
}

void Engine::updateDisplayValues (bool modulatedDisplay) noexcept
{
    // The display holds `values`, overwritten at the route targets by the last voice's modulated values.
    if (resyncAll)
    {
        displayValues = modulatedDisplay ? modulated : values.read();
    }
    else
    {
        for (int n = 0; n < movingCount; ++n)
            displayValues[(size_t) movingParams[(size_t) n]] = values[(size_t) movingParams[(size_t) n]];
        for (int n = 0; n < displayTargetCount; ++n)
            displayValues[(size_t) displayTargets[(size_t) n]] = values[(size_t) displayTargets[(size_t) n]];
        if (modulatedDisplay)
            for (int n = 0; n < liveRouteCount; ++n)
                displayValues[(size_t) liveRoutes[(size_t) n].target] = modulated[(size_t) liveRoutes[(size_t) n].target];
    }
    displayTargetCount = modulatedDisplay ? liveRouteCount : 0;
    for (int n = 0; n < displayTargetCount; ++n)
        displayTargets[(size_t) n] = (int16_t) liveRoutes[(size_t) n].target;
}

float Engine::decimate() const noexcept
{
    return decimateMirrored (reversedTaps, decimationHistory, decimationWrite);
}

namespace
{
/** Whether a member at `next` (aligned to `align`) directly follows one at `offset` of `size` bytes. */
constexpr bool adjacent (size_t offset, size_t size, size_t next, size_t align) noexcept
{
    return next == (offset + size + align - 1) / align * align;
}

// The leader's modulation state lies in a voice in two runs of adjacent members, copied as plain bytes:
// a wide copy of each run is cheaper than member after member. The asserts keep a member added inside a
// run from being copied unnoticed.
static_assert (std::is_trivially_copyable_v<Voice> && std::is_standard_layout_v<Voice>);
static_assert (adjacent (offsetof (Voice, rateOffsets), sizeof (Voice::rateOffsets), offsetof (Voice, randomState), alignof (uint32_t))
               && adjacent (offsetof (Voice, randomState), sizeof (uint32_t), offsetof (Voice, randomHold), alignof (float))
               && adjacent (offsetof (Voice, randomHold), sizeof (float), offsetof (Voice, randomSmooth), alignof (float))
               && adjacent (offsetof (Voice, randomSmooth), sizeof (float), offsetof (Voice, ampEnvelope), alignof (Envelope))
               && adjacent (offsetof (Voice, ampEnvelope), sizeof (Envelope), offsetof (Voice, modEnvelope), alignof (Envelope))
               && adjacent (offsetof (Voice, modEnvelope), sizeof (Envelope), offsetof (Voice, modEnvelope2), alignof (Envelope)));
static_assert (adjacent (offsetof (Voice, sequencerStarted), sizeof (bool), offsetof (Voice, sequencerLastStep), alignof (int64_t))
               && adjacent (offsetof (Voice, sequencerLastStep), sizeof (int64_t), offsetof (Voice, sequencerGenerationSeen), alignof (uint64_t))
               && adjacent (offsetof (Voice, sequencerGenerationSeen), sizeof (uint64_t), offsetof (Voice, sequencerHeldStep), alignof (int))
               && adjacent (offsetof (Voice, sequencerHeldStep), sizeof (int), offsetof (Voice, stepGate), alignof (bool))
               && adjacent (offsetof (Voice, stepGate), sizeof (bool), offsetof (Voice, stepTied), alignof (bool)));

constexpr size_t clocksBegin = offsetof (Voice, voiceLfoClocks);
constexpr size_t clocksSize = sizeof (Voice::voiceLfoClocks);
constexpr size_t randomAndEnvelopesBegin = offsetof (Voice, rateOffsets);
constexpr size_t randomAndEnvelopesSize = offsetof (Voice, modEnvelope2) + sizeof (Envelope) - randomAndEnvelopesBegin;
constexpr size_t sequencerBegin = offsetof (Voice, sequencerStarted);
constexpr size_t sequencerSize = offsetof (Voice, stepTied) + sizeof (bool) - sequencerBegin;

/** The voices in a mask of a bit per voice, in a few instructions: without a population count instruction
    in the target, std::popcount becomes a library call. */
constexpr int voiceCount (uint32_t bits) noexcept
{
    static_assert (Engine::numVoices <= 8);
    bits = bits - ((bits >> 1) & 0x55u);
    bits = (bits & 0x33u) + ((bits >> 2) & 0x33u);
    return (int) ((bits + (bits >> 4)) & 0x0Fu);
}
static_assert (voiceCount (0u) == 0 && voiceCount (0xFFu) == 8 && voiceCount (0xA5u) == 4 && voiceCount (0x80u) == 1);

/** Whether `bits` marks exactly the valid records of a step's row (debug builds check the leader's mask). */
[[maybe_unused]] bool marksValidRecords (const SharedModulation* row, uint32_t bits) noexcept
{
    for (int v = 0; v < Engine::numVoices; ++v)
        if (row[v].valid != (((bits >> v) & 1u) != 0))
            return false;
    return true;
}

[[gnu::always_inline]] inline void copyRun (Voice& to, const Voice& from, size_t begin, size_t size) noexcept
{
    std::memcpy (reinterpret_cast<char*> (&to) + begin, reinterpret_cast<const char*> (&from) + begin, size);
}

// The clocks, rate offsets, random values and envelopes lie in one run.
static_assert (clocksBegin + clocksSize == randomAndEnvelopesBegin);
constexpr size_t clocksToEnvelopesSize = clocksSize + randomAndEnvelopesSize;
static_assert (clocksToEnvelopesSize >= 32);

// Each layer copies more than a kilobyte of voice state a sample: where the processor has them, in 32-byte
// moves (the compiler's own copy keeps to 16), the last one overlapping the one before.
__attribute__ ((target ("default"))) void copyClocksToEnvelopes (Voice (&to)[Engine::numVoices],
                                                                 const Voice (&from)[Engine::numVoices]) noexcept
{
    for (int v = 0; v < Engine::numVoices; ++v)
        copyRun (to[v], from[v], clocksBegin, clocksToEnvelopesSize);
}

__attribute__ ((target ("avx2"))) void copyClocksToEnvelopes (Voice (&to)[Engine::numVoices],
                                                              const Voice (&from)[Engine::numVoices]) noexcept
{
    for (int v = 0; v < Engine::numVoices; ++v)
    {
        auto* out = reinterpret_cast<char*> (&to[v]) + clocksBegin;
        const auto* in = reinterpret_cast<const char*> (&from[v]) + clocksBegin;
        for (size_t i = 0; i + 32 < clocksToEnvelopesSize; i += 32)
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + i),
                                 _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (in + i)));
        constexpr size_t last = clocksToEnvelopesSize - 32;
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + last),
                             _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (in + last)));
    }
}
} // namespace

void Engine::takeLeaderModulation (const Engine& leader) noexcept
{
    copyClocksToEnvelopes (voices, leader.voices); // clocks, rate offsets, random, envelopes
    for (int v = 0; v < numVoices; ++v)
    {
        auto& mine = voices[v];
        const auto& theirs = leader.voices[v];
        mine.sequencerClock = theirs.sequencerClock;
        mine.sequencerValue = theirs.sequencerValue;
        copyRun (mine, theirs, sequencerBegin, sequencerSize); // start, last step, generation, held step, gate, tie
    }
    // Whole-array copies of a fixed size, which the compiler expands inline (a loop became a library call).
    std::memcpy (clockStates, leader.clockStates, sizeof (clockStates));
    ppqPosition = leader.ppqPosition;
    std::memcpy (sourcePositions, leader.sourcePositions, sizeof (sourcePositions));
}

void Engine::takeContourJudgement (const Engine& leader) noexcept
{
    // The record of what was judged goes: a later sample of this engine judges afresh.
    for (int k = 0; k < 3; ++k)
    {
        contourOrderedFlags[k] = leader.contourOrderedFlags[k];
        contoursSeen[k].enabled = false;
    }
}

bool Engine::planInputsUnchanged() const noexcept
{
    const auto& in = planInputs;
    // A NaN tempo or rate never matches, so it remakes the plan every sample as before.
    if (in.sampleRate != sampleRate || in.tempo != tempo || in.routeCount != liveRouteCount)
        return false;
    for (int j = 0; j < 4; ++j)
        if (in.extraActive[j] != extraActive[j])
            return false;
    for (int i = 0; i < liveRouteCount; ++i)
        if (in.routeSources[i] != liveRoutes[(size_t) i].source || in.routeTargets[i] != liveRoutes[(size_t) i].target)
            return false;
    // Every write into `values` raises its flag, which recordPlanInputs() lowers: a lowered flag means the
    // values are those recorded. Debug builds check that promise against the record itself.
    if (values.writtenSinceTaken())
        return false;
    assert (std::memcmp (in.values.data(), values.data(), sizeof (float) * (size_t) numParams) == 0);
    return true;
}

void Engine::recordPlanInputs() noexcept
{
    auto& in = planInputs;
    in.values = values.read();
    values.takeWritten();
    in.tempo = tempo;
    in.sampleRate = sampleRate;
    in.routeCount = liveRouteCount;
    for (int j = 0; j < 4; ++j)
        in.extraActive[j] = extraActive[j];
    for (int i = 0; i < liveRouteCount; ++i)
    {
        in.routeSources[i] = liveRoutes[(size_t) i].source;
        in.routeTargets[i] = liveRoutes[(size_t) i].target;
    }
}

void Engine::preparePlan (bool valuesMoved) noexcept
{
    // The plan is a pure function of the inputs recorded here. While the smoothing moves values every sample
    // a comparison would only fail, so the plan is remade at once and the record dropped. Otherwise the
    // values count as recorded while no write of any kind (the smoothing's or a caller's) raised their flag.
    if (valuesMoved)
        planInputs.sampleRate = 0.0;
    else if (planInputsUnchanged())
        return;
    else
        recordPlanInputs();

    const auto& v = values;
    const double rate4 = sampleRate * 4.0;
    plan.rate4 = rate4;

    // Each envelope's settings are remade only when one of the ten values they come from moves.
    const float envelopeInputs[3][10] {
        { v[22], v[23], v[24], v[279], v[280], v[281], 0.0f, 0.0f, 0.0f, 1.0f },
        { v[26], v[27], v[28], v[273], v[274], v[275], v[282] > 0.5f ? 1.0f : 0.0f, v[283], v[284], 0.0f },
        { v[85], v[86], v[87], v[276], v[277], v[278], v[285] > 0.5f ? 1.0f : 0.0f, v[286], v[287], 0.0f },
    };
    for (int e = 0; e < 3; ++e)
    {
        const float* in = envelopeInputs[e];
        auto& settings = plan.envelopes[e];
        if (settings.rate == rate4 && std::memcmp (in, plan.envelopeInputs[e], sizeof (float) * 10) == 0)
            continue;
        std::memcpy (plan.envelopeInputs[e], in, sizeof (float) * 10);
        const bool loop = in[6] != 0.0f;
        settings = e == 0 ? Envelope::Settings::make (in[0], in[1], in[2], rate4, in[3], in[4], in[5], false, 0.0f, 1.0f)
                          : Envelope::Settings::make (in[0], in[1], in[2], rate4, in[3], in[4], in[5], loop, in[7], in[8]);
    }

    if (! routeShapeStands())
        takeRouteShape();
    const auto& shape = routeShape;
    for (int k = 0; k < 3; ++k)
        plan.lfos[k].valueNeeded = shape.lfosRead[k];

    for (int k = 0; k < 3; ++k)
    {
        auto& lfo = plan.lfos[k];
        const int mode = (int) v[(size_t) (79 + k)];
        lfo.oneShot = mode == 3;
        lfo.engineClock = mode == 1 || mode == 2;
        lfo.startPhase = v[(size_t) (82 + k)];
        const int clock = std::min ((int) v[(size_t) (46 + k)], 9);
        lfo.synced = clock >= 1;
        lfo.rateHz = v[(size_t) rateParams[(size_t) k]];
        const double rateHz = lfo.synced ? tempo / (clockBeats (clock) * 60.0)
                                         : (double) std::clamp (lfo.rateHz, 0.05f, 20.0f);
        lfo.increment = rateHz / rate4;
    }

    plan.sequenceSteps = std::clamp ((int) v[seqStepsParam], 1, 32);
    plan.sequenceDirection = (int) v[175];
    plan.swing = v[176];
    plan.swingLength = 1.0 + (double) plan.swing;
    plan.sequenceTransport = v[93] > 0.5f;
    plan.plainOrder = plan.sequenceDirection == 0 && plan.swing == 0.0f;
    plan.sequenceSmoothing = v[seqSmoothParam] > 0.0f;
    const double stepBeats = sequencerStepBeats ((int) v[90]);
    plan.sequencerIncrement = tempo / (stepBeats * 60.0 * sampleRate * 4.0);

    plan.anyExtra = extraActive[0] || extraActive[1] || extraActive[2] || extraActive[3];

    // Oscillators that bend or warp their phase spend most of a step in the library's pow and sin.
    for (int o = 0; o < 6; ++o)
    {
        const auto first = (size_t) oscillatorFirstParams[(size_t) o];
        plan.shapedPhases[o] = values[first + 1] != 0.0f || values[first + 5] != 0.0f || shape.shapingRouted[o];
    }

    // Without routes into the values a voice's render reads, every voice reads the same frame.
    const VoiceFrame frameBefore = sharedFrame;
    sharedFrame.take (values);
    holdExtraInteraction();
    if (routesIntoFrame)
        refreshOwnFrames (frameBefore);
    // Layers that share this engine's modulation read no step's sequencer value unless their routes do,
    // and their routes are these: they take the sample's last value from the voices at the end.
    plan.sequencerValueEveryStep = plan.sequenceSmoothing || shape.sequencerRead;
}

bool Engine::routeShapeStands() const noexcept
{
    const auto& shape = routeShape;
    if (shape.count != liveRouteCount)
        return false;
    for (int i = 0; i < liveRouteCount; ++i)
        if (shape.sources[i] != liveRoutes[(size_t) i].source || shape.targets[i] != liveRoutes[(size_t) i].target)
            return false;
    return true;
}

void Engine::takeRouteShape() noexcept
{
    auto& shape = routeShape;
    shape = RouteShape {};
    shape.count = liveRouteCount;
    frameTargetCount = 0;
    tunesIntoFrame = false;
    for (int i = 0; i < liveRouteCount; ++i)
    {
        const int source = liveRoutes[(size_t) i].source;
        const Param target = liveRoutes[(size_t) i].target;
        shape.sources[i] = source;
        shape.targets[i] = target;
        constexpr int lfoSources[3] { sourceLfo1, sourceLfo2, sourceLfo3 };
        for (int k = 0; k < 3; ++k)
            shape.lfosRead[k] = shape.lfosRead[k] || source == lfoSources[k];
        shape.sequencerRead = shape.sequencerRead || source == sourceSequencer;
        for (int o = 0; o < 6; ++o)
        {
            const Param first = oscillatorFirstParams[(size_t) o];
            shape.shapingRouted[o] = shape.shapingRouted[o] || target == first + 1 || target == first + 5;
        }
        tunesIntoFrame = tunesIntoFrame || target == 6 || target == 14;
        if (target <= 21 || (target >= 97 && target <= 132) || (target >= 145 && target <= 150)
            || (target >= 288 && target <= 302))
        {
            frameTargets[frameTargetCount] = (int16_t) target;
            frameLanes[frameTargetCount] = (int16_t) i;
            frameSlots[frameTargetCount++] = (int16_t) VoiceFrame::slot (target);
        }
    }
    routesIntoFrame = frameTargetCount > 0;
    frameSlotBits[0] = frameSlotBits[1] = 0;
    for (int n = 0; n < frameTargetCount; ++n)
        frameSlotBits[frameSlots[n] >> 6] |= uint64_t { 1 } << (frameSlots[n] & 63);
    ownFramesFollow = false;
}

namespace
{
/** Whether any of `size` values differ in their bits between `before` and `now`, two values to a word. */
template <int size>
[[gnu::always_inline]] inline bool runChanged (const float* before, const float* now) noexcept
{
    uint64_t changed = 0;
    for (int i = 0; i + 2 <= size; i += 2)
    {
        uint64_t x, y;
        std::memcpy (&x, before + i, sizeof (x));
        std::memcpy (&y, now + i, sizeof (y));
        changed |= x ^ y;
    }
    if constexpr (size % 2 != 0)
        changed |= std::bit_cast<uint32_t> (before[size - 1]) ^ std::bit_cast<uint32_t> (now[size - 1]);
    return changed != 0;
}

template <int size, typename Works>
[[gnu::always_inline]] inline void copyRun (Works& works, const float* now, int first) noexcept
{
    for (auto& work : works)
        std::memcpy (work.own.values + first, now + first, sizeof (float) * size);
}
} // namespace

void Engine::refreshOwnFrames (const VoiceFrame& before) noexcept
{
    if (! ownFramesFollow)
    {
        for (auto& work : voiceWork)
            work.own = sharedFrame;
        ownFramesFollow = true;
        return;
    }
    // A run of eight values is copied only when one of them changed. Copying a routed slot with it changes
    // nothing: every step writes those before it reads them.
    constexpr int run = 8, length = (int) (sizeof (VoiceFrame::values) / sizeof (float));
    constexpr int tail = length % run;
    const float* now = sharedFrame.values;
    for (int first = 0; first + run <= length; first += run)
        if (runChanged<run> (before.values + first, now + first))
            copyRun<run> (voiceWork, now, first);
    if (runChanged<tail> (before.values + length - tail, now + length - tail))
        copyRun<tail> (voiceWork, now, length - tail);
}

namespace
{
/** Glide, and the frequencies of the voice's pitch, bend and oscillator A and B tunings, kept until one of
    those moves. */
[[gnu::always_inline]] inline void followPitch (Voice& voice, float bend, float tuneA, float tuneB, double rate4) noexcept
{
    if (voice.glideRemaining > 0)
    {
        voice.pitch += voice.glideStep;
        if (--voice.glideRemaining == 0)
            voice.pitch = voice.note;
    }

    const double pitchKey = voice.pitch + (double) bend;
    const bool pitchMoved = pitchKey != voice.lastPitchKey;
    if (pitchMoved)
    {
        voice.lastPitchKey = pitchKey;
        voice.baseFrequency = 440.0 * std::exp2 ((pitchKey - 69.0) / 12.0);
        voice.subStep = voice.baseFrequency * 0.5 / rate4;
    }
    if (pitchMoved || (double) tuneA != voice.lastTuneA)
    {
        voice.lastTuneA = tuneA;
        voice.frequencyA = voice.baseFrequency * std::exp2 ((double) tuneA / 12.0);
    }
    if (pitchMoved || (double) tuneB != voice.lastTuneB)
    {
        voice.lastTuneB = tuneB;
        voice.frequencyB = voice.baseFrequency * std::exp2 ((double) tuneB / 12.0);
    }
}
/** A step of a plain voice's three envelopes, into `amp`, `level1` and `level2`. Display positions are
    read only between samples, so straight decays leave theirs to the voice's last tick of the sample: the
    sample's last step, or the one its amplitude envelope dies in. True when all three hold their sustain. */
[[gnu::always_inline]] inline bool tickPlainEnvelopes (Voice& voice, const Envelope::Settings (&settings)[3],
                                                       bool lastStep, float& amp, float& level1, float& level2) noexcept
{
    amp = voice.ampEnvelope.tickLeavingPosition (settings[0]);
    level1 = voice.modEnvelope.tickLeavingPosition (settings[1]);
    level2 = voice.modEnvelope2.tickLeavingPosition (settings[2]);
    if (lastStep || voice.ampEnvelope.stage == Envelope::stageIdle)
    {
        voice.ampEnvelope.settlePosition (settings[0]);
        voice.modEnvelope.settlePosition (settings[1]);
        voice.modEnvelope2.settlePosition (settings[2]);
    }
    return voice.ampEnvelope.stage == Envelope::stageSustain && voice.modEnvelope.stage == Envelope::stageSustain
           && voice.modEnvelope2.stage == Envelope::stageSustain;
}

/** `values[n]` into `frame` at `slots[n]` for the first `count` (at most twelve) entries. Entered once at
    its count, the copy runs without a test per entry: it happens for every layer voice at every step. */
[[gnu::always_inline]] inline void copyIntoSlots (float* frame, const float* values, const int16_t* slots, int count) noexcept
{
    switch (count)
    {
        case 12: frame[slots[11]] = values[11]; [[fallthrough]];
        case 11: frame[slots[10]] = values[10]; [[fallthrough]];
        case 10: frame[slots[9]] = values[9]; [[fallthrough]];
        case 9: frame[slots[8]] = values[8]; [[fallthrough]];
        case 8: frame[slots[7]] = values[7]; [[fallthrough]];
        case 7: frame[slots[6]] = values[6]; [[fallthrough]];
        case 6: frame[slots[5]] = values[5]; [[fallthrough]];
        case 5: frame[slots[4]] = values[4]; [[fallthrough]];
        case 4: frame[slots[3]] = values[3]; [[fallthrough]];
        case 3: frame[slots[2]] = values[2]; [[fallthrough]];
        case 2: frame[slots[1]] = values[1]; [[fallthrough]];
        case 1: frame[slots[0]] = values[0]; [[fallthrough]];
        default: break;
    }
}

/** copyIntoSlots into the own frame of each of `count` works from the row of `rows` its voice in `active`
    lists, for a count of slots known when compiled. */
template <int slotCount, typename Work>
[[gnu::always_inline]] inline void copyIntoListedSlots (Work* works, int count, const float (*rows)[12], const int* active,
                                                        const int16_t* slots) noexcept
{
    // The slots are read once for all the voices, not again for every voice; the entries go in
    // copyIntoSlots' order.
    int slot[static_cast<std::size_t> (slotCount)];
    for (int n = 0; n < slotCount; ++n)
        slot[n] = slots[n];
    for (int i = 0; i < count; ++i)
    {
        const float* row = rows[active[i]];
        float* frame = works[i].own.values;
        for (int n = slotCount - 1; n >= 0; --n)
            frame[slot[n]] = row[n];
    }
}

/** The copy above for every voice, listed in slot order: slot by slot, so that each slot's place is worked
    out once for all the voices, whose works and rows then lie at fixed distances. An entry written twice
    ends as the copy above leaves it, its first. */
template <int voices, typename Work>
[[gnu::always_inline]] inline void copyIntoEverySlot (Work* works, const float (*rows)[12], const int16_t* slots,
                                                      int slotCount) noexcept
{
    for (int n = slotCount - 1; n >= 0; --n)
    {
        const int slot = slots[n];
#pragma GCC unroll 8
        for (int v = 0; v < voices; ++v)
            works[v].own.values[slot] = rows[v][n];
    }
}

/** The copy above chosen once by `slotCount` (0 to 12) for all the voices of a step. */
template <typename Work>
[[gnu::always_inline]] inline void copyIntoListedSlots (Work* works, int count, const float (*rows)[12], const int* active,
                                                        const int16_t* slots, int slotCount) noexcept
{
    switch (slotCount)
    {
        case 1: return copyIntoListedSlots<1> (works, count, rows, active, slots);
        case 2: return copyIntoListedSlots<2> (works, count, rows, active, slots);
        case 3: return copyIntoListedSlots<3> (works, count, rows, active, slots);
        case 4: return copyIntoListedSlots<4> (works, count, rows, active, slots);
        case 5: return copyIntoListedSlots<5> (works, count, rows, active, slots);
        case 6: return copyIntoListedSlots<6> (works, count, rows, active, slots);
        case 7: return copyIntoListedSlots<7> (works, count, rows, active, slots);
        case 8: return copyIntoListedSlots<8> (works, count, rows, active, slots);
        case 9: return copyIntoListedSlots<9> (works, count, rows, active, slots);
        case 10: return copyIntoListedSlots<10> (works, count, rows, active, slots);
        case 11: return copyIntoListedSlots<11> (works, count, rows, active, slots);
        case 12: return copyIntoListedSlots<12> (works, count, rows, active, slots);
        default: assert (slotCount == 0); return;
    }
}
} // namespace

void Engine::beginVoice (Voice& voice, const SharedModulation& sources, VoiceWork& work) noexcept
{
    applyRoutes (voice, sources);
    beginRoutedVoice (voice, sources.ampLevel, work);
}

void Engine::beginRoutedVoice (Voice& voice, float ampLevel, VoiceWork& work) noexcept
{
    const auto& M = modulated;
    followPitch (voice, bendSemitones[std::clamp (voice.channel, 1, 16) - 1], M[6], M[14], plan.rate4);

    // The later stages run voice after voice over the whole step, so each voice keeps its own copy of the
    // modulated values they read.
    if (routesIntoFrame)
    {
        for (int n = 0; n < frameTargetCount; ++n)
            work.own.values[frameSlots[n]] = M[(size_t) frameTargets[n]];
        work.frame = &work.own;
    }
    else
    {
        work.frame = &sharedFrame;
    }
    clearVoiceWork (work, ampLevel);
}

[[gnu::always_inline]] inline void Engine::beginVoiceInLanes (Voice& voice, const SharedModulation& sources,
                                                             VoiceWork& work, const float* bases, RouteFrameRow frame,
                                                             bool last) noexcept
{
    // Each target takes one route, so the modulated value there is the route's lane and elsewhere `values`:
    // what beginVoice reads of `modulated` after its routes is read from the lanes.
    alignas (32) float result[RouteLanes::width];
    // The frame values go into the voice's row, from which the step copies them into its frame.
    routeLaneResults (voice, sources, bases, result, frame);
    const auto& lanes = routeLanes;
    const auto modulatedAt = [&] (int lane, Param p) { return lane >= 0 ? result[lane] : values[(size_t) p]; };
    for (int k = 0; k < 3; ++k)
    {
        const Param p = rateParams[(size_t) k];
        voice.rateOffsets[k] = modulatedAt (lanes.rateLanes[k], p) - values[(size_t) p];
    }
    followPitch (voice, bendSemitones[std::clamp (voice.channel, 1, 16) - 1], modulatedAt (lanes.tuneLanes[0], 6),
                 modulatedAt (lanes.tuneLanes[1], 14), plan.rate4);
    work.frame = routesIntoFrame ? &work.own : &sharedFrame;
    clearVoiceWork (work, sources.ampLevel);

    if (last)
        for (int i = 0; i < lanes.count; ++i)
            modulated[(size_t) lanes.target[i]] = result[i];
}

[[gnu::always_inline]] inline void Engine::beginTakenVoice (Voice& voice, float ampLevel, const float* frameValues,
                                                           VoiceWork& work, bool steady) noexcept
{
    // The frame holds `values` apart from the route targets it holds, A's and B's tunes among them, so it
    // gives following the pitch what the modulated values would.
    if (routesIntoFrame)
    {
        copyIntoSlots (work.own.values, frameValues, frameSlots, frameTargetCount);
        work.frame = &work.own;
    }
    else
    {
        work.frame = &sharedFrame;
    }
    const auto& frame = *work.frame;
    if (! steady)
        followPitch (voice, bendSemitones[std::clamp (voice.channel, 1, 16) - 1], frame[6], frame[14], plan.rate4);
    clearVoiceWork (work, ampLevel);
}

Engine::UnroutedStart Engine::unroutedStart (bool ownVoices) const noexcept
{
    // Without a live route `modulated` is `values` all through the sample and no voice has a frame of
    // its own; the rate offsets are what applyRoutes would leave.
    UnroutedStart start {};
    start.tuneA = modulated[6];
    start.tuneB = modulated[14];
    start.rate4 = plan.rate4;
    start.frame = &sharedFrame;
    start.plain = false;
    // A layer's voices take their clocks and rate offsets from its leader: they need the pitch's part only.
    if (! ownVoices)
        return start;
    for (int k = 0; k < 3; ++k)
        start.rateOffsets[k] = modulated[(size_t) rateParams[(size_t) k]] - values[(size_t) rateParams[(size_t) k]];
    if (liveRouteCount > 0 || plan.sequencerValueEveryStep)
        return start;
    start.plain = true;
    for (const auto& lfo : plan.lfos)
        start.plain = start.plain && ! lfo.engineClock && lfo.startPhase == 0.0f && ! lfo.valueNeeded && ! lfo.oneShot;
    if (start.plain)
        for (int k = 0; k < 3; ++k)
        {
            const auto& lfo = plan.lfos[k];
            start.lfoIncrements[k] = ! lfo.synced && start.rateOffsets[k] != 0.0f
                                         ? (double) std::clamp (lfo.rateHz + start.rateOffsets[k], 0.05f, 20.0f) / plan.rate4
                                         : lfo.increment;
        }
    return start;
}

[[gnu::always_inline]] inline bool Engine::beginUnroutedVoice (Voice& voice, float amp, VoiceWork& work,
                                                             const UnroutedStart& start, bool steady) noexcept
{
    // Bend and tunings hold still through a sample, so once a voice has followed them only a glide moves
    // its frequencies; following again would compute what it holds.
    if (! steady)
        followPitch (voice, bendSemitones[std::clamp (voice.channel, 1, 16) - 1], start.tuneA, start.tuneB, start.rate4);
    work.frame = start.frame;
    clearVoiceWork (work, amp);
    return steady || voice.glideRemaining <= 0;
}

[[gnu::always_inline]] inline void Engine::clearVoiceWork (VoiceWork& work, float amp) noexcept
{
    work.amp = amp;
    work.extras = 0.0f;
    for (int j = 0; j < 4; ++j)
    {
        work.pm[j] = 0.0f;
        work.fm[j] = 0.0f;
    }
}

[[gnu::always_inline]] inline void Engine::prepareInteraction (VoiceWork& work) const noexcept
{
    const auto& F = *work.frame;
    const int iA = std::clamp ((int) F[aModSourceParam], 0, 4);
    const int iB = std::clamp ((int) F[bModSourceParam], 0, 4);
    work.pmA = iA > 0 ? work.pm[iA - 1] * F[147] : 0.0f;
    work.fmA = iA > 0 ? work.fm[iA - 1] * F[148] : 0.0f;
    work.pmB = iB > 0 ? work.pm[iB - 1] * F[149] : 0.0f;
    work.fmB = iB > 0 ? work.fm[iB - 1] * F[150] : 0.0f;
}

// The fast path and the band-limit cache skip only work whose result is already known, so A and B sound the
// same with or without them; they are used whether or not unison is active. The modulator of the pair runs
// first for every voice, then the oscillator it modulates, then both phases move.
void Engine::renderPair (const int* active, int count, const Bank& a, const Bank& b, bool bModulatesA,
                         bool carriers, bool shapingShared, detail::PairLanes& outputs) noexcept
{
    const bool playA = bModulatesA == carriers;
    // `isA` and `isCarrier` may come as types, so that a path run for one oscillator is compiled for it
    // alone. The carrier plays A exactly when B modulates A, so its modulator is the other one.
    const auto jobFor = [&] (int i, auto isA, auto isCarrier)
    {
        const int v = active[i];
        auto& voice = voices[v];
        const auto& work = voiceWork[i];
        const auto& F = *work.frame;
        float offset = isA ? work.pmA : work.pmB;
        if (isCarrier)
            offset = F[17] * (isA ? outputs.oB[i] : outputs.oA[i]) + offset;
        return isA ? OscillatorJob { &a, pairState.phaseA[v], F.at (0), voice.frequencyA, offset, &voice.oscCaches[0],
                                     &voice.bendExponents[0], &voice.tableReads[0], 0.0, 1.0f, 0.0f }
                   : OscillatorJob { &b, pairState.phaseB[v], F.at (8), voice.frequencyB, offset, &voice.oscCaches[1],
                                     &voice.bendExponents[1], &voice.tableReads[1], 0.0, 1.0f, 0.0f };
    };

    if (! plan.shapedPhases[playA ? 0 : 1])
    {
        // Voices that read the shared frame share its shaping, so it is judged once for all of them.
        const bool sharedLeavesPhase = detail::leavesPhase (sharedFrame.at (playA ? 0 : 8));
        const auto plain = [&] (auto isA)
        {
            for (int i = 0; i < count; ++i)
            {
                auto job = jobFor (i, isA, carriers);
                const auto& work = voiceWork[i];
                auto& output = isA ? outputs.oA[i] : outputs.oB[i];
                if (work.frame == &sharedFrame ? sharedLeavesPhase : detail::leavesPhase (job.shaping))
                {
                    output = detail::renderPlainOscillator (job, plan.rate4);
                    continue;
                }
                detail::renderOscillator (job, plan.rate4);
                output = job.output;
            }
        };
        if (playA)
            plain (std::true_type {});
        else
            plain (std::false_type {});
        return;
    }
    // Which oscillator plays and whether it is the carrier hold for the whole step: each of the four cases
    // is compiled on its own, so staging a voice is a run of plain copies. The voices go straight into lanes
    // over the one bank, each lane's phase wrapped as the bend stage wraps it, with no job records between.
    // With every voice sounding, lane i is slot i, and the loops run over all the lanes.
    const auto shaped = [&] (auto isA, auto isCarrier, auto allVoices)
    {
        static_assert (numVoices == detail::readLanes && numVoices == lanes::width);
        constexpr int first = isA ? 0 : 8; // the oscillator's scan, then its five shaping values
        constexpr int o = isA ? 0 : 1;
        const int n = allVoices ? numVoices : count;
        const auto slot = [active] (int i) { return decltype (allVoices)::value ? i : active[i]; };
        auto& hold = shapedPairHold;
        detail::ShapingLanes shaping;
        // Straight into the finish's lanes, which then need not gather the voices' frequencies again.
        double* frequency = isA ? outputs.frequencyA : outputs.frequencyB;
        const auto pointOf = [&] (int i)
        {
            const auto& work = voiceWork[i];
            float offset = isA ? work.pmA : work.pmB;
            if (isCarrier)
                offset = (*work.frame)[17] * (isA ? outputs.oB[i] : outputs.oA[i]) + offset;
            const int v = slot (i);
            return (double) offset + (isA ? pairState.phaseA[v] : pairState.phaseB[v]); // wrapped in lanes below
        };
        const bool pointsWrapped = allVoices && shapingShared && pairPointsInLanes;
        if (shapingShared)
        {
            // Every voice's five shaping values are the shared frame's: each lane takes them from there, and
            // each voice gives only its point, scan and frequency.
            const float* shared = sharedFrame.at (first);
            for (int i = 0; i < detail::readLanes; ++i)
            {
                shaping.bend[i] = shared[1];
                shaping.asymmetry[i] = shared[2];
                shaping.sync[i] = shared[3];
                shaping.read.fold[i] = shared[4];
                shaping.distortion[i] = shared[5];
            }
            if (pointsWrapped)
            {
                const double* phase = isA ? pairState.phaseA : pairState.phaseB;
                if (isCarrier)
                    detail::movedPoints (isA ? outputs.oB : outputs.oA, sharedFrame[17], phase, shaping.read.q);
                else
                    detail::restingPoints (phase, shaping.read.q);
            }
            else
                for (int i = 0; i < n; ++i)
                    shaping.read.q[i] = pointOf (i);
            for (int i = 0; i < n; ++i)
            {
                shaping.read.scan[i] = (*voiceWork[i].frame)[first];
                frequency[i] = isA ? voices[slot (i)].frequencyA : voices[slot (i)].frequencyB;
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                detail::stageShapingLane (shaping, i, pointOf (i), voiceWork[i].frame->at (first));
                frequency[i] = isA ? voices[slot (i)].frequencyA : voices[slot (i)].frequencyB;
            }
        }
        // Idle lanes read at level 0, what a frequency of 0 gives.
        detail::closeShaping (shaping, n);
        for (int i = n; i < detail::readLanes; ++i)
            frequency[i] = 0.0;
        if (! pointsWrapped)
            detail::wrapPoints (shaping.read.q);

        // The exponents and levels stand while the bends, frequencies and sync ratios do, which is nearly
        // always; a modulator's lane that moved works its own out again, a sounding one's level through its
        // voice's cache, which the carrier's levels never enter.
        if (shaping.anyBend && ! hold.bendsStand (o, shaping.bend))
            hold.holdBends (o, shaping.bend);
        alignas (32) float ratio[detail::readLanes];
        for (int i = 0; i < detail::readLanes; ++i)
            ratio[i] = detail::syncRatio (shaping.sync[i]);
        const double rate4 = plan.rate4;
        if constexpr (isCarrier)
        {
            // The carrier's levels reach only its own output: when any moved, all come from the lanes' log2.
            if (! hold.levelsStand (o, frequency, ratio, rate4))
                hold.holdCarrierLevels (o, frequency, ratio, rate4);
        }
        else if (! hold.modulatorLevelsStand (o, frequency, ratio, rate4))
        {
            const bool sameRate = hold.rate[o] == rate4 && ! hold.levelsApproximate[o];
            hold.rate[o] = rate4;
            hold.levelsApproximate[o] = false;
            for (int i = 0; i < detail::readLanes; ++i)
                if (! sameRate || std::bit_cast<uint64_t> (frequency[i]) != std::bit_cast<uint64_t> (hold.frequency[o][i])
                    || std::bit_cast<uint32_t> (ratio[i]) != std::bit_cast<uint32_t> (hold.ratio[o][i]))
                {
                    hold.frequency[o][i] = frequency[i];
                    hold.ratio[o][i] = ratio[i];
                    hold.level[o][i] = i < n ? detail::cachedLevel (voices[slot (i)].oscCaches[o], frequency[i], ratio[i], rate4)
                                             : 0.0f;
                }
        }
        for (int i = 0; i < detail::readLanes; ++i)
            shaping.read.level[i] = hold.level[o][i];

        // The carrier's output reaches only the mix, never a phase: its pow and sin may come from the lanes.
        if constexpr (isCarrier)
            detail::renderHeldCarriers (isA ? a : b, shaping, hold.exponent[o], hold.rows[o]);
        else
            detail::renderHeldModulators (isA ? a : b, shaping, hold.exponent[o], n, hold.rows[o]);
        // Every lane, idle ones too (they read harmless points): a whole copy in a few vector moves. The
        // finish gives idle lanes their own values.
        std::memcpy (isA ? outputs.oA : outputs.oB, shaping.read.output, sizeof (shaping.read.output));
    };
    const auto onOscillator = [&] (auto isCarrier, auto allVoices)
    {
        if (playA)
            shaped (std::true_type {}, isCarrier, allVoices);
        else
            shaped (std::false_type {}, isCarrier, allVoices);
    };
    const auto voicesIn = [&] (auto isCarrier)
    {
        if (count == numVoices)
            onOscillator (isCarrier, std::true_type {});
        else
            onOscillator (isCarrier, std::false_type {});
    };
    if (carriers)
        voicesIn (std::true_type {});
    else
        voicesIn (std::false_type {});
}

namespace
{
/** A filtered voice's two cutoffs from its frame, each scaled by its key tracking. */
template <typename Work, typename Frame>
[[gnu::always_inline]] inline void trackFilterKeys (Voice& voice, Work& work, const Frame& F) noexcept
{
    const auto pitchNow = (float) voice.pitch;
    // 2^((pitch - 60) x key / 12), recomputed only when the pitch or the amount moves.
    auto keyFactor = [&voice, pitchNow] (int filter, float key)
    {
        if (key == 0.0f)
            return 1.0f;
        // Compared as bits, both at once: values equal but for their bits (a signed zero pitch) or unequal
        // to themselves (NaN) work out the same factor again, so the comparison changes no result.
        if (((std::bit_cast<uint32_t> (pitchNow) ^ std::bit_cast<uint32_t> (voice.keyTrackPitch[filter]))
             | (std::bit_cast<uint32_t> (key) ^ std::bit_cast<uint32_t> (voice.keyTrackAmount[filter])))
            != 0)
        {
            voice.keyTrackPitch[filter] = pitchNow;
            voice.keyTrackAmount[filter] = key;
            voice.keyTrackFactor[filter] = std::exp2 ((pitchNow - 60.0f) * key / 12.0f);
        }
        return voice.keyTrackFactor[filter];
    };
    work.cutoff1 = F[290] * keyFactor (0, F[294]);
    work.cutoff2 = F[297] * keyFactor (1, F[301]);
}

/** The frame slots a live route writes, a bit each: a slot without one holds the shared frame's value in
    every voice's frame. */
struct RoutedSlots
{
    uint64_t bits[2] {};

    explicit RoutedSlots (const uint64_t (&slotBits)[2]) noexcept : bits { slotBits[0], slotBits[1] } {}
    bool has (int slot) const noexcept { return ((bits[slot >> 6] >> (slot & 63)) & 1u) != 0; }
    /** Any slot from `first` to `last`: the callers' slots are constants, so each word's mask folds away. */
    bool any (int first, int last) const noexcept
    {
        uint64_t hit = 0;
        for (int word = 0; word < 2; ++word)
        {
            const int low = std::max (first, 64 * word), high = std::min (last, 64 * word + 63);
            if (low <= high)
                hit |= bits[word] & ((~uint64_t { 0 } >> (63 - (high - low))) << (low - 64 * word));
        }
        return hit != 0;
    }
};

/** The listed voices' linear PM and FM of A and B from the extra oscillators, while no route writes the
    interaction's choice or depths: the shared frame's, chosen once for every voice. */
template <typename Work, typename Frame>
[[gnu::always_inline]] inline bool prepareSharedInteraction (Work* jobs, int count, const Frame& S) noexcept
{
    const int iA = std::clamp ((int) S[aModSourceParam], 0, 4);
    const int iB = std::clamp ((int) S[bModSourceParam], 0, 4);
    const float pmDepthA = S[147], fmDepthA = S[148], pmDepthB = S[149], fmDepthB = S[150];
    for (int i = 0; i < count; ++i)
    {
        auto& work = jobs[i];
        work.pmA = iA > 0 ? work.pm[iA - 1] * pmDepthA : 0.0f;
        work.fmA = iA > 0 ? work.fm[iA - 1] * fmDepthA : 0.0f;
        work.pmB = iB > 0 ? work.pm[iB - 1] * pmDepthB : 0.0f;
        work.fmB = iB > 0 ? work.fm[iB - 1] * fmDepthB : 0.0f;
    }
    return iA == 0 && iB == 0; // true: no voice's A or B takes PM from C-F
}
} // namespace

/** `sub`: the sub oscillator's sample at its level; `frameFilters`: the frame turns filter 1 or 2 on. */
[[gnu::always_inline]] inline void Engine::mixVoiceWithSub (Voice& voice, VoiceWork& work, const VoiceFrame& F,
                                                          bool frameFilters, bool bModulatesA, float sub) noexcept
{
    const float oA = work.oA, oB = work.oB;

    const float ring = F[19];
    const float carrierLevel = bModulatesA ? F[7] : F[15];
    const float ab = ring * (oA * oB * carrierLevel) + (1.0f - ring) * (oA * F[7] + oB * F[15]);
    work.x = ab + sub + work.noise * F[21] + work.extras;

    work.filtered = frameFilters || voice.filters[0].wet > 0.0f || voice.filters[1].wet > 0.0f
                    || voice.filters[2].wet > 0.0f;
    if (work.filtered)
        trackFilterKeys (voice, work, F);
}

[[gnu::always_inline]] inline float Engine::finishVoice (int v, const VoiceWork& work) noexcept
{
    const double rate4 = plan.rate4;
    auto& voice = voices[v];
    auto& pair = pairState;
    const auto& F = *work.frame;
    float w;
    if (work.filtered)
    {
        const float coefficient = fastSmoothing * 0.25f;
        voice.routingMix += (F[302] - voice.routingMix) * coefficient;
        w = work.amp * (work.y2s + voice.routingMix * ((work.y1 + work.y2p) * 0.5f - work.y2s)) * voice.velocity;
    }
    else
    {
        w = work.amp * voice.velocity * work.x;
    }

    w = applyDeclick (w, pair.declickRemaining[v], pair.declickStart[v], rate4);
    pair.lastOutput[v] = w;

    pair.subPhase[v] = detail::unitFraction (pair.subPhase[v] + voice.subStep);
    return w;
}

void Engine::VoiceFrame::take (const ParameterValues& m) noexcept
{
    static_assert (slot (21) == 21 && slot (97) == 22 && slot (145) == 58 && slot (288) == 64 && slot (302) == 78,
                   "the four runs lie back to back");
    // Fixed-length loops: the compiler turns them into a few vector moves instead of library calls.
    for (int i = 0; i < 22; ++i)
        values[i] = m[(size_t) i];
    for (int i = 0; i < 36; ++i)
        values[22 + i] = m[(size_t) (97 + i)];
    for (int i = 0; i < 6; ++i)
        values[58 + i] = m[(size_t) (145 + i)];
    for (int i = 0; i < 15; ++i)
        values[64 + i] = m[(size_t) (288 + i)];
}

namespace
{
/** A filtered voice's input from the lanes, with the shared cutoffs. */
template <typename Work>
[[gnu::always_inline]] inline void takeSharedCutoffs (Work& work, float x, float cutoff1, float cutoff2) noexcept
{
    work.x = x;
    work.cutoff1 = cutoff1;
    work.cutoff2 = cutoff2;
}

/** Each listed voice's own mix values from its frame into its lane; the lanes past `n` take 0. */
template <typename Work>
[[gnu::always_inline]] inline void takeLaneMix (detail::PairLaneMix& mix, const Work* jobs, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto& F = *jobs[i].frame;
        mix.fmAmount[i] = F[18];
        mix.ring[i] = F[19];
        mix.levelA[i] = F[7];
        mix.levelB[i] = F[15];
        mix.noiseLevel[i] = F[21];
    }
    for (int i = n; i < detail::pairLanes; ++i)
        mix.fmAmount[i] = mix.ring[i] = mix.levelA[i] = mix.levelB[i] = mix.noiseLevel[i] = 0.0f;
}
} // namespace

template <typename AllVoices, typename MixShared>
[[gnu::always_inline]] inline float Engine::finishStepInLanes (const int* active, int count, bool bModulatesA,
                                                              const double* subSines, bool filtersShared,
                                                              detail::PairLanes& lanes, AllVoices,
                                                              MixShared) noexcept
{
    // With every voice sounding, lane i is slot i and the lanes step the pair's state in place; otherwise the
    // state of the sounding voices is gathered into lanes and scattered back. Idle lanes stand still at zero.
    constexpr bool all = AllVoices::value, mixShared = MixShared::value;
    const auto slot = [active] (int i) { return all ? i : active[i]; };
    const int n = all ? numVoices : count;
    const double rate4 = plan.rate4;
    auto& pair = pairState;
    const auto& S = sharedFrame;
    const bool allFiltered = filtersShared && (S[288] > 0.0f || S[295] > 0.0f);

    // The pair's render left both oscillators' outputs in the lanes.
    uint32_t filteredVoices = 0; // a bit per lane
    // A shaped oscillator's render left its voices' frequencies in the lanes.
    const bool frequenciesA = ! plan.shapedPhases[0], frequenciesB = ! plan.shapedPhases[1];
    for (int i = 0; i < n; ++i)
    {
        const auto& voice = voices[slot (i)];
        auto& work = voiceWork[i];
        if (frequenciesA)
            lanes.frequencyA[i] = voice.frequencyA;
        if (frequenciesB)
            lanes.frequencyB[i] = voice.frequencyB;
        lanes.subStep[i] = voice.subStep;
        lanes.fmA[i] = work.fmA;
        lanes.fmB[i] = work.fmB;
        lanes.extras[i] = work.extras;
        lanes.gain[i] = work.amp * voice.velocity;
    }
    // While no route writes the mix values the shared frame's decide for every voice, whether any hears the
    // noise too; otherwise each lane takes its voice's own.
    detail::PairLaneMix laneMix;
    if constexpr (mixShared)
        detail::drawNoiseLanes (randomState, lanes.noise, n, S[21] != 0.0f);
    else
    {
        takeLaneMix (laneMix, voiceWork, n);
        detail::drawNoiseLanes (randomState, lanes.noise, n, laneMix.noiseLevel);
    }
    for (int i = 0; i < n; ++i)
        lanes.sub[i] = 0.0f;
    if (subSines != nullptr)
        for (int i = 0; i < n; ++i)
        {
            // A voice with a sub level made its step work out the sines.
            const float level = (*voiceWork[i].frame)[20];
            lanes.sub[i] = level != 0.0f ? level * (float) subSines[i] : 0.0f;
        }
    if (allFiltered)
        filteredVoices = (1u << n) - 1u;
    else
        for (int i = 0; i < n; ++i)
        {
            const auto& F = *voiceWork[i].frame;
            const auto& filters = voices[slot (i)].filters;
            if (F[288] > 0.0f || F[295] > 0.0f || filters[0].wet > 0.0f || filters[1].wet > 0.0f
                || filters[2].wet > 0.0f)
                filteredVoices |= 1u << i;
        }
    for (int i = 0; i < n; ++i)
        voiceWork[i].filtered = ((filteredVoices >> i) & 1u) != 0;
    pairDryVoices = filteredVoices != 0 ? 0u : pairDryVoices; // the filters below may move any voice's wet amount

    detail::PairLaneState gathered;
    if constexpr (! all)
        detail::gatherLanes (pair, active, n, gathered, lanes);
    detail::PairLaneState& state = all ? static_cast<detail::PairLaneState&> (pair) : gathered;
    // The lanes fade every voice's output and move its sub phase; a filtered voice's own output is faded
    // after its filters, from the declick count it had before.
    alignas (32) int declicksBefore[numVoices];
    for (int i = 0; i < numVoices; ++i)
        declicksBefore[i] = state.declickRemaining[i];
    const int declickLength = std::max (1, (int) (rate4 * 0.003));
    const detail::PairStepSettings settings { rate4, S[18], S[19], S[7], S[15], S[21], declickLength, bModulatesA };
    if constexpr (mixShared)
        detail::stepPairLanes (state, lanes, settings);
    else
        detail::stepPairLanes (state, lanes, settings, laneMix);
    if constexpr (! all)
        detail::scatterLanes (gathered, n, pair, active);

    if (filteredVoices == 0)
        return detail::sumUnfilteredLanes (lanes, n, slot, pair.lastOutput);
    float sum = 0.0f;
    if (filtersShared && S[294] == 0.0f && S[301] == 0.0f)
    {
        // No key tracking: every filtered voice takes the shared cutoffs as they are.
        const float cutoff1 = S[290] * 1.0f, cutoff2 = S[297] * 1.0f;
        if (allFiltered)
            for (int i = 0; i < n; ++i)
                takeSharedCutoffs (voiceWork[i], lanes.x[i], cutoff1, cutoff2);
        else
            for (uint32_t bits = filteredVoices; bits != 0; bits &= bits - 1)
                takeSharedCutoffs (voiceWork[std::countr_zero (bits)], lanes.x[std::countr_zero (bits)], cutoff1, cutoff2);
    }
    else
        for (uint32_t bits = filteredVoices; bits != 0; bits &= bits - 1)
        {
            const int i = std::countr_zero (bits);
            voiceWork[i].x = lanes.x[i];
            trackFilterKeys (voices[slot (i)], voiceWork[i], *voiceWork[i].frame);
        }
    renderFilters (active, count);
    const float coefficient = fastSmoothing * 0.25f;
    // Every voice's frame holds the shared routing mix while no route writes the filters' values.
    const float sharedMix = S[302];
    for (int i = 0; i < n; ++i)
    {
        float w = lanes.output[i];
        if (allFiltered || ((filteredVoices >> i) & 1u) != 0)
        {
            auto& voice = voices[slot (i)];
            const auto& work = voiceWork[i];
            const float mix = filtersShared ? sharedMix : (*work.frame)[302];
            voice.routingMix += (mix - voice.routingMix) * coefficient;
            w = work.amp * (work.y2s + voice.routingMix * ((work.y1 + work.y2p) * 0.5f - work.y2s)) * voice.velocity;
            if (const int r = declicksBefore[i]; r > 0)
            {
                const float q = (float) r / (float) declickLength;
                w = w * (1.0f - q) + q * state.declickStart[i];
            }
        }
        pair.lastOutput[slot (i)] = w;
        sum += w;
    }
    return sum;
}

float Engine::renderStep (const int* active, int count, const Bank& a, const Bank& b) noexcept
{
    // Voice by voice each stage is a long chain of dependent operations (library pow and sin, divisions,
    // the filter); running one stage for every voice before the next lets the core overlap the voices'
    // chains. Each voice's own arithmetic, and the order of the engine's noise draws and of the sum, are
    // those of a voice-by-voice render.
    auto* jobs = voiceWork;
    if (plan.anyExtra && ! renderShapedExtras (active, count))
        for (int j = 0; j < 4; ++j)
            if (extraActive[j])
                renderExtras (active, count, j);

    const bool bModulatesA = values[routeParam] < 0.5f;
    if (plainPairStep())
        return renderPlainPair (active, count, a, b, bModulatesA);
    // The sub oscillator only sounds, so the sines of the step's voices come from the lanes at once when
    // any voice gives it a level; nothing moves a sub phase before the mix reads them. Idle lanes take an
    // angle the lanes cover.
    static_assert (numVoices <= lanes::width);
    double subSines[lanes::width];
    const RoutedSlots routed (frameSlotBits);
    detail::PairLanes stepLanes; // the oscillators' outputs, then the rest of the finish in lanes
    bool anySub = sharedFrame[20] != 0.0f;
    // Without PM from C-F, and with the shared PM depth, the shaped pair works its points out in lanes.
    pairPointsInLanes = false;
    if (routed.any (VoiceFrame::slot (145), VoiceFrame::slot (150)))
        for (int i = 0; i < count; ++i)
            prepareInteraction (jobs[i]);
    else
        pairPointsInLanes = prepareSharedInteraction (jobs, count, sharedFrame) && count == numVoices
                            && ! routed.has (VoiceFrame::slot (17));
    if (routed.has (VoiceFrame::slot (20)))
        for (int i = 0; i < count; ++i)
            anySub = anySub || (*jobs[i].frame)[20] != 0.0f;
    if (anySub)
    {
        double subPhases[lanes::width];
        for (int i = 0; i < lanes::width; ++i)
            subPhases[i] = i < count ? pairState.subPhase[active[i]] : 0.25;
        lanes::sineOfTurns (subPhases, subSines);
    }

    // Every voice's frame holds the shared frame's values outside the routes' target slots: while no route
    // writes the five shaping values after an oscillator's scan, every voice shapes it as the shared frame.
    const bool shapingSharedA = ! routed.any (VoiceFrame::slot (1), VoiceFrame::slot (5));
    const bool shapingSharedB = ! routed.any (VoiceFrame::slot (9), VoiceFrame::slot (13));
    renderPair (active, count, a, b, bModulatesA, false, bModulatesA ? shapingSharedB : shapingSharedA, stepLanes);
    renderPair (active, count, a, b, bModulatesA, true, bModulatesA ? shapingSharedA : shapingSharedB, stepLanes);
    const double* sines = anySub ? subSines : nullptr;
    const bool filtersShared = ! routed.any (VoiceFrame::slot (288), VoiceFrame::slot (302));
    const bool mixShared = ! routed.has (VoiceFrame::slot (7)) && ! routed.has (VoiceFrame::slot (15))
                           && ! routed.any (VoiceFrame::slot (18), VoiceFrame::slot (19))
                           && ! routed.has (VoiceFrame::slot (21));
    // Each case compiled apart: the shared one reads no voice's frame for its mix.
    constexpr std::true_type yes {};
    constexpr std::false_type no {};
    if (mixShared)
    {
        if (count == numVoices)
            return finishStepInLanes (active, count, bModulatesA, sines, filtersShared, stepLanes, yes, yes);
        return finishStepInLanes (active, count, bModulatesA, sines, filtersShared, stepLanes, no, yes);
    }
    if (count == numVoices)
        return finishStepInLanes (active, count, bModulatesA, sines, filtersShared, stepLanes, yes, no);
    return finishStepInLanes (active, count, bModulatesA, sines, filtersShared, stepLanes, no, no);
}

int Engine::beginOwnVoices (int s, int* active, const UnroutedStart& start) noexcept
{
    // A voice sounds for the whole step once it starts it, even when its envelope goes idle in it: the
    // sounding voices are listed before any of them is stepped.
    int count = 0;
    uint32_t activeBits = 0;
    // A plain sample stepped at once has no releasing voice, so none falls silent in it: the later steps
    // sound the voices its first listed, and `active` still lists them.
    if (start.plain && s > 0 && plainSampleStepped)
    {
        count = voiceCount (plainLoaded);
        assert (listsSounding (active, count, plainLoaded));
        if (! beginSettledPlainStep (s, active, count, plainLoaded, start))
            beginPlainVoices (s, active, count, plainLoaded, start);
        return count;
    }
    for (int v = 0; v < numVoices; ++v)
        if (voices[v].sounding())
        {
            active[count++] = v;
            activeBits |= 1u << v;
        }

    if (start.plain)
        beginPlainVoices (s, active, count, activeBits, start);
    else
        beginModulatedVoices (s, active, count, start);
    return count;
}

void Engine::beginModulatedVoices (int s, const int* active, int count, const UnroutedStart& start) noexcept
{
    sustainCarried = 0;
    SharedModulation* records[numVoices];
    for (int i = 0; i < count; ++i)
        records[i] = modulationRecorded ? &sharedModulation[s][active[i]] : &stepSources[active[i]];
    if (s == 0)
        for (auto& partner : stepPartners)
            partner = -1;
    const uint32_t inStep = computeModulation (active, count, records);

    const bool routed = liveRouteCount > 0;
    // The lanes' bases are `values`, which hold still through the step: gathered once for all its voices.
    const bool inLanes = routed && routeLanes.used();
    alignas (32) float bases[RouteLanes::width];
    alignas (32) int32_t lanesOfFrame[RouteLanes::width] {};
    if (inLanes)
    {
        routeLanes.gatherBases (values.data(), bases);
        for (int n = 0; n < frameTargetCount; ++n)
            lanesOfFrame[n] = frameLanes[n];
    }
    // A voice in step with the one begun before it, whose routes read only the sources of the step (no
    // voice's own velocity, key, random values or channel), takes the same results: `modulated` holds them.
    bool stepSourcesOnly = ! inLanes;
    for (int n = 0; n < liveRouteCount && stepSourcesOnly; ++n)
        stepSourcesOnly = ! sourceDiffersByVoice (liveRoutes[(size_t) n].source);
    const uint32_t sameResults = stepSourcesOnly ? inStep : 0u;
    const uint32_t steadyBefore = s == 0 ? 0u : unroutedSteady;
    uint32_t steady = steadyBefore;
    for (int i = 0; i < count; ++i)
    {
        auto& voice = voices[active[i]];
        if (modulationRecorded)
        {
            records[i]->valid = true;
            records[i]->randomHold = voice.randomHold;
            records[i]->randomSmooth = voice.randomSmooth;
        }
        if (inLanes)
        {
            const int v = active[i];
            beginVoiceInLanes (voice, *records[i], voiceWork[i], bases, { lanesOfFrame, routeFrames[s][v] },
                               i + 1 == count);
        }
        else if (routed)
        {
            if (((sameResults >> i) & 1u) != 0)
            {
                std::memcpy (voice.rateOffsets, voices[active[i - 1]].rateOffsets, sizeof (voice.rateOffsets));
                beginRoutedVoice (voice, records[i]->ampLevel, voiceWork[i]);
            }
            else
            {
                beginVoice (voice, *records[i], voiceWork[i]);
            }
            if (modulationRecorded)
                recordRouteResults (routeFrames[s][active[i]], voiceWork[i]);
        }
        else
        {
            for (int k = 0; k < 3; ++k)
                voice.rateOffsets[k] = start.rateOffsets[k];
            const bool held = ((steadyBefore >> active[i]) & 1u) != 0;
            if (beginUnroutedVoice (voice, records[i]->ampLevel, voiceWork[i], start, held) && ! held)
                steady |= 1u << active[i];
        }
    }
    // The rows of the voices begun in lanes into their frames, as a layer takes them (routeFrames holds them
    // as scratch when nothing records).
    if (inLanes)
        copyIntoListedSlots (voiceWork, count, routeFrames[s], active, frameSlots, frameTargetCount);
    unroutedSteady = steady;
}

namespace
{
/** Whether the amplitude envelope of any listed voice is releasing: every voice is looked at, without a
    branch for each, and with every voice sounding (the slots 0 to 7) at fixed places. */
[[gnu::always_inline]] inline bool anyReleasing (const Voice* voices, const int* active, int count) noexcept
{
    bool releasing = false;
    if (count == Engine::numVoices)
    {
#pragma GCC unroll 8
        for (int v = 0; v < Engine::numVoices; ++v)
            releasing |= voices[v].ampEnvelope.stage == Envelope::stageRelease;
        return releasing;
    }
    for (int i = 0; i < count; ++i)
        releasing |= voices[active[i]].ampEnvelope.stage == Envelope::stageRelease;
    return releasing;
}
} // namespace

void Engine::beginPlainVoices (int s, const int* active, int count, uint32_t activeBits, const UnroutedStart& start) noexcept
{
    // computeModulation's steps for plain LFOs and a sequencer whose value waits for the end of the sample,
    // then the unrouted begin: the clocks of all the step's voices first, side by side, then voice by voice
    // the envelopes, the record and the begin. A voice's clocks move into the lanes at its first step of
    // the sample and back after the last step.
    auto& lanes = plainClocks;
    const PlainClockStep clockStep { plan.sequencerIncrement, stepSequencerPosition, plan.sequenceTransport, slowSmoothing };
    const bool recorded = modulationRecorded;
    const bool carried = s == 0 && plainCarryHolds (activeBits, start);
    assert (! carried || followsHeld (activeBits, start));
    if (s == 0)
    {
        // Only a release lets a voice fall silent within a sample: without one every voice listed now steps
        // four times, and its clocks step through the sample here at once, held in registers.
        assert (count != numVoices || std::is_sorted (active, active + count));
        plainSampleStepped = ! plan.sequenceTransport && ! anyReleasing (voices, active, count);
        // Carried voices handed their clocks back at the end of the sample before, and nothing moved them
        // since: the lanes hold them still, and the increments the sample before gave them while those stand.
        const bool clocksStand = carried && std::memcmp (plainCarry.lfoIncrements, start.lfoIncrements, sizeof (start.lfoIncrements)) == 0;
        assert (! clocksStand || plainClocksHeld (activeBits, start));
        if (count > 0 && ! clocksStand)
            loadPlainClocks (activeBits);
        plainLoaded = activeBits;
        // Only the records read the steps before the last.
        if (plainSampleStepped)
            advancePlainClocksSample (lanes, activeBits, clockStep, start.lfoIncrements, modulationRecorded);
    }
    else if ((activeBits & ~plainLoaded) != 0)
    {
        loadPlainClocks (activeBits & ~plainLoaded);
        plainLoaded |= activeBits;
    }
    assert (! plainSampleStepped || activeBits == plainLoaded);
    if (! plainSampleStepped)
        advancePlainClocks (lanes, activeBits, clockStep);
    // This step's phases and random values (the last step's, for the display, when no record reads them).
    const auto& phases = plainSampleStepped ? lanes.stepLfoPhases[modulationRecorded ? s : oversampling - 1] : lanes.lfoPhases;
    const float* holds = plainSampleStepped ? lanes.stepRandomHolds[s] : lanes.randomHolds;
    const float* smooths = plainSampleStepped ? lanes.stepRandomSmooths[s] : lanes.randomSmooths;

    // A sustain tick sets what the last one set, from settings that hold through the sample. (A looping
    // envelope's tick never leaves it in its sustain.)
    const uint32_t sustainedBefore = s == 0 ? carriedSustain() : sustainHeld;
    uint32_t sustained = sustainedBefore;
    const uint32_t steadyBefore = carried ? activeBits : s == 0 ? 0u : unroutedSteady;
    uint32_t steady = steadyBefore;
    if (s == 0)
        envelopesStepped = (activeBits & ~sustainedBefore) != 0 && stepEnvelopesAtOnce (active, count, activeBits);
    // Voices that all held their sustains and their frequencies at an earlier step of the sample wrote the
    // levels their unrecorded sources hold now; only their work is cleared. Voices whose envelopes stepped
    // through the sample at once and that hold their frequencies take this step's levels as well. Records
    // for the layers take the step's phases and random values from the lanes of a sample stepped at once.
    const bool settled = (! recorded || plainSampleStepped) && (activeBits & ~steadyBefore) == 0
                         && (envelopesStepped || (activeBits & ~sustainedBefore) == 0);
    // Only oscillators C-F write into a voice's work between its begins, so with none sounding, a step of
    // the same voices as the step before finds each work where that step left it, frame and cleared
    // modulation; a held sustain finds its amplitude there too.
    const bool workStands = (s > 0 || carried) && activeBits == plainStepVoices && ! plan.anyExtra;
    // Held voices skip following their pitch below.
    pairVoicesStand = s > 0 && activeBits == plainStepVoices && (activeBits & ~steadyBefore) == 0;
    plainStepVoices = activeBits;
    if (settled && envelopesStepped)
        for (int i = 0; i < count; ++i)
        {
            const int v = active[i];
            stepSources[v].envelope1Level = envelopeLanes.outputs[s][1][v];
            stepSources[v].envelope2Level = envelopeLanes.outputs[s][2][v];
            if (workStands)
            {
                assert (voiceWork[i].frame == start.frame && voiceWork[i].extras == 0.0f);
                voiceWork[i].amp = envelopeLanes.outputs[s][0][v];
                continue;
            }
            voiceWork[i].frame = start.frame;
            clearVoiceWork (voiceWork[i], envelopeLanes.outputs[s][0][v]);
        }
    else if (settled && workStands)
        for (int i = 0; i < count; ++i)
            assert (voiceWork[i].frame == start.frame && voiceWork[i].extras == 0.0f
                    && std::bit_cast<uint32_t> (voiceWork[i].amp) == std::bit_cast<uint32_t> (voices[active[i]].ampEnvelope.output)
                    && (recorded
                        || (std::bit_cast<uint32_t> (stepSources[active[i]].envelope1Level)
                                == std::bit_cast<uint32_t> (voices[active[i]].modEnvelope.output)
                            && std::bit_cast<uint32_t> (stepSources[active[i]].envelope2Level)
                                   == std::bit_cast<uint32_t> (voices[active[i]].modEnvelope2.output))));
    else if (settled)
        for (int i = 0; i < count; ++i)
        {
            voiceWork[i].frame = start.frame;
            clearVoiceWork (voiceWork[i], voices[active[i]].ampEnvelope.output);
        }
    if (settled && recorded)
        recordSettledPlainStep (s, active, count);
    for (int i = settled ? count : 0; i < count; ++i)
    {
        const int v = active[i];
        auto& voice = voices[v];
        float amp = voice.ampEnvelope.output;
        float level1 = voice.modEnvelope.output;
        float level2 = voice.modEnvelope2.output;
        if (envelopesStepped)
        {
            amp = envelopeLanes.outputs[s][0][v];
            level1 = envelopeLanes.outputs[s][1][v];
            level2 = envelopeLanes.outputs[s][2][v];
        }
        else if (((sustainedBefore >> v) & 1u) == 0 && tickPlainEnvelopes (voice, plan.envelopes, s == oversampling - 1, amp, level1, level2))
        {
            sustained |= 1u << v;
        }

        // Layers read a record's amplitude, LFO phases and random values; the display reads the envelope
        // levels of the last voice's. The LFO values of a plain set-up are worked out only for the display.
        auto& out = recorded ? sharedModulation[s][v] : stepSources[v];
        out.envelope1Level = level1;
        out.envelope2Level = level2;
        if (recorded)
        {
            out.valid = true;
            out.ampLevel = amp;
            for (int k = 0; k < 3; ++k)
                out.lfoPhases[k] = phases[k][v];
            out.randomHold = holds[v];
            out.randomSmooth = smooths[v];
        }

        // From its first begin in the sample a voice's clocks step by the sample's rate offsets.
        // (A sample stepped at once gave its clocks those increments already.)
        const bool held = ((steadyBefore >> v) & 1u) != 0;
        if (! held)
            for (int k = 0; k < 3; ++k)
            {
                voice.rateOffsets[k] = start.rateOffsets[k];
                if (! plainSampleStepped)
                    lanes.lfoIncrements[k][v] = start.lfoIncrements[k];
            }
        if (beginUnroutedVoice (voice, amp, voiceWork[i], start, held) && ! held)
            steady |= 1u << v;
    }
    if (envelopesStepped)
        sustained |= envelopeLanes.sustainedAfter[s];
    unroutedSteady = steady;
    sustainHeld = sustained;

    if (count > 0 && (s == oversampling - 1 || ! plainSampleStepped))
        for (int k = 0; k < 3; ++k)
            sourcePositions[k] = (float) phases[k][active[count - 1]];
    if (s == oversampling - 1)
        endPlainSample (activeBits, (! recorded || plainSampleStepped) && ! plan.anyExtra && steady == activeBits, start);
}

void Engine::endPlainSample (uint32_t activeBits, bool carry, const UnroutedStart& start) noexcept
{
    storePlainClocks (plainLoaded);
    sustainCarried = sustainHeld;
    markPlainCarry (activeBits, carry, start);
    for (int k = 0; k < 3; ++k)
        carriedSustains[k] = plan.envelopes[k].sustain;
}

bool Engine::beginSettledPlainStep (int s, const int* active, int count, uint32_t activeBits, const UnroutedStart& start) noexcept
{
    // beginPlainVoices()'s later step of a sample stepped at once, for the usual case only: the same voices
    // as the step before, all begun and holding their frequencies, no oscillator C-F, and envelopes that
    // stepped at once or hold their sustains. Each work then stands but for a stepped amplitude; without
    // layers the sources' levels are read only after the sample, from its last step.
    assert (s > 0 && plainSampleStepped && activeBits == plainLoaded);
    if (modulationRecorded)
        return beginRecordedSettledStep (s, active, count, activeBits, start);
    if (! plainStepSettled (activeBits))
        return false;
    takeSettledAmps (s, active, count, start);
    const bool last = s == oversampling - 1;
    if (envelopesStepped && last)
    {
        const auto& outputs = envelopeLanes.outputs[s];
        for (int i = 0; i < count; ++i)
        {
            stepSources[active[i]].envelope1Level = outputs[1][active[i]];
            stepSources[active[i]].envelope2Level = outputs[2][active[i]];
        }
    }
    if (last)
        endSettledPlainSample (active, count, activeBits, true, start);
    return true;
}

[[gnu::noinline]] bool Engine::beginRecordedSettledStep (int s, const int* active, int count, uint32_t activeBits,
                                                         const UnroutedStart& start) noexcept
{
    // The same step with records for the layers, which read them at every step.
    if (! plainStepSettled (activeBits))
        return false;
    takeSettledAmps (s, active, count, start);
    recordSettledPlainStep (s, active, count);
    if (s == oversampling - 1)
        endSettledPlainSample (active, count, activeBits, true, start);
    return true;
}

[[gnu::always_inline]] inline bool Engine::plainStepSettled (uint32_t activeBits) const noexcept
{
    return activeBits == plainStepVoices && ! plan.anyExtra && (activeBits & ~unroutedSteady) == 0
           && (envelopesStepped || (activeBits & ~sustainHeld) == 0);
}

[[gnu::always_inline]] inline void Engine::takeSettledAmps (int s, const int* active, int count,
                                                            [[maybe_unused]] const UnroutedStart& start) noexcept
{
    pairVoicesStand = true;
    if (envelopesStepped)
    {
        const auto& outputs = envelopeLanes.outputs[s];
        for (int i = 0; i < count; ++i)
        {
            assert (voiceWork[i].frame == start.frame && voiceWork[i].extras == 0.0f);
            voiceWork[i].amp = outputs[0][active[i]];
        }
        sustainHeld |= envelopeLanes.sustainedAfter[s];
    }
    else
    {
        for (int i = 0; i < count; ++i)
            assert (voiceWork[i].frame == start.frame && voiceWork[i].extras == 0.0f
                    && std::bit_cast<uint32_t> (voiceWork[i].amp) == std::bit_cast<uint32_t> (voices[active[i]].ampEnvelope.output));
    }
}

[[gnu::always_inline]] inline void Engine::endSettledPlainSample (const int* active, int count, uint32_t activeBits,
                                                                  bool carry, const UnroutedStart& start) noexcept
{
    if (count > 0)
        for (int k = 0; k < 3; ++k)
            sourcePositions[k] = (float) plainClocks.stepLfoPhases[oversampling - 1][k][active[count - 1]];
    endPlainSample (activeBits, carry, start);
}

namespace
{
[[gnu::always_inline]] inline void recordPlainStep (SharedModulation& out, float amp, float level1, float level2,
                                                    const PlainClocks& lanes, int s, int v) noexcept
{
    out.valid = true;
    out.ampLevel = amp;
    out.envelope1Level = level1;
    out.envelope2Level = level2;
    for (int k = 0; k < 3; ++k)
        out.lfoPhases[k] = lanes.stepLfoPhases[s][k][v];
    out.randomHold = lanes.stepRandomHolds[s][v];
    out.randomSmooth = lanes.stepRandomSmooths[s][v];
}
} // namespace

void Engine::recordSettledPlainStep (int s, const int* active, int count) noexcept
{
    // A sample stepped at once with records keeps every step's phases and random values in the lanes.
    auto* row = sharedModulation[s];
    if (envelopesStepped)
    {
        const auto& outputs = envelopeLanes.outputs[s];
        for (int i = 0; i < count; ++i)
        {
            const int v = active[i];
            recordPlainStep (row[v], outputs[0][v], outputs[1][v], outputs[2][v], plainClocks, s, v);
        }
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const int v = active[i];
        const auto& voice = voices[v];
        recordPlainStep (row[v], voice.ampEnvelope.output, voice.modEnvelope.output, voice.modEnvelope2.output,
                         plainClocks, s, v);
    }
}

namespace
{
/** The three envelopes of the listed voices (slots 0 to 7 when `all`) into the lanes; false if any is in
    neither a decay nor its sustain. The lanes of a voice that fails are written anyway: only a gather that
    succeeds hands them on. */
template <bool all>
[[gnu::always_inline]] inline bool gatherEnvelopeLanes (const Voice* voices, const int* active, int count,
                                                        EnvelopeLanes& lanes) noexcept
{
    const int n = all ? EnvelopeLanes::voices : count;
    // Each stage less the decay's is 0 or 1 exactly when it is a decay or a sustain.
    uint32_t strayStages = 0;
#pragma GCC unroll 8
    for (int i = 0; i < n; ++i)
    {
        const int v = all ? i : active[i];
        const Envelope* envelopes[3] { &voices[v].ampEnvelope, &voices[v].modEnvelope, &voices[v].modEnvelope2 };
        for (int e = 0; e < 3; ++e)
        {
            const int stage = envelopes[e]->stage;
            strayStages |= (uint32_t) stage - (uint32_t) Envelope::stageDecay;
            lanes.levels[e][v] = envelopes[e]->level;
            lanes.stages[e][v] = stage;
        }
    }
    return (strayStages & ~1u) == 0;
}

/** The envelopes' state after the sample, from the lanes back into the listed voices. */
template <bool all>
[[gnu::always_inline]] inline void scatterEnvelopeLanes (const EnvelopeLanes& lanes, const int* active, int count,
                                                         Voice* voices) noexcept
{
    const int n = all ? EnvelopeLanes::voices : count;
#pragma GCC unroll 8
    for (int i = 0; i < n; ++i)
    {
        const int v = all ? i : active[i];
        Envelope* envelopes[3] { &voices[v].ampEnvelope, &voices[v].modEnvelope, &voices[v].modEnvelope2 };
        for (int e = 0; e < 3; ++e)
        {
            envelopes[e]->level = lanes.levels[e][v];
            envelopes[e]->output = lanes.levels[e][v];
            envelopes[e]->stage = lanes.stages[e][v];
            envelopes[e]->position = lanes.positions[e][v];
        }
    }
}
} // namespace

static_assert (EnvelopeLanes::decayStage == Envelope::stageDecay && EnvelopeLanes::sustainStage == Envelope::stageSustain);

bool Engine::stepEnvelopesAtOnce (const int* active, int count, uint32_t activeBits) noexcept
{
    // A straight decay or a sustain, neither looping, is all a tick of each envelope can meet here, so the
    // sample's ticks run side by side; the voices take their envelopes' state after the sample at once,
    // which nothing reads before the sample ends but the sounding test, which they all still pass.
    EnvelopeLanes::Decay decays[3];
    for (int e = 0; e < 3; ++e)
    {
        const auto& settings = plan.envelopes[e];
        if (settings.loop || ! settings.straight)
            return false;
        decays[e] = { settings.decayStep, settings.sustain, settings.attack, settings.decay, settings.decayRange,
                      settings.attackPlusDecay };
    }
    auto& lanes = envelopeLanes;
    // With every voice sounding the slots run 0 to 7, known here, so each move has its own fixed place.
    const bool all = activeBits == (1u << numVoices) - 1u;
    assert (! all || (count == numVoices && std::is_sorted (active, active + count)));
    if (! (all ? gatherEnvelopeLanes<true> (voices, active, count, lanes)
               : gatherEnvelopeLanes<false> (voices, active, count, lanes)))
        return false;
    stepEnvelopeLanes (lanes, activeBits, decays);
    if (all)
        scatterEnvelopeLanes<true> (lanes, active, count, voices);
    else
        scatterEnvelopeLanes<false> (lanes, active, count, voices);
    return true;
}

bool Engine::plainCarryHolds (uint32_t activeBits, const UnroutedStart& start) const noexcept
{
    // Every bend arrives as a MIDI message or a new bend range, each a pitch event. Only the sample right
    // after the marking one may carry: a sample between them may have begun the voices another way.
    const auto& c = plainCarry;
    return c.marked && activeBits != 0 && c.voices == activeBits && c.sample + 1 == samplesBegun
           && c.pitchEvents == pitchEvents && c.frame == start.frame
           && std::bit_cast<uint32_t> (c.tuneA) == std::bit_cast<uint32_t> (start.tuneA)
           && std::bit_cast<uint32_t> (c.tuneB) == std::bit_cast<uint32_t> (start.tuneB)
           && std::bit_cast<uint64_t> (c.rate4) == std::bit_cast<uint64_t> (start.rate4)
           && std::memcmp (c.rateOffsets, start.rateOffsets, sizeof (c.rateOffsets)) == 0;
}

void Engine::markPlainCarry (uint32_t voiceBits, bool holds, const UnroutedStart& start) noexcept
{
    auto& c = plainCarry;
    c.marked = holds;
    if (! holds)
        return;
    c.pitchEvents = pitchEvents;
    c.tuneA = start.tuneA;
    c.tuneB = start.tuneB;
    std::memcpy (c.rateOffsets, start.rateOffsets, sizeof (c.rateOffsets));
    c.rate4 = start.rate4;
    c.frame = start.frame;
    c.voices = voiceBits;
    c.sample = samplesBegun;
    std::memcpy (c.lfoIncrements, start.lfoIncrements, sizeof (c.lfoIncrements));
}

uint32_t Engine::carriedSustain() const noexcept
{
    // Every event that moves an envelope between samples (a note, its release, a restart) moves its stage,
    // so a voice still in its three sustains with the same sustain levels holds what a tick would set.
    for (int k = 0; k < 3; ++k)
        if (plan.envelopes[k].loop
            || std::bit_cast<uint32_t> (plan.envelopes[k].sustain) != std::bit_cast<uint32_t> (carriedSustains[k]))
            return 0u;
    uint32_t held = 0;
    for (uint32_t bits = sustainCarried; bits != 0; bits &= bits - 1)
    {
        const int v = std::countr_zero (bits);
        const auto& voice = voices[v];
        if (voice.ampEnvelope.stage == Envelope::stageSustain && voice.modEnvelope.stage == Envelope::stageSustain
            && voice.modEnvelope2.stage == Envelope::stageSustain)
            held |= 1u << v;
    }
    return held;
}

void Engine::loadPlainClocks (uint32_t voiceBits) noexcept
{
    loadClocksInto (plainClocks, voiceBits);
}

[[gnu::always_inline]] inline void Engine::loadClocksInto (PlainClocks& lanes, uint32_t voiceBits) const noexcept
{
    // Each clock steps by the rate offsets its voice holds until the voice is begun. The LFO phases and the
    // sequencer position are not read: the voice's first step, which follows, writes them.
    const double rate4 = plan.rate4;
    for (int v = 0; v < numVoices; ++v)
    {
        if (((voiceBits >> v) & 1u) == 0)
            continue;
        const auto& voice = voices[v];
        for (int k = 0; k < 3; ++k)
            lanes.lfoClocks[k][v] = voice.voiceLfoClocks[k];
        // Without a route every offset is zero (of either sign): one test of their bits covers all three.
        const uint32_t offsetBits = std::bit_cast<uint32_t> (voice.rateOffsets[0]) | std::bit_cast<uint32_t> (voice.rateOffsets[1])
                                    | std::bit_cast<uint32_t> (voice.rateOffsets[2]);
        if ((offsetBits & 0x7fffffffu) == 0)
            for (int k = 0; k < 3; ++k)
                lanes.lfoIncrements[k][v] = plan.lfos[k].increment;
        else
            for (int k = 0; k < 3; ++k)
            {
                const auto& lfo = plan.lfos[k];
                lanes.lfoIncrements[k][v] = ! lfo.synced && voice.rateOffsets[k] != 0.0f
                                                ? (double) std::clamp (lfo.rateHz + voice.rateOffsets[k], 0.05f, 20.0f) / rate4
                                                : lfo.increment;
            }
        lanes.sequencerClocks[v] = voice.sequencerClock;
        lanes.randomHolds[v] = voice.randomHold;
        lanes.randomSmooths[v] = voice.randomSmooth;
        lanes.randomStates[v] = voice.randomState;
    }
}

bool Engine::listsSounding (const int* active, int count, uint32_t bits) const noexcept
{
    uint32_t listed = 0;
    for (int i = 0; i < count; ++i)
        listed |= 1u << active[i];
    for (int v = 0; v < numVoices; ++v)
        if (voices[v].sounding() != (((bits >> v) & 1u) != 0))
            return false;
    return listed == bits && (count == 0 || std::is_sorted (active, active + count));
}

namespace
{
/** A voice's clocks from the lanes back into its record. */
[[gnu::always_inline]] inline void storeVoiceClocks (const PlainClocks& lanes, int v, Voice& voice) noexcept
{
    for (int k = 0; k < 3; ++k)
    {
        voice.voiceLfoClocks[k] = lanes.lfoClocks[k][v];
        voice.lfoPhases[k] = lanes.lfoPhases[k][v];
    }
    voice.sequencerClock = lanes.sequencerClocks[v];
    voice.sequencerPosition = lanes.sequencerPositions[v];
    voice.randomHold = lanes.randomHolds[v];
    voice.randomSmooth = lanes.randomSmooths[v];
    voice.randomState = lanes.randomStates[v];
}
} // namespace

void Engine::storePlainClocks (uint32_t voiceBits) noexcept
{
    const auto& lanes = plainClocks;
    if (voiceBits == (1u << numVoices) - 1u)
    {
        // Every slot: fixed places, no test per voice.
#pragma GCC unroll 8
        for (int v = 0; v < numVoices; ++v)
            storeVoiceClocks (lanes, v, voices[v]);
        return;
    }
    for (int v = 0; v < numVoices; ++v)
    {
        if (((voiceBits >> v) & 1u) == 0)
            continue;
        storeVoiceClocks (lanes, v, voices[v]);
    }
}

[[gnu::always_inline]] inline int Engine::beginSharedVoices (int s, const Engine& leader, bool mirroring, bool fillLfos, uint32_t routeTakers,
                               int* active, const SharedModulation*& last, const UnroutedStart& start) noexcept
{
    // The voices' sequencer values and LFO rate offsets are not written here: nothing reads them before
    // takeLeaderModulation() replaces them with the leader's at the end of the sample.
    sustainCarried = 0;
    if (liveRouteCount > 0 || mirroring || fillLfos)
        return beginOtherSharedVoices (s, leader, mirroring, fillLfos, active, last, start, routeTakers);
    // A sample's first step holds the voices the last one left steady while nothing moved them since.
    const bool carried = s == 0 && layerCarryHolds (start, false);
    layerCarry.marked = false;
    const uint32_t recorded = leader.recordedVoices[s];
    const uint32_t before = s > 0 ? leader.recordedVoices[s - 1] : layerCarry.voices;
    if ((s > 0 || carried) && recorded == before && (recorded & ~unroutedSteady) == 0 && ! plan.anyExtra)
    {
        // The usual step, kept short: the voices of the step before, all of which followed their pitch at an
        // earlier step and ended their glide, their work as it set it (no extra oscillator wrote into it),
        // so only the amplitude moves. Within a sample `active` still lists them; with every voice sounding
        // it lists them in slot order.
        const SharedModulation* row = leader.sharedModulation[s];
        assert (marksValidRecords (row, recorded));
        assert (! carried || followsHeld (recorded, start));
        int count = numVoices;
        if (recorded == (1u << numVoices) - 1u)
        {
            if (s == 0)
                for (int v = 0; v < numVoices; ++v)
                    active[v] = v;
            for (int v = 0; v < numVoices; ++v)
                voiceWork[v].amp = row[v].ampLevel;
        }
        else
        {
            count = voiceCount (recorded);
            if (s == 0)
                listVoices (recorded, active);
            for (int i = 0; i < count; ++i)
                voiceWork[i].amp = row[active[i]].ampLevel;
        }
#ifndef NDEBUG
        int listed[numVoices];
        listVoices (recorded, listed);
        for (int i = 0; i < count; ++i)
            assert (active[i] == listed[i] && voiceWork[i].frame == start.frame && voiceWork[i].extras == 0.0f);
#endif
        if (count > 0)
            last = row + active[count - 1];
        if (s == oversampling - 1)
            markLayerCarry (recorded, start, false);
        pairVoicesStand = s > 0;
        return count;
    }
    return beginUsualSharedVoices (s, leader, active, last, start, carried);
}

int Engine::beginUsualSharedVoices (int s, const Engine& leader, int* active, const SharedModulation*& last,
                                    const UnroutedStart& start, bool carried) noexcept
{
    const SharedModulation* row = leader.sharedModulation[s];
    const uint32_t recorded = leader.recordedVoices[s];
    assert (marksValidRecords (row, recorded));
    const uint32_t steadyBefore = s == 0 && ! carried ? 0u : unroutedSteady;
    assert (! carried || followsHeld (steadyBefore & recorded, start));
    int count = 0;
    if ((s > 0 || carried) && (recorded & ~steadyBefore) == 0)
    {
        // Every voice of the step followed its pitch at an earlier step and ended its glide, but the step
        // before rendered other voices or an extra oscillator wrote into their work: it is set afresh.
        int i = 0;
        for (uint32_t bits = recorded; bits != 0; bits &= bits - 1, ++i)
        {
            const int v = std::countr_zero (bits);
            voiceWork[i].frame = start.frame;
            clearVoiceWork (voiceWork[i], row[v].ampLevel);
            active[i] = v;
        }
        count = i;
        if (count > 0)
            last = row + active[count - 1];
        if (s == oversampling - 1)
            markLayerCarry (recorded, start, false);
        return count;
    }
    uint32_t steady = steadyBefore;
    for (uint32_t bits = recorded; bits != 0; bits &= bits - 1)
    {
        const int v = std::countr_zero (bits);
        const bool held = ((steadyBefore >> v) & 1u) != 0;
        if (beginUnroutedVoice (voices[v], row[v].ampLevel, voiceWork[count], start, held) && ! held)
            steady |= 1u << v;
        active[count++] = v;
    }
    if (count > 0)
        last = row + active[count - 1];
    unroutedSteady = steady;
    if (s == oversampling - 1)
        markLayerCarry (recorded, start, false);
    return count;
}

bool Engine::layerCarryHolds (const UnroutedStart& start, bool taken) const noexcept
{
    const auto& c = layerCarry;
    return c.marked && c.taken == taken && c.pitchEvents == pitchEvents
           && std::bit_cast<uint32_t> (c.tuneA) == std::bit_cast<uint32_t> (start.tuneA)
           && std::bit_cast<uint32_t> (c.tuneB) == std::bit_cast<uint32_t> (start.tuneB)
           && std::bit_cast<uint64_t> (c.rate4) == std::bit_cast<uint64_t> (start.rate4)
           && std::memcmp (c.bendSemitones, bendSemitones, sizeof (bendSemitones)) == 0;
}

void Engine::markLayerCarry (uint32_t voiceBits, const UnroutedStart& start, bool taken) noexcept
{
    // Extra oscillators write into the voices' work, so a sample with any leaves nothing to carry to a step
    // that only sets amplitudes (one that takes route results clears their part).
    if (plan.anyExtra && ! taken)
        return;
    auto& c = layerCarry;
    c.pitchEvents = pitchEvents;
    c.tuneA = start.tuneA;
    c.tuneB = start.tuneB;
    c.rate4 = start.rate4;
    c.voices = voiceBits;
    c.taken = taken;
    c.marked = true;
}

void Engine::listVoices (uint32_t voiceBits, int* active) noexcept
{
    for (int i = 0; voiceBits != 0; voiceBits &= voiceBits - 1, ++i)
        active[i] = std::countr_zero (voiceBits);
}

bool Engine::plainClocksHeld (uint32_t voiceBits, const UnroutedStart& start) const noexcept
{
    // What loading the voices' clocks would put in the lanes, compared bit for bit with what they hold.
    PlainClocks loaded;
    loadClocksInto (loaded, voiceBits);
    const auto& mine = plainClocks;
    const auto& theirs = loaded;
    for (uint32_t bits = voiceBits; bits != 0; bits &= bits - 1)
    {
        const int v = std::countr_zero (bits);
        for (int k = 0; k < 3; ++k)
            if (std::bit_cast<uint64_t> (mine.lfoClocks[k][v]) != std::bit_cast<uint64_t> (theirs.lfoClocks[k][v])
                || std::bit_cast<uint64_t> (mine.lfoIncrements[k][v]) != std::bit_cast<uint64_t> (theirs.lfoIncrements[k][v])
                || std::bit_cast<uint64_t> (mine.lfoIncrements[k][v]) != std::bit_cast<uint64_t> (start.lfoIncrements[k]))
                return false;
        if (std::bit_cast<uint64_t> (mine.sequencerClocks[v]) != std::bit_cast<uint64_t> (theirs.sequencerClocks[v])
            || std::bit_cast<uint32_t> (mine.randomHolds[v]) != std::bit_cast<uint32_t> (theirs.randomHolds[v])
            || std::bit_cast<uint32_t> (mine.randomSmooths[v]) != std::bit_cast<uint32_t> (theirs.randomSmooths[v])
            || mine.randomStates[v] != theirs.randomStates[v])
            return false;
    }
    return true;
}

bool Engine::followsHeld (uint32_t voiceBits, const UnroutedStart& start) const noexcept
{
    // What following the pitch again would leave, compared bit for bit with what the voices hold.
    for (uint32_t bits = voiceBits; bits != 0; bits &= bits - 1)
    {
        const Voice& voice = voices[std::countr_zero (bits)];
        Voice followed = voice;
        followPitch (followed, bendSemitones[std::clamp (voice.channel, 1, 16) - 1], start.tuneA, start.tuneB, start.rate4);
        const double held[] { voice.pitch, voice.baseFrequency, voice.subStep, voice.frequencyA, voice.frequencyB };
        const double after[] { followed.pitch, followed.baseFrequency, followed.subStep, followed.frequencyA, followed.frequencyB };
        if (voice.glideRemaining > 0 || std::memcmp (held, after, sizeof (held)) != 0)
            return false;
    }
    return true;
}

int Engine::beginOtherSharedVoices (int s, const Engine& leader, bool mirroring, bool fillLfos, int* active,
                                    const SharedModulation*& last, const UnroutedStart& start, uint32_t routeTakers) noexcept
{
    const SharedModulation* row = leader.sharedModulation[s];
    const bool routed = liveRouteCount > 0;
    // A sample's first step holds the taking voices the last one left steady while nothing moved them since.
    const bool carried = s == 0 && ! tunesIntoFrame && layerCarryHolds (start, true);
    layerCarry.marked = false;
    // Bend and the frame's tunings hold still through the sample unless a route moves a tune, so a voice
    // that followed them and ended its glide would only compare what it holds.
    const uint32_t steadyBefore = (s == 0 && ! carried) || tunesIntoFrame ? 0u : takenSteady;
    uint32_t steady = steadyBefore;
    int count = 0;
    const uint32_t recorded = leader.recordedVoices[s];
    assert (marksValidRecords (row, recorded));
    assert (! carried || followsHeld (steadyBefore & recorded, start));
    const uint32_t before = s > 0 ? leader.recordedVoices[s - 1] : layerCarry.voices;
    if ((s > 0 || carried) && ! fillLfos && recorded == before && (recorded & ~(routeTakers & steadyBefore)) == 0)
    {
        // The voices of the step before, all taking the leader's results and holding their pitch: their work
        // is as that step set it, so only their results and amplitudes move, and what oscillators C-F added
        // goes. Within a sample `active` still lists them; a new sample lists them again and points their
        // work at this sample's frames. A mirroring layer's random values reach only its own routes, which
        // voices taking results skip.
        count = voiceCount (recorded);
        if (s == 0)
        {
            listVoices (recorded, active);
            for (int i = 0; i < count; ++i)
                voiceWork[i].frame = routesIntoFrame ? &voiceWork[i].own : &sharedFrame;
        }
        if (routesIntoFrame && count == numVoices)
            copyIntoEverySlot<numVoices> (voiceWork, leader.routeFrames[s], frameSlots, frameTargetCount);
        else if (routesIntoFrame)
            copyIntoListedSlots (voiceWork, count, leader.routeFrames[s], active, frameSlots, frameTargetCount);
        // The sample before may have had oscillators C-F where this one has none.
        if (plan.anyExtra || s == 0)
            for (int i = 0; i < count; ++i)
                clearVoiceWork (voiceWork[i], row[active[i]].ampLevel);
        else
            for (int i = 0; i < count; ++i)
            {
                assert (voiceWork[i].extras == 0.0f);
                voiceWork[i].amp = row[active[i]].ampLevel;
            }
        if (count > 0)
            last = row + active[count - 1];
        unroutedSteady = 0;
        if (s == oversampling - 1)
            markTakenCarry (recorded, start, fillLfos);
        return count;
    }
    for (int v = 0; v < numVoices; ++v)
    {
        const SharedModulation* sources = row + v;
        if (! sources->valid)
            continue;
        auto& voice = voices[v];
        const bool taker = ((routeTakers >> v) & 1u) != 0;
        if (mirroring && ! taker)
        {
            voice.randomHold = sources->randomHold;
            voice.randomSmooth = sources->randomSmooth;
        }
        if (fillLfos)
        {
            auto& filled = stepSources[v];
            filled = *sources;
            float* lfoFields[3] { &filled.lfo1, &filled.lfo2, &filled.lfo3 };
            for (int k = 0; k < 3; ++k)
                if (plan.lfos[k].valueNeeded && ! leader.plan.lfos[k].valueNeeded)
                    *lfoFields[k] = leader.lfoValue (k, filled.lfoPhases[k]);
            sources = &filled;
        }
        // Layers here follow their pitch at every step: without routes they mirror or fill LFO values only
        // in rare set-ups.
        if (taker)
        {
            const bool held = ((steadyBefore >> v) & 1u) != 0;
            beginTakenVoice (voice, sources->ampLevel, leader.routeFrames[s][v], voiceWork[count], held);
            if (voice.glideRemaining <= 0)
                steady |= 1u << v;
        }
        else if (routed)
        {
            beginVoice (voice, *sources, voiceWork[count]);
        }
        else
        {
            beginUnroutedVoice (voice, sources->ampLevel, voiceWork[count], start, false);
        }
        active[count++] = v;
        last = sources;
    }
    unroutedSteady = 0;
    takenSteady = steady;
    if (s == oversampling - 1)
        markTakenCarry (recorded, start, fillLfos);
    return count;
}

void Engine::markTakenCarry (uint32_t voiceBits, const UnroutedStart& start, bool fillLfos) noexcept
{
    // Only voices that all take the leader's results at a tune no route moves can be carried; the frame's
    // tunings are then the values', which the start holds.
    if (fillLfos || tunesIntoFrame || (voiceBits & ~takenSteady) != 0)
        return;
    assert (std::bit_cast<uint32_t> (start.tuneA) == std::bit_cast<uint32_t> (sharedFrame[6])
            && std::bit_cast<uint32_t> (start.tuneB) == std::bit_cast<uint32_t> (sharedFrame[14]));
    markLayerCarry (voiceBits, start, true);
}

float Engine::sample (const Bank& a, const Bank& b, const Engine* leader) noexcept
{
    ++samplesBegun;
    syncMode();

    // With the targets unchanged since the last pass, every structural value already equals its target,
    // so the comparison can only find the NaNs it found then. Targets nobody wrote since the last pass are
    // unchanged without a look; debug builds check that nobody wrote them unseen.
    const bool targetsWritten = parameters.takeWritten();
    assert (targetsWritten
            || std::memcmp (parameters.read().data(), smoothedTargets.data(), sizeof (float) * (size_t) numParams) == 0);
    const bool targetsMoved = targetsWritten
                              && std::memcmp (parameters.read().data(), smoothedTargets.data(), sizeof (float) * (size_t) numParams) != 0;
    if (targetsMoved ? structureChanged() : structuralNaN)
        startDeclick();

    const bool valuesMoved = applyParameterSmoothing (targetsMoved);
    if (targetsMoved)
        structuralNaN = structureChanged();

    for (int j = 0; j < 4; ++j)
    {
        const auto first = (size_t) (97 + 9 * j);
        extraActive[j] = values[first + 8] >= 1e-7f && extraBanks[j] != nullptr;
        if (extraActive[j] && tuneCache[j] != values[first + 6])
        {
            tuneCache[j] = values[first + 6];
            tuneRatios[j] = std::exp2 ((double) tuneCache[j] / 12.0);
        }
    }

    // The routes depend on the smoothed values alone, and on few of them: the smoothing lists the values
    // it moved.
    if (resyncAll || (valuesMoved && routeInputsAmong (movingParams.data(), movingCount)))
        routeLanes.take (liveRoutes, liveRouteCount = collectRoutes (values, liveRoutes));

    sharedModulationValid = unisonActive;
    bool sequencerEveryStep = values[seqSmoothParam] > 0.0f;
    for (int i = 0; i < liveRouteCount; ++i)
    {
        const auto& route = liveRoutes[(size_t) i];
        const bool randomIntoVoice = (route.source == sourceRandomHold || route.source == sourceRandomSmooth)
                                     && route.target < 288;
        const bool lfoRate = route.target == 30 || route.target == 44 || route.target == 45;
        if (randomIntoVoice || lfoRate)
            sharedModulationValid = false;
        sequencerEveryStep = sequencerEveryStep || route.source == sourceSequencer;
    }
    // The leader's records carry every step's sequencer value only when its own render needed them.
    const bool leaderRecorded = leader != nullptr && leader->modulationRecorded
                                && (leader->plan.sequencerValueEveryStep || ! sequencerEveryStep);
    const bool sharing = sharedModulationValid && leaderRecorded && leader->sharedModulationValid;
    // A layer that may not share usually stands exactly where its leader stood (it took the leader's state
    // when it joined or last shared, and both have since seen the same notes, values and clocks); when it
    // provably does, computing its own modulation would repeat the leader's, random values of each step
    // included, so it mirrors the leader's records.
    const bool mirroring = ! sharing && unisonActive && leaderRecorded
                           && modulationMatches (*this, *leader, leader->modulationSnapshot, mirrorMemo);
    const bool fromLeader = sharing || mirroring;
    modulationRecorded = unisonActive && ! fromLeader;
    modulationSnapshot.drop();
    if (modulationRecorded && ! sharedModulationValid)
        modulationSnapshot.take (*this);
    if (modulationRecorded)
        for (auto& step : sharedModulation)
            for (auto& record : step)
                record.valid = false;

    const float smoothingSeconds = values[seqSmoothParam];
    if (smoothingSeconds > 0.0f)
    {
        if (smoothingSeconds != sequencerSmoothingSeconds)
        {
            sequencerSmoothingSeconds = smoothingSeconds;
            sequencerSmoothingCoefficient = (float) (1.0 - std::exp (-1.0 / ((double) smoothingSeconds * sampleRate * 4.0)));
        }
    }

    // The processor hands the contours over every block, mostly unchanged: judge their order only when the
    // points in use changed. A mirroring layer proved its contours the leader's, judged this sample.
    if (mirroring)
        takeContourJudgement (*leader);
    for (int k = 0; k < 3 && ! mirroring; ++k)
    {
        const auto& contour = breakpoints[k];
        auto& seen = contoursSeen[k];
        if (! contour.enabled)
        {
            contourOrderedFlags[k] = false;
            seen.enabled = false;
            continue;
        }
        const int count = std::clamp (contour.count, 1, Breakpoints::maxPoints);
        if (! seen.enabled || seen.count != contour.count
            || std::memcmp (seen.points.data(), contour.points.data(), sizeof (Breakpoints::Point) * (size_t) count) != 0)
        {
            seen = contour;
            contourOrderedFlags[k] = contourOrdered (contour);
        }
    }

    lfo1Level = envelope1Level = lfo2Level = lfo3Level = sequenceLevel = envelope2Level = 0.0f;

    syncModulatedValues();
    preparePlan (valuesMoved || resyncAll);
    const double rate4 = plan.rate4;
    int lastStep = -1, lastVoice = -1;
    const SharedModulation* last = nullptr;
    uint32_t renderedVoices = 0;
    // Only LFO values that this engine's routes read and the leader's did not need working out here.
    bool fillLfos = false;
    if (fromLeader)
        for (int k = 0; k < 3; ++k)
            fillLfos = fillLfos || (plan.lfos[k].valueNeeded && ! leader->plan.lfos[k].valueNeeded);

    if (! fromLeader)
    {
        prepareEngineClocks();
        layerCarry.marked = false; // its own begins leave nothing a layer's carry promises
    }
    const auto start = unroutedStart (! fromLeader);
    routeResultsRecorded = modulationRecorded && liveRouteCount > 0;
    const uint32_t routeTakers = fromLeader ? leaderRouteTakers (*leader, mirroring, fillLfos) : 0u;

    // The shared frame, the routes into it and the extra oscillators all hold from preparePlan() to the next
    // sample, so every step takes the same way.
    const bool plainPair = ! plan.anyExtra && plainPairStep();

    // A layer's step may keep the list of the step before when it renders the same voices.
    int active[numVoices];
    pairReadHold.current = false; // only a step of this sample vouches for the lanes
    for (int s = 0; s < oversampling; ++s)
    {
        int count = 0;
        pairVoicesStand = false;
        if (! fromLeader)
        {
            advanceEngineClocks();
            count = beginOwnVoices (s, active, start);
            // The list is of distinct voices in order, so a full one is every voice.
            uint32_t stepVoices = count == numVoices ? (1u << numVoices) - 1u : 0u;
            for (int i = 0; i < count && count < numVoices; ++i)
                stepVoices |= 1u << active[i];
            renderedVoices |= stepVoices;
            recordedVoices[s] = modulationRecorded ? stepVoices : 0u;
            if (count > 0)
            {
                lastStep = s;
                lastVoice = active[count - 1];
                last = modulationRecorded ? &sharedModulation[s][lastVoice] : &stepSources[lastVoice];
            }
        }
        else
        {
            recordedVoices[s] = 0u;
            // The voices rendered matter only to the sequencer's end of the sample, which the leader did.
            count = beginSharedVoices (s, *leader, mirroring, fillLfos, routeTakers, active, last, start);
            if (count > 0)
            {
                lastStep = s;
                lastVoice = active[count - 1];
            }
        }

        // Without oscillators C-F renderStep() would go straight to the plain step: enter it here, past
        // renderStep()'s frame for the general step.
        float sum = 0.0f;
        if (count > 0)
            sum = plainPair ? renderPlainPair (active, count, a, b, values[routeParam] < 0.5f)
                            : renderStep (active, count, a, b);

        sum = applyDeclick (sum, declickRemaining, declickStart, rate4);
        lastOutput = sum;
        decimationHistory[decimationWrite] = sum;
        decimationHistory[decimationWrite + decimationLength] = sum;
        decimationWrite = decimationWrite + 1 == decimationLength ? 0 : decimationWrite + 1;
    }

    // The record of the last voice rendered, copied: it is completed for the display below. Later steps
    // rendered no voice, so nothing overwrote it.
    SharedModulation lastSources = last != nullptr ? *last : SharedModulation {};

    // Step decisions and sequencer values no step needed are worked out for each voice's last step of the sample.
    if (! fromLeader && ! plan.sequencerValueEveryStep)
        finishSequencers (renderedVoices, lastVoice, lastSources);

    // The display shows the last voice rendered. LFO values no route asked for are worked out for it alone,
    // and written into its record too, where the layers that share this sample read their display from.
    const bool anyRendered = lastVoice >= 0;
    if (anyRendered)
    {
        auto& voice = voices[lastVoice];
        if (! fromLeader)
        {
            float* lfoFields[3] { &lastSources.lfo1, &lastSources.lfo2, &lastSources.lfo3 };
            for (int k = 0; k < 3; ++k)
                if (! plan.lfos[k].valueNeeded)
                    *lfoFields[k] = lfoValue (k, voice.lfoPhases[k]);
            if (modulationRecorded)
            {
                auto& record = sharedModulation[lastStep][lastVoice];
                record.lfo1 = lastSources.lfo1;
                record.lfo2 = lastSources.lfo2;
                record.lfo3 = lastSources.lfo3;
            }
        }
        sourcePositions[3] = (lastSources.stepPhase + (float) lastSources.step) / (float) plan.sequenceSteps;
        sourcePositions[4] = voice.modEnvelope.position;
        sourcePositions[5] = voice.modEnvelope2.position;
        sourcePositions[6] = voice.ampEnvelope.position;
        lfo1Level = lastSources.lfo1;
        lfo2Level = lastSources.lfo2;
        lfo3Level = lastSources.lfo3;
        envelope1Level = lastSources.envelope1Level;
        envelope2Level = lastSources.envelope2Level;
        sequenceLevel = voice.sequencerValue;
        sequencerStep = lastSources.step;
    }

    if (fromLeader)
    {
        takeLeaderModulation (*leader);
        if (mirroring)
            mirrorMemo.note (*this, leader->modulationSnapshot);
        // The leader rendered the same voices, so its display of the sequencer is that of this sample.
        if (anyRendered)
        {
            sequenceLevel = leader->sequenceLevel;
            sequencerStep = leader->sequencerStep;
        }
    }

    // A layer's voices that took the leader's route results left `modulated` alone.
    if (anyRendered && ((routeTakers >> lastVoice) & 1u) != 0)
        takeRouteResults (*leader);
    updateDisplayValues (liveRouteCount > 0 && anyRendered);
    resyncAll = false;

    if (outputPooled)
        return 0.0f;
    const float y = decimate();
    const float out = y - dcState[0] + dcCoefficient * dcState[1];
    dcState[0] = y;
    dcState[1] = out;

    if (values[gainParam] != gainCacheDb)
    {
        gainCacheDb = values[gainParam];
        gainCacheLinear = std::pow (10.0f, gainCacheDb / 20.0f);
    }
    const float result = out * gainCacheLinear;

    if (! std::isfinite (result))
    {
        // One bad value must not latch in the recursive output stages until a panic.
        dcState[0] = dcState[1] = 0.0f;
        lastOutput = 0.0f;
        if (! std::isfinite (declickStart))
            declickStart = 0.0f;
        return 0.0f;
    }
    return result;
}

bool Engine::plainPairStep() const noexcept
{
    // Without a route into the frame every voice reads the shared one, so its shaping holds for them all.
    return ! routesIntoFrame && detail::leavesPhase (sharedFrame.at (0)) && detail::leavesPhase (sharedFrame.at (8));
}

[[gnu::always_inline]] inline void Engine::readPlainPair (const int* active, int count, const Bank& a, const Bank& b,
                                                          bool bModulatesA, detail::PairLanes& lanes,
                                                          bool voicesStand) noexcept
{
    const auto& F = sharedFrame;
    auto& hold = pairReadHold;
    auto& reads = hold.reads;
    if (! hold.modulationClear || F[aModSourceParam] >= 1.0f || F[bModSourceParam] >= 1.0f)
        stagePairModulation (count, lanes);

    // Each read lane takes the phase as the oscillator's wrap would receive it: the lanes' own wrap and range
    // test give the point the one-voice read takes (see plainPoint). The levels are held lane by lane while
    // the frequencies they came from stand (holdPairLevels). Idle lanes read the middle of a row at level 0.
    const bool all = count == numVoices;
    if (! all || ! pairStagingStands (lanes, voicesStand))
        stagePairReads (active, count, lanes);
    hold.current = all;

    // The modulators of every voice, then the carriers they move. With every voice sounding, lane i is slot i.
    const int m = bModulatesA ? 1 : 0, c = 1 - m;
    const double* phases[2] { pairState.phaseA, pairState.phaseB };
    const float phaseModulation = F[17];
    const float* pmM = hold.pm[m];
    const float* pmC = hold.pm[c];
    const double* phaseM = phases[m];
    const double* phaseC = phases[c];
    double* qM = reads[m].q;
    double* qC = reads[c].q;
    const float* outM = reads[m].output;
    if (all)
    {
        detail::readPairInLanes (m == 0 ? a : b, reads[m], hold.rows[m], c == 0 ? a : b, reads[c], hold.rows[c],
                                 { phaseM, phaseC, pmM, pmC, phaseModulation });
    }
    else
    {
        for (int i = 0; i < count; ++i)
            qM[i] = (double) pmM[i] + phaseM[active[i]];
        detail::readInLanes (m == 0 ? a : b, reads[m], hold.rows[m]);
        for (int i = 0; i < count; ++i)
            qC[i] = (double) (phaseModulation * outM[i] + pmC[i]) + phaseC[active[i]];
        detail::readInLanes (c == 0 ? a : b, reads[c], hold.rows[c]);
    }
    // (Whole copies: the lanes never overlap the reads, which a loop would test at every step.)
    static_assert (sizeof (lanes.oA) == sizeof (reads[0].output) && sizeof (lanes.oB) == sizeof (reads[1].output));
    std::memcpy (lanes.oA, reads[0].output, sizeof (lanes.oA));
    std::memcpy (lanes.oB, reads[1].output, sizeof (lanes.oB));
}

void Engine::stagePairReads (const int* active, int count, detail::PairLanes& lanes) noexcept
{
    // Out of line: most steps keep what the last one staged, and the fast way should not pay for this one.
    const auto& F = sharedFrame;
    auto& hold = pairReadHold;
    auto& reads = hold.reads;
    const bool all = count == numVoices;
    const float scans[2] { F[0], F[8] }, folds[2] { F[4], F[12] };
    for (int o = 0; o < 2; ++o)
        for (int i = 0; i < numVoices; ++i)
        {
            reads[o].q[i] = 0.5;
            reads[o].scan[i] = scans[o];
            reads[o].level[i] = 0.0f;
            reads[o].fold[i] = folds[o];
        }
    for (int i = 0; i < count; ++i)
    {
        const auto& voice = voices[active[i]];
        lanes.frequencyA[i] = voice.frequencyA;
        lanes.frequencyB[i] = voice.frequencyB;
    }
    holdPairLevels (active, count, lanes, reads);
    hold.staged = all;
    hold.shaping[0] = std::bit_cast<uint32_t> (F[0]);
    hold.shaping[1] = std::bit_cast<uint32_t> (F[8]);
    hold.shaping[2] = std::bit_cast<uint32_t> (F[4]);
    hold.shaping[3] = std::bit_cast<uint32_t> (F[12]);
}

void Engine::stagePairModulation (int count, detail::PairLanes& lanes) noexcept
{
    // prepareInteraction's choices: which extra oscillator modulates A and B, and how deeply. Lanes no
    // extra oscillator modulates hold 0; while none does, the zeros of an earlier step stand.
    const auto& F = sharedFrame;
    auto& hold = pairReadHold;
    const int iA = std::clamp ((int) F[aModSourceParam], 0, 4);
    const int iB = std::clamp ((int) F[bModSourceParam], 0, 4);
    for (int i = 0; i < numVoices; ++i)
        hold.pm[0][i] = hold.pm[1][i] = lanes.fmA[i] = lanes.fmB[i] = 0.0f;
    hold.modulationClear = iA == 0 && iB == 0;
    if (hold.modulationClear)
        return;
    const float pmDepthA = F[147], fmDepthA = F[148], pmDepthB = F[149], fmDepthB = F[150];
    for (int i = 0; i < count; ++i)
    {
        const auto& work = voiceWork[i];
        hold.pm[0][i] = iA > 0 ? work.pm[iA - 1] * pmDepthA : 0.0f;
        lanes.fmA[i] = iA > 0 ? work.fm[iA - 1] * fmDepthA : 0.0f;
        hold.pm[1][i] = iB > 0 ? work.pm[iB - 1] * pmDepthB : 0.0f;
        lanes.fmB[i] = iB > 0 ? work.fm[iB - 1] * fmDepthB : 0.0f;
    }
}

bool Engine::pairStagingStands (const detail::PairLanes& lanes, bool voicesStand) const noexcept
{
    // Every voice sounds: the reads staged for all eight slots stand while the shaping, the rate and every
    // slot's frequencies keep the bits they were staged from. Frequencies known to stand are not compared.
    const auto& F = sharedFrame;
    const auto& hold = pairReadHold;
    if (! hold.staged || hold.rate != plan.rate4)
        return false;
    const uint32_t shapingMoved = (std::bit_cast<uint32_t> (F[0]) ^ hold.shaping[0])
                                  | (std::bit_cast<uint32_t> (F[8]) ^ hold.shaping[1])
                                  | (std::bit_cast<uint32_t> (F[4]) ^ hold.shaping[2])
                                  | (std::bit_cast<uint32_t> (F[12]) ^ hold.shaping[3]);
#ifndef NDEBUG
    // What a begin vouched for: the frequencies, sub steps and velocities the lanes hold.
    for (int i = 0; i < numVoices && voicesStand; ++i)
        assert (std::bit_cast<uint64_t> (voices[i].frequencyA) == std::bit_cast<uint64_t> (lanes.frequencyA[i])
                && std::bit_cast<uint64_t> (voices[i].frequencyB) == std::bit_cast<uint64_t> (lanes.frequencyB[i])
                && std::bit_cast<uint64_t> (voices[i].subStep) == std::bit_cast<uint64_t> (lanes.subStep[i])
                && std::bit_cast<uint32_t> (voices[i].velocity) == std::bit_cast<uint32_t> (hold.velocity[i]));
#endif
    if (voicesStand)
        return shapingMoved == 0;
    uint64_t moved = 0;
    for (int i = 0; i < numVoices; ++i)
        moved |= (std::bit_cast<uint64_t> (voices[i].frequencyA) ^ std::bit_cast<uint64_t> (lanes.frequencyA[i]))
                 | (std::bit_cast<uint64_t> (voices[i].frequencyB) ^ std::bit_cast<uint64_t> (lanes.frequencyB[i]));
    return (moved | shapingMoved) == 0;
}

void Engine::holdPairLevels (const int* active, int count, const detail::PairLanes& lanes,
                             detail::ReadLanes (&reads)[2]) noexcept
{
    // A lane's level is worked out, through its voice's cache as the one-voice read takes it, only when its
    // frequency's bits or the rate moved since the lane's level was held; a frequency moves only at steps
    // where its voice follows its pitch.
    auto& hold = pairReadHold;
    const double rate4 = plan.rate4;
    const bool sameRate = hold.rate == rate4;
    hold.rate = rate4;
    const double* frequencies[2] { lanes.frequencyA, lanes.frequencyB };
    for (int o = 0; o < 2; ++o)
    {
        for (int i = 0; i < count; ++i)
            if (! sameRate
                || std::bit_cast<uint64_t> (frequencies[o][i]) != std::bit_cast<uint64_t> (hold.frequency[o][i]))
            {
                hold.frequency[o][i] = frequencies[o][i];
                hold.level[o][i] = detail::cachedLevel (voices[active[i]].oscCaches[o], frequencies[o][i], 1.0f,
                                                        rate4);
            }
        for (int i = 0; i < count; ++i)
            reads[o].level[i] = hold.level[o][i];
    }
}

uint32_t Engine::filteredPairVoices (const int* active, int count, bool frameFilters) noexcept
{
    // A voice is filtered when the frame switches a filter on or one of its own still has a wet amount. Only a
    // filtered voice's filters glide, so one found dry stays dry, and keeps its bit, until it is filtered.
    if (frameFilters)
    {
        pairDryVoices = 0;
        return (1u << count) - 1u;
    }
    uint32_t dry = pairDryVoices;
    if (count == numVoices && dry == (1u << numVoices) - 1u)
        return 0;
    uint32_t filtered = 0;
    for (int i = 0; i < count; ++i)
    {
        const int v = active[i];
        if (((dry >> v) & 1u) != 0)
            continue;
        const auto& filters = voices[v].filters;
        if (filters[0].wet > 0.0f || filters[1].wet > 0.0f || filters[2].wet > 0.0f)
            filtered |= 1u << i;
        else
            dry |= 1u << v;
    }
    pairDryVoices = dry;
    return filtered;
}

template <typename AllVoices>
[[gnu::always_inline]] inline float Engine::finishPlainPairStep (const int* active, int count, bool bModulatesA,
                                                                detail::PairLanes& lanes, bool voicesStand,
                                                                AllVoices) noexcept
{
    // With every voice sounding, lane i is slot i and the lanes step the pair's state in place; otherwise the
    // state of the sounding voices is gathered into lanes and scattered back.
    constexpr bool all = AllVoices::value;
    const auto slot = [active] (int i) { return all ? i : active[i]; };
    const int n = all ? numVoices : count;
    const auto& F = sharedFrame;
    const double rate4 = plan.rate4;
    auto& pair = pairState;
    if (all && voicesStand)
    {
        // The sub steps in the lanes and the held velocities are the voices' own: only the amplitudes moved.
        // Without oscillators C-F nothing wrote into the work since the step before gathered its zeros.
        const float* velocity = pairReadHold.velocity;
        for (int i = 0; i < n; ++i)
            lanes.gain[i] = voiceWork[i].amp * velocity[i];
        if (plan.anyExtra)
            for (int i = 0; i < n; ++i)
                lanes.extras[i] = voiceWork[i].extras;
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const auto& voice = voices[slot (i)];
            const auto& work = voiceWork[i];
            lanes.subStep[i] = voice.subStep;
            lanes.extras[i] = work.extras;
            lanes.gain[i] = work.amp * voice.velocity;
            pairReadHold.velocity[i] = voice.velocity;
        }
    }
    detail::drawNoiseLanes (randomState, lanes.noise, n, F[21] != 0.0f);
    const float subLevel = F[20];
    for (int i = 0; i < n; ++i)
        lanes.sub[i] = 0.0f;
    if (subLevel != 0.0f)
        for (int i = 0; i < n; ++i)
            lanes.sub[i] = subLevel * (float) std::sin (twoPi * pair.subPhase[slot (i)]);

    const bool frameFilters = F[288] > 0.0f || F[295] > 0.0f;
    const uint32_t filteredVoices = filteredPairVoices (active, n, frameFilters); // a bit per lane
    if (filteredVoices != 0)
        for (int i = 0; i < n; ++i)
            voiceWork[i].filtered = ((filteredVoices >> i) & 1u) != 0;

    detail::PairLaneState gathered;
    if constexpr (! all)
        detail::gatherLanes (pair, active, n, gathered, lanes);
    detail::PairLaneState& state = all ? static_cast<detail::PairLaneState&> (pair) : gathered;
    // A filtered voice's declick and sub phase move in its own finish, after the filters.
    int keptDeclicks[numVoices];
    double keptSubPhases[numVoices];
    for (uint32_t bits = filteredVoices; bits != 0; bits &= bits - 1)
    {
        const int i = std::countr_zero (bits);
        keptDeclicks[i] = state.declickRemaining[i];
        keptSubPhases[i] = state.subPhase[i];
    }
    // The frame, rate and route hold through a sample: the step before in it left their settings.
    auto& settings = pairReadHold.settings;
    if (! voicesStand)
        settings = { rate4, F[18], F[19], F[7], F[15], F[21], std::max (1, (int) (rate4 * 0.003)), bModulatesA };
    detail::stepPairLanes (state, lanes, settings);
    for (uint32_t bits = filteredVoices; bits != 0; bits &= bits - 1)
    {
        const int i = std::countr_zero (bits);
        state.declickRemaining[i] = keptDeclicks[i];
        state.subPhase[i] = keptSubPhases[i];
    }
    if constexpr (! all)
        detail::scatterLanes (gathered, n, pair, active);

    if (filteredVoices == 0)
        return detail::sumUnfilteredLanes (lanes, n, slot, pair.lastOutput);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
        {
            pair.lastOutput[slot (i)] = lanes.output[i];
            continue;
        }
        // The filters and the finish run voice by voice.
        work.oA = lanes.oA[i];
        work.oB = lanes.oB[i];
        work.noise = lanes.noise[i];
        mixVoiceWithSub (voices[slot (i)], work, F, frameFilters, bModulatesA, lanes.sub[i]);
    }
    // The voices before the first filtered one are summed before the filters run, the rest after them.
    const int firstFiltered = std::countr_zero (filteredVoices);
    for (int i = 0; i < firstFiltered; ++i)
        sum += lanes.output[i];
    renderFilters (active, count);
    for (int i = firstFiltered; i < n; ++i)
        sum += voiceWork[i].filtered ? finishVoice (slot (i), voiceWork[i]) : lanes.output[i];
    return sum;
}

[[gnu::always_inline]] inline float Engine::renderPlainPairStep (const int* active, int count, const Bank& a,
                                                                 const Bank& b, bool bModulatesA) noexcept
{
    // The operations of renderPair, the voice-by-voice phases, mixVoiceWithSub and finishVoice for every voice
    // at once: the reads of the modulators, then of the carriers, then the phases, mix and finish, each in
    // lanes across the voices. A lane touches nothing of another, the noise is drawn in voice order, and the
    // voices are summed in order, so every value is the one the general step gives. Whatever the frame
    // decides is decided once for all the voices.
    static_assert (numVoices == detail::pairLanes);
    auto& lanes = pairReadHold.lanes;
    // The voices of the step before, every one in the lanes then and holding its pitch since.
    const bool voicesStand = pairVoicesStand && pairReadHold.current && count == numVoices;
    readPlainPair (active, count, a, b, bModulatesA, lanes, voicesStand);
    if (count == numVoices)
        return finishPlainPairStep (active, count, bModulatesA, lanes, voicesStand, std::true_type {});
    return finishPlainPairStep (active, count, bModulatesA, lanes, voicesStand, std::false_type {});
}

[[gnu::noinline]] float Engine::renderPlainPair (const int* active, int count, const Bank& a, const Bank& b,
                                                 bool bModulatesA) noexcept
{
    return renderPlainPairStep (active, count, a, b, bModulatesA);
}
} // namespace tesk
