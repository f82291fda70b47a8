// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

#include <algorithm>
#include <cmath>

#include "engine/reference/Decimation.h"
#include "engine/reference/Engine.h"
#include "engine/reference/Shared.h"
#include "engine/reference/SmoothingTables.h"

namespace tesk::reference
{
namespace
{
// When its value is below 0.5, renderVoice lets B modulate A, and otherwise A modulates B.
// structureChanged compares it after truncation to int, so it counts as a change only when it
// crosses a whole number.
constexpr Param routeParam = 16;
constexpr Param gainParam = 43;
constexpr Param aModSourceParam = 145;
constexpr Param bModSourceParam = 146;

/** The shared linear fade of the voice and engine declicks: from `start` into the live value. */
float applyDeclick (float value, int& remaining, float start, double oversampledRate) noexcept
{
    // `remaining` counts down once per call, and the start value's weight is r / length. At 48
    // kHz, rate4 is 192000 and length is 576. A call with r = 576 returns `start` alone, r = 288
    // returns an even blend, and once r reaches 0 the live value passes through unchanged.
    const int r = remaining;
    if (r <= 0)
        return value;
    remaining = r - 1;
    // The fade is 3 ms long at the oversampled rate. The max keeps length at least 1, so the
    // division below never divides by zero.
    const int length = std::max (1, (int) (oversampledRate * 0.003));
    const float q = (float) r / (float) length;
    return value * (1.0f - q) + q * start;
}

bool differs (float a, float b) noexcept
{
    return ! (a == b); // a NaN counts as a change
}
} // namespace

// Compares the smoothed values against the incoming targets. sample() calls it before
// applyParameterSmoothing, so a target that has just moved still differs here and starts a
// declick.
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

void Engine::applyParameterSmoothing() noexcept
{
    // The coefficient is a pure function of the rate, so the one computed in prepare() is the same value
    // a fresh computation would give.
    const float c = fastSmoothing;
    // Applies a one-pole glide once per host sample. With c = 0.1, a value at 0 with target 1
    // becomes 0.1 and then 0.19. Parameters flagged in takesBlockValueAtOnce skip the glide and
    // jump straight to their target.
    for (size_t i = 0; i < (size_t) numParams; ++i)
    {
        const float target = parameters[i];
        const float glided = values[i] + (target - values[i]) * c;
        values[i] = takesBlockValueAtOnce[i] ? target : glided;
    }
}

float Engine::decimate() const noexcept
{
    // Filters the history ring buffer. sample() writes `oversampling` new entries into it before
    // each call.
    return reference::decimate (decimationTaps, decimationHistory, decimationWrite);
}

// While sharing, this engine skips advanceEngineClocks and computeModulation. Copying the leader's
// clocks, envelopes, random and sequencer state makes that state current if sharing stops on the
// next sample.
void Engine::takeLeaderModulation (const Engine& leader) noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        auto& mine = voices[v];
        const auto& theirs = leader.voices[v];
        std::copy (std::begin (theirs.voiceLfoClocks), std::end (theirs.voiceLfoClocks), std::begin (mine.voiceLfoClocks));
        std::copy (std::begin (theirs.rateOffsets), std::end (theirs.rateOffsets), std::begin (mine.rateOffsets));
        mine.randomState = theirs.randomState;
        mine.randomHold = theirs.randomHold;
        mine.randomSmooth = theirs.randomSmooth;
        mine.ampEnvelope = theirs.ampEnvelope;
        mine.modEnvelope = theirs.modEnvelope;
        mine.modEnvelope2 = theirs.modEnvelope2;
        mine.sequencerClock = theirs.sequencerClock;
        mine.sequencerValue = theirs.sequencerValue;
        mine.sequencerStarted = theirs.sequencerStarted;
        mine.sequencerLastStep = theirs.sequencerLastStep;
        mine.sequencerGenerationSeen = theirs.sequencerGenerationSeen;
        mine.sequencerHeldStep = theirs.sequencerHeldStep;
        mine.stepGate = theirs.stepGate;
        mine.stepTied = theirs.stepTied;
    }
    std::copy (std::begin (leader.clockStates), std::end (leader.clockStates), std::begin (clockStates));
    ppqPosition = leader.ppqPosition;
    std::copy (std::begin (leader.sourcePositions), std::end (leader.sourcePositions), std::begin (sourcePositions));
}

