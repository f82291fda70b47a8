// One output sample: Engine::sample runs the four oversampled steps of every voice, then decimation, the DC
// blocker, the declicks and the gain. A unison layer starts its voices here from its leader's records.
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

} // namespace tesk
