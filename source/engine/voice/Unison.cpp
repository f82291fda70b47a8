/*
 * Stacks up to seven copies of one engine into a detuned, stereo-spread sound, with a 3 ms
 * crossfade whenever the layer count changes or a panic silences everything. targets() gives each
 * sounding layer the block's parameters with its oscillator tunings moved by offsetFor() times the
 * detune, and sync() copies the main engine's shared inputs to the layers once per block. sample()
 * mixes the main engine with each further layer at pan k/3 - 1 scaled by the smoothed spread, then
 * divides by the summed gains. With all seven layers sounding, layers 2-6 are not mixed one by
 * one: their oversampled steps are pooled and pooledSample() decimates the pool once per channel.
 * poolLayers() must follow any change to those layers' own output state.
 */
#include "engine/voice/Unison.h"

#include "engine/blocks/Decimation.h"

#include <algorithm>
#include <cmath>

namespace tesk
{
namespace
{
// Parameters whose change means a new step sequence: the step count, then direction, swing and the 32
// gates, probabilities and ties.
constexpr Param seqStepsParam = 89;
constexpr Param firstSequenceParam = 175;
constexpr Param lastSequenceParam = 272;

// A false result makes targets() bump the layer's sequenceGeneration, so only a real change to the
// step count or parameters 175-272 counts as a new sequence.
bool sameSequence (const Engine::ParameterValues& current, const Engine::ParameterValues& next) noexcept
{
    // Exact comparison on purpose: a NaN on either side counts as a change.
    if (! (current[seqStepsParam] == next[seqStepsParam]))
        return false;
    for (Param i = firstSequenceParam; i <= lastSequenceParam; ++i)
        if (! (current[(size_t) i] == next[(size_t) i]))
            return false;
    return true;
}

// A layer's gain and pan among seven, in the mix's own float operations.
constexpr float gainOf (int k) noexcept
{
    // Only the centre layer of seven, k = 3, is boosted; every other layer has unit gain.
    return k == 3 ? Unison::centreGain : 1.0f;
}

constexpr float panOf (int k) noexcept
{
    // Spreads the seven layers evenly across the field: k = 0 gives -1, k = 3 gives 0, k = 6 gives
    // +1.
    return (float) k / 3.0f - 1.0f;
}

/** Adds the pooled layers' values at one place of their state, once by gain and once by gain x pan. */
template <typename Read>
void poolAt (const Engine (&engines)[Unison::numLayers], Read read, float& sum, float& panned) noexcept
{
    sum = 0.0f;
    panned = 0.0f;
    // engines[] holds layers 1-6, so layer k sits at index k - 1.
    for (int k = Unison::firstPooled; k < Unison::maxCount; ++k)
    {
        const float x = read (engines[k - 1]);
        sum += gainOf (k) * x;
        panned += gainOf (k) * panOf (k) * x;
    }
}
} // namespace

int Unison::countFor (float voices) noexcept
{
    // For example 0.3 gives 1, 1.0 gives 2 and 2.0 gives 7; a NaN fails both tests and also gives
    // 7.
    if (voices < 0.5f)
        return 1;
    if (voices < 1.5f)
        return 2;
    return maxCount;
}

float Unison::offsetFor (int layerCount, int k) noexcept
{
    if (layerCount == 2)
        return twoOffsets[k];
    if (layerCount == maxCount)
        return sevenOffsets[k];
    return 0.0f;
}

void Unison::prepare (Engine& main, const Engine::ParameterValues& p, double sampleRate) noexcept
{
    // One-pole coefficient for a 5 ms time constant, about 0.00415 at 48 kHz.
    spreadCoefficient = (float) (1.0 - std::exp (-1.0 / (0.005 * sampleRate)));
    count = countFor (p[voicesParam]);
    spread = p[spreadParam];
    // At 48 kHz this gives 144 samples; the fade always lasts at least one sample.
    fadeLength = (int) (0.003 * sampleRate);
    if (fadeLength < 2)
        fadeLength = 1;
    fadeRemaining = 0;
    lastOutput[0] = lastOutput[1] = 0.0f;
    fadeFrom[0] = fadeFrom[1] = 0.0f;
    // Uses the count set above, so only the sounding layers receive parameters and are prepared.
    targets (main, p);
    for (int k = 0; k < count; ++k)
        layer (main, k).prepare (sampleRate);
    poolLayers();
}

void Unison::poolLayers() noexcept
{
    const bool pooling = count == maxCount;
    for (int k = 1; k < maxCount; ++k)
        engines[k - 1].outputPooled = pooling && k >= firstPooled;
    if (! pooling)
        return;
    for (int i = 0; i < mirroredRingLength; ++i)
        poolAt (engines, [i] (const Engine& e) { return e.decimationHistory[i]; }, pooledHistory[0][i], pooledHistory[1][i]);
    for (int j = 0; j < 2; ++j)
        poolAt (engines, [j] (const Engine& e) { return e.dcState[j]; }, pooledDc[0][j], pooledDc[1][j]);
}

std::array<float, 2> Unison::pooledSample (const Engine& main, float spreadNow) noexcept
{
    // The pooled layers joined together as copies of one engine, so their rings advance in step.
    const auto& first = engines[firstPooled - 1];
    const int write = first.decimationWrite;
    // Pools the steps written since the last sample, wrapping below zero: with write 1, j = 2
    // reads index L - 1 for ring length L. Each value is also stored L further on, so the mirrored
    // ring always reads as one contiguous window.
    for (int j = Engine::oversampling; j > 0; --j)
    {
        const int i = write - j < 0 ? write - j + Engine::decimationLength : write - j;
        poolAt (engines, [i] (const Engine& e) { return e.decimationHistory[i]; }, pooledHistory[0][i], pooledHistory[1][i]);
        pooledHistory[0][i + Engine::decimationLength] = pooledHistory[0][i];
        pooledHistory[1][i + Engine::decimationLength] = pooledHistory[1][i];
    }

    float result[2];
    bool finite = true;
    for (int c = 0; c < 2; ++c)
    {
        auto& dc = pooledDc[c];
        const float y = decimateMirrored (first.reversedTaps, pooledHistory[c], write);
        // DC blocker: this input minus the last input, plus the coefficient times the last output.
        const float out = y - dc[0] + first.dcCoefficient * dc[1];
        dc[0] = y;
        dc[1] = out;
        // The pooled layers share the main engine's parameters apart from tunings, so its gain is theirs.
        result[c] = out * main.gainCacheLinear;
        finite = finite && std::isfinite (result[c]);
    }
    if (! finite)
    {
        // What each layer's own output stage does with a bad value, for all of them at once.
        for (int c = 0; c < 2; ++c)
            pooledDc[c][0] = pooledDc[c][1] = 0.0f;
        for (int k = firstPooled; k < maxCount; ++k)
        {
            auto& e = engines[k - 1];
            e.lastOutput = 0.0f;
            if (! std::isfinite (e.declickStart))
                e.declickStart = 0.0f;
        }
        return { 0.0f, 0.0f };
    }
    // Equals each pooled layer's g·x·(1 ∓ pan·spread) term summed one by one.
    return { result[0] - spreadNow * result[1], result[0] + spreadNow * result[1] };
}

void Unison::startFade() noexcept
{
    fadeFrom[0] = lastOutput[0];
    fadeFrom[1] = lastOutput[1];
    fadeRemaining = fadeLength;
}

void Unison::sync (Engine& main, const Engine::ParameterValues& p) noexcept
{
    const int next = countFor (p[voicesParam]);
    if (next != count)
    {
        // Joining layers continue the notes that already sound; leaving layers just stop being rendered.
        for (int k = count; k < next; ++k)
            engines[k - 1] = main;
        count = next;
        // The fade starts from what was last heard, and the pool is rebuilt from the freshly
        // copied layer states.
        startFade();
        poolLayers();
    }

    targets (main, p);

    for (int k = 1; k < count; ++k)
    {
        auto& e = engines[k - 1];
        for (int i = 0; i < 3; ++i)
        {
            e.breakpoints[i] = main.breakpoints[i];
            e.lfoShapes[i] = main.lfoShapes[i];
        }
        e.sequence = main.sequence;
        e.configurePerformance (main.polyphony, main.bendRange);
        for (int i = 0; i < 4; ++i)
            e.extraBanks[i] = main.extraBanks[i];
        e.tempo = main.tempo;
        e.ppqPosition = main.ppqPosition;
        e.hasPosition = main.hasPosition;
        e.playing = main.playing;
    }
}

void Unison::targets (Engine& main, const Engine::ParameterValues& p) noexcept
{
    const bool layered = count >= 2;
    const float detuneSemitones = p[detuneParam] / 100.0f;
    for (int k = 0; k < count; ++k)
    {
        auto& e = layer (main, k);
        // The comparison has to run before the overwrite below, otherwise it would always match.
        if (! sameSequence (e.parameters, p))
            ++e.sequenceGeneration;
        e.parameters = p;
        e.unisonActive = layered;
        if (layered)
        {
            const float offset = offsetFor (count, k);
            for (Param t : tuneParams)
                e.parameters[(size_t) t] = std::clamp (p[(size_t) t] + offset * detuneSemitones, -24.0f, 24.0f);
        }
    }
}

std::array<float, 2> Unison::sample (Engine& main, const Bank& a, const Bank& b, float spreadTarget) noexcept
{
    spread += (spreadTarget - spread) * spreadCoefficient;
    const float s0 = main.sample (a, b, nullptr);

    std::array<float, 2> out { s0, s0 };
    if (count >= 2)
    {
        const float s = spread;
        // The main engine sits at pan -1, mirroring layer 1 when two layers sound.
        float left = s0 * (1.0f + s);
        float right = s0 * (1.0f - s);
        float gainSum = 1.0f;
        for (int k = 1; k < count; ++k)
        {
            const float sk = engines[k - 1].sample (a, b, &main);
            const float g = (count == maxCount && k == 3) ? centreGain : 1.0f;
            // Pooled layers still add their gain, so seven layers divide by 7.4.
            gainSum += g;
            if (engines[k - 1].outputPooled)
                continue;
            // With two layers, layer 1 is panned fully right.
            const float pan = count == 2 ? 1.0f : (float) k / 3.0f - 1.0f;
            const float q = pan * s;
            left += g * sk * (1.0f - q);
            right += g * sk * (1.0f + q);
        }
        if (count == maxCount)
        {
            const auto pooled = pooledSample (main, s);
            left += pooled[0];
            right += pooled[1];
        }
        out = { left / gainSum, right / gainSum };
    }

    if (fadeRemaining > 0)
    {
        // The weight starts at 1, the old output, and falls by 1/fadeLength on each sample.
        const float w = (float) fadeRemaining / (float) fadeLength;
        --fadeRemaining;
        out[0] = out[0] * (1.0f - w) + fadeFrom[0] * w;
        out[1] = out[1] * (1.0f - w) + fadeFrom[1] * w;
    }
    // The value is stored after the fade is applied, so a new fade starting mid-fade continues
    // from what was actually heard.
    lastOutput[0] = out[0];
    lastOutput[1] = out[1];
    return out;
}

void Unison::panic (Engine& main) noexcept
{
    // The fade is taken before silencing, so the output ramps down to zero instead of jumping; the
    // pool is then rebuilt from the reset states.
    startFade();
    main.panic();
    for (auto& e : engines)
        e.panic();
    poolLayers();
}
} // namespace tesk
