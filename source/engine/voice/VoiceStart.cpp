// The start of a voice's step in the main engine: routes applied voice by voice or in lanes, the plain path
// without routes (its settled steps, envelopes side by side, carried frequencies and clocks).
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

} // namespace tesk