// Renders one oversampled sample of a single voice. It applies the routes into `modulated`,
// advances the glide, refreshes the cached frequencies and runs the extra oscillators, then A and
// B with their cross modulation. It mixes, filters, scales by amp and velocity, and finally
// declicks.
float Engine::renderVoice (Voice& voice, const Bank& a, const Bank& b, const SharedModulation& sources) noexcept
{
    const double rate4 = sampleRate * 4.0;
    applyRoutes (voice, sources);
    const auto& M = modulated;

    if (voice.glideRemaining > 0)
    {
        voice.pitch += voice.glideStep;
        // Snapping to the note on the last step clears any rounding error the repeated additions
        // left behind.
        if (--voice.glideRemaining == 0)
            voice.pitch = voice.note;
    }

    // Frequencies change only with pitch, bend or tune: keep them until one of those moves.
    const double pitchKey = voice.pitch + (double) bendSemitones[std::clamp (voice.channel, 1, 16) - 1];
    const bool pitchMoved = pitchKey != voice.lastPitchKey;
    if (pitchMoved)
    {
        voice.lastPitchKey = pitchKey;
        // MIDI note 69 gives 440 Hz, and a key of 81 gives 880 Hz.
        voice.baseFrequency = 440.0 * std::exp2 ((pitchKey - 69.0) / 12.0);
    }
    // M[6] shifts A by semitones, so a value of 12 doubles frequencyA. The exp2 runs again only
    // when the pitch or this value moves.
    if (pitchMoved || (double) M[6] != voice.lastTuneA)
    {
        voice.lastTuneA = M[6];
        voice.frequencyA = voice.baseFrequency * std::exp2 ((double) M[6] / 12.0);
    }
    if (pitchMoved || (double) M[14] != voice.lastTuneB)
    {
        voice.lastTuneB = M[14];
        voice.frequencyB = voice.baseFrequency * std::exp2 ((double) M[14] / 12.0);
    }

    float pm[4] {};
    float fm[4] {};
    float extras = 0.0f;
    for (int j = 0; j < 4; ++j)
    {
        if (! extraActive[j])
            continue;
        // Each extra oscillator takes nine parameters starting at 97, so j = 0 uses 97..105 and j
        // = 3 uses 124..132. Offset 6 sets its tuning, 7 its level in the mix and 8 its enable.
        const auto first = (size_t) (97 + 9 * j);
        const float tune = M[first + 6];
        // Reuses the ratio that sample() cached when the modulated tune equals the unmodulated
        // value.
        const double ratio = tune == values[first + 6] ? tuneRatios[j] : std::exp2 ((double) tune / 12.0);
        const double frequency = voice.baseFrequency * ratio;
        // Cache slots 0 and 1 belong to A and B, so the extras use slots 2 to 5.
        const float o = osc (*extraBanks[j], voice.extraPhases[j], M, (int) first, frequency, rate4, 0.0f, true,
                             &voice.oscCaches[2 + j]);
        const float enable = M[first + 8];
        pm[j] = o * enable;
        // The FM feed subtracts the mean of the previous cycle, so a waveform with an offset does
        // not shift the carrier's average pitch.
        fm[j] = (o - voice.extraDcMeans[j]) * enable;
        extras += o * enable * M[first + 7];

        // Sums the outputs over one cycle. When the phase wraps, the mean becomes sum / count and
        // the sum starts over. For example, 100 samples per cycle give the mean of those 100.
        voice.extraDcSums[j] += o;
        voice.extraDcCounts[j] += 1;
        const double p = voice.extraPhases[j] + frequency / rate4;
        if (p >= 1.0)
        {
            voice.extraDcMeans[j] = (float) (voice.extraDcSums[j] / voice.extraDcCounts[j]);
            voice.extraDcSums[j] = 0.0;
            voice.extraDcCounts[j] = 0;
        }
        voice.extraPhases[j] = p - std::floor (p);
    }

    // A value of 0 selects no modulation, and 1 to 4 select extra oscillator index - 1.
    const int iA = std::clamp ((int) M[aModSourceParam], 0, 4);
    const int iB = std::clamp ((int) M[bModSourceParam], 0, 4);
    const float pmA = iA > 0 ? pm[iA - 1] * M[147] : 0.0f;
    const float fmA = iA > 0 ? fm[iA - 1] * M[148] : 0.0f;
    const float pmB = iB > 0 ? pm[iB - 1] * M[149] : 0.0f;
    const float fmB = iB > 0 ? fm[iB - 1] * M[150] : 0.0f;

    // The fast path and the band-limit cache skip only work whose result is already known, so A and B
    // sound the same with or without them; they are used whether or not unison is active.
    float oA, oB;
    const bool bModulatesA = M[routeParam] < 0.5f;
    // B runs first because its output this sample is A's phase offset.
    if (bModulatesA)
    {
        oB = osc (b, voice.phaseB, M, 8, voice.frequencyB, rate4, pmB, true, &voice.oscCaches[1]);
        oA = osc (a, voice.phaseA, M, 0, voice.frequencyA, rate4, M[17] * oB + pmA, true, &voice.oscCaches[0]);

        // The increment is scaled by 1 plus the DC-free modulator times M[18] plus fmA. At 440 Hz
        // and rate4 = 192000, a factor of 1 steps the phase by about 0.00229.
        const double pA = voice.phaseA
                          + voice.frequencyA * (1.0 + (double) ((oB - voice.modulatorDcMean) * M[18]) + fmA) / rate4;
        voice.phaseA = pA - std::floor (pA);

        voice.modulatorDcSum += oB;
        voice.modulatorDcCount += 1;
        const double pB = voice.phaseB + voice.frequencyB * (1.0 + fmB) / rate4;
        if (pB >= 1.0)
        {
            voice.modulatorDcMean = (float) (voice.modulatorDcSum / voice.modulatorDcCount);
            voice.modulatorDcSum = 0.0;
            voice.modulatorDcCount = 0;
        }
        voice.phaseB = pB - std::floor (pB);
    }
    else
    {
        oA = osc (a, voice.phaseA, M, 0, voice.frequencyA, rate4, pmA, true, &voice.oscCaches[0]);
        oB = osc (b, voice.phaseB, M, 8, voice.frequencyB, rate4, M[17] * oA + pmB, true, &voice.oscCaches[1]);

        // B's FM must use the mean from before A's wrap updates it, just as A in the other branch
        // uses B's mean from before B's update.
        const float previousMean = voice.modulatorDcMean;
        voice.modulatorDcSum += oA;
        voice.modulatorDcCount += 1;
        const double pA = voice.phaseA + voice.frequencyA * (1.0 + fmA) / rate4;
        if (pA >= 1.0)
        {
            voice.modulatorDcMean = (float) (voice.modulatorDcSum / voice.modulatorDcCount);
            voice.modulatorDcSum = 0.0;
            voice.modulatorDcCount = 0;
        }
        voice.phaseA = pA - std::floor (pA);

        const double pB = voice.phaseB
                          + voice.frequencyB * (1.0 + (double) ((oA - previousMean) * M[18]) + fmB) / rate4;
        voice.phaseB = pB - std::floor (pB);
    }

    randomState = xorshift (randomState);
    // The 32-bit state times 2^-31 lies in [0, 2), so noise lies in [-1, 1). A single state on the
    // engine serves every voice.
    const auto noise = (float) ((double) randomState * twoToMinus31 - 1.0);
    // The sub phase advances at half the base frequency (see below), so the sub sits an octave
    // under the voice.
    const float sub = M[20] != 0.0f ? M[20] * (float) std::sin (twoPi * voice.subPhase) : 0.0f;

    const float ring = M[19];
    const float carrierLevel = bModulatesA ? M[7] : M[15];
    // `ring` crossfades between the product of A and B, scaled by the carrier's level, and their
    // levelled sum. At 1 only the product is heard, and at 0 only the sum.
    const float ab = ring * (oA * oB * carrierLevel) + (1.0f - ring) * (oA * M[7] + oB * M[15]);
    const float x = ab + sub + noise * M[21] + extras;

    const float amp = sources.ampLevel;
    float w;
    // The filter path runs while either filter is enabled, or while any filter still has wet
    // signal fading out after a disable.
    if (M[288] > 0.0f || M[295] > 0.0f || voice.filters[0].wet > 0.0f || voice.filters[1].wet > 0.0f
        || voice.filters[2].wet > 0.0f)
    {
        // For pitch 72 with key 1 the factor is 2^(12/12) = 2, which doubles the cutoff.
        const auto pitchNow = (float) voice.pitch;
        // 2^((pitch - 60) x key / 12), recomputed only when the pitch or the amount moves.
        auto keyFactor = [&voice, pitchNow] (int filter, float key)
        {
            if (key == 0.0f)
                return 1.0f;
            if (pitchNow != voice.keyTrackPitch[filter] || key != voice.keyTrackAmount[filter])
            {
                voice.keyTrackPitch[filter] = pitchNow;
                voice.keyTrackAmount[filter] = key;
                voice.keyTrackFactor[filter] = std::exp2 ((pitchNow - 60.0f) * key / 12.0f);
            }
            return voice.keyTrackFactor[filter];
        };
        // The filters tick at the four-times rate, so they get a quarter of the per-host-sample
        // coefficient.
        const float coefficient = fastSmoothing * 0.25f;

        const float y1 = voice.filters[0].tick (x, M[288], (int) M[289], M[290] * keyFactor (0, M[294]), M[291], M[292],
                                                M[293], rate4, coefficient);
        const float cutoff2 = M[297] * keyFactor (1, M[301]);
        // filters[1] takes filter 1's output in series, and filters[2] takes the dry mix in
        // parallel; both use the second filter's settings.
        const float y2s = voice.filters[1].tick (y1, M[295], (int) M[296], cutoff2, M[298], M[299], M[300], rate4,
                                                 coefficient);
        const float y2p = voice.filters[2].tick (x, M[295], (int) M[296], cutoff2, M[298], M[299], M[300], rate4,
                                                 coefficient);
        // routingMix glides between the series result at 0 and the average of y1 and y2p at 1. At
        // 0.5 the output is half of each.
        voice.routingMix += (M[302] - voice.routingMix) * coefficient;
        w = amp * (y2s + voice.routingMix * ((y1 + y2p) * 0.5f - y2s)) * voice.velocity;
    }
    else
    {
        w = amp * voice.velocity * x;
    }

    w = applyDeclick (w, voice.declickRemaining, voice.declickStart, rate4);
    voice.lastOutput = w;

    // The step is half the base frequency per oversampled sample.
    const double sp = voice.subPhase + voice.baseFrequency * 0.5 / rate4;
    voice.subPhase = sp - std::floor (sp);
    return w;
}

