// Before a sample's steps: the engine's working values glide toward the block's, the display values follow,
// a unison layer takes its leader's modulation, and the render plan is kept or made again.
//
// Threads: the audio thread, inside Engine::sample; nothing here allocates, locks or waits.

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <immintrin.h>
#include <type_traits>

#include "engine/blocks/Decimation.h"
#include "engine/blocks/OscillatorCore.h"
#include "engine/blocks/TempoDivisions.h"
#include "engine/lanes/PairLanes.h"
#include "engine/lanes/PairReadLanes.h"
#include "engine/lanes/PairStaging.h"
#include "engine/maths/LaneMath.h"
#include "engine/voice/Engine.h"
#include "engine/voice/RenderShared.h"
#include "engine/voice/SmoothingTables.h"

namespace tesk
{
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

} // namespace tesk