// Produces one host sample. It declicks on any structural change, smooths the parameters, decides
// whether modulation can be shared, renders `oversampling` voice sums into the decimation history,
// then decimates, removes DC and applies the output gain.
float Engine::sample (const Bank& a, const Bank& b, const Engine* leader) noexcept
{
    syncMode();

    if (structureChanged())
        startDeclick();

    applyParameterSmoothing();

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

    liveRouteCount = collectRoutes (values, liveRoutes);

    // Sharing needs unison, and no route may send a random source into a target below 288 or use
    // targets 30, 44 or 45.
    sharedModulationValid = unisonActive;
    for (int i = 0; i < liveRouteCount && sharedModulationValid; ++i)
    {
        const auto& route = liveRoutes[(size_t) i];
        const bool randomIntoVoice = (route.source == sourceRandomHold || route.source == sourceRandomSmooth)
                                     && route.target < 288;
        const bool lfoRate = route.target == 30 || route.target == 44 || route.target == 45;
        if (randomIntoVoice || lfoRate)
            sharedModulationValid = false;
    }
    // An engine that can share but has no valid leader acts as one itself. It clears its records,
    // and the loop refills only the voices it renders, so a follower skips the rest.
    const bool sharing = sharedModulationValid && leader != nullptr && leader->sharedModulationValid;
    if (sharedModulationValid && ! sharing)
        for (auto& step : sharedModulation)
            for (auto& record : step)
                record.valid = false;

    const float smoothingSeconds = values[seqSmoothParam];
    if (smoothingSeconds > 0.0f)
    {
        if (smoothingSeconds != sequencerSmoothingSeconds)
        {
            sequencerSmoothingSeconds = smoothingSeconds;
            // A one-pole coefficient at the oversampled rate. With 0.01 s at 48 kHz it is 1 -
            // e^(-1/1920), about 0.00052.
            sequencerSmoothingCoefficient = (float) (1.0 - std::exp (-1.0 / ((double) smoothingSeconds * sampleRate * 4.0)));
        }
    }

    // Qualified, as tesk::contourOrdered would be found through the argument's namespace too.
    for (int k = 0; k < 3; ++k)
        contourOrderedFlags[k] = breakpoints[k].enabled && reference::contourOrdered (breakpoints[k]);

    // Only rendered voices write these levels, so they stay 0 when none sounds. With several
    // voices, the last one rendered wins.
    lfo1Level = envelope1Level = lfo2Level = lfo3Level = sequenceLevel = envelope2Level = 0.0f;

    modulated = values;
    const double rate4 = sampleRate * 4.0;
    // The clamp keeps the divisor below at 1 or more.
    const int sequenceSteps = std::clamp ((int) values[seqStepsParam], 1, 32);
    bool anyRendered = false;

    for (int s = 0; s < oversampling; ++s)
    {
        // While sharing, the clocks are copied from the leader after this loop instead of advanced
        // here.
        if (! sharing)
            advanceEngineClocks();

        float sum = 0.0f;
        for (int v = 0; v < numVoices; ++v)
        {
            auto& voice = voices[v];
            SharedModulation sources;
            if (sharing)
            {
                sources = leader->sharedModulation[s][v];
                if (! sources.valid)
                    continue;
                voice.sequencerValue = sources.sequencerValue;
            }
            else
            {
                if (! voice.sounding())
                    continue;
                computeModulation (voice, sources);
                if (sharedModulationValid)
                {
                    sources.valid = true;
                    sharedModulation[s][v] = sources;
                }
            }

            sum += renderVoice (voice, a, b, sources);
            anyRendered = true;

            // This is the normalised sequence position. Step 3 at phase 0.5 of 8 steps gives
            // 0.4375.
            sourcePositions[3] = (sources.stepPhase + (float) sources.step) / (float) sequenceSteps;
            sourcePositions[4] = voice.modEnvelope.position;
            sourcePositions[5] = voice.modEnvelope2.position;
            sourcePositions[6] = voice.ampEnvelope.position;
            lfo1Level = sources.lfo1;
            lfo2Level = sources.lfo2;
            lfo3Level = sources.lfo3;
            envelope1Level = sources.envelope1Level;
            envelope2Level = sources.envelope2Level;
            sequenceLevel = voice.sequencerValue;
            sequencerStep = sources.step;
        }

        sum = applyDeclick (sum, declickRemaining, declickStart, rate4);
        lastOutput = sum;
        // decimationWrite wraps modulo decimationLength, so the oldest entry is overwritten.
        decimationHistory[decimationWrite] = sum;
        decimationWrite = (decimationWrite + 1) % decimationLength;
    }

    if (sharing)
        takeLeaderModulation (*leader);

    // The display shows the modulated values only when routes exist and at least one voice
    // rendered.
    displayValues = (liveRouteCount > 0 && anyRendered) ? modulated : values;

    const float y = decimate();
    // A one-pole DC blocker: out = y - previous y + dcCoefficient times the previous out.
    const float out = y - dcState[0] + dcCoefficient * dcState[1];
    dcState[0] = y;
    dcState[1] = out;

    // The dB-to-linear conversion runs again only when the gain moves; -6 dB gives about 0.501.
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
        // declickStart is the fade origin, so it is cleared only when it holds a non-finite value.
        if (! std::isfinite (declickStart))
            declickStart = 0.0f;
        return 0.0f;
    }
    return result;
}
} // namespace tesk::reference
