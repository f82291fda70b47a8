// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

#include "engine/reference/GlobalFx.h"

#include "engine/reference/GlobalFxTables.h"
#include "engine/reference/Shared.h"
#include "engine/reference/TempoDivisions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tesk::reference
{
namespace
{
constexpr double pi = twoPi / 2.0;
constexpr float weightFloor = 1.0e-7f;   // an on/off weight below this is exactly off
constexpr float silenceLevel = 1.0e-7f;  // an effect whose energy stays below this counts as silent
constexpr double delayTailSeconds = 8.1; // longer than the longest echo
constexpr double reverbTailSeconds = 0.5;

/** A continuous setting as the smoothers chase it: a non-finite value means the default, anything else is
    held inside the parameter's range. */
float safeSetting (float raw, Param param) noexcept
{
    const auto& row = specs[(size_t) param];
    if (! std::isfinite (raw))
        return row.defaultValue;
    return std::clamp (raw, row.min, row.max);
}

/** A mode or clock read raw: truncated into 0..maxValue, a non-finite value taken as 0 (every mode and
    clock of the chain defaults to 0). Clamped before truncation so no float reaches an int out of range. */
int wholeSetting (float raw, int maxValue) noexcept
{
    if (! std::isfinite (raw))
        return 0;
    return (int) std::clamp (raw, 0.0f, (float) maxValue);
}

/** The mode a smoothed mode setting stands for. */
int nearestMode (float smoothed) noexcept
{
    return wholeSetting (std::round (smoothed), 2);
}

size_t lineSize (double seconds, double rate)
{
    return (size_t) (seconds * rate) + 4;
}

void countSilence (float energy, int& silentSamples) noexcept
{
    if (energy < silenceLevel)
    {
        // Saturates: an effect left on over a silent session must not wrap the count around.
        if (silentSamples < std::numeric_limits<int>::max())
            ++silentSamples;
    }
    else
    {
        silentSamples = 0;
    }
}

// Antiderivatives of the three shapers, for first-order antiderivative anti-aliasing.
double softClipIntegral (double v) noexcept // ln cosh v, without overflow
{
    const auto a = std::abs (v);
    return a + std::log1p (std::exp (-2.0 * a)) - std::log (2.0);
}

double hardClipIntegral (double v) noexcept
{
    const auto a = std::abs (v);
    return a <= 1.0 ? v * v * 0.5 : a - 0.5;
}

double sineFoldIntegral (double v) noexcept
{
    return -std::cos (v);
}

void moveTowardsMode (std::array<float, 3>& weights, int mode, float smoothing) noexcept
{
    for (int k = 0; k < 3; ++k)
        weights[(size_t) k] += ((k == mode ? 1.0f : 0.0f) - weights[(size_t) k]) * smoothing;
}

float onePoleCoefficient (double cutoffHz, double rate) noexcept
{
    return (float) (1.0 - std::exp (-twoPi * cutoffHz / rate));
}
} // namespace

void GlobalFx::prepare (double newSampleRate, const std::array<float, numParams>& parameterValues)
{
    sampleRate = newSampleRate;
    smoothing = (float) (1.0 - std::exp (-1.0 / (0.01 * sampleRate)));

    // The copy obeys the same rule as the smoothing targets: the modes picked below index the weights
    // with it, and a non-finite start would keep its smoother non-finite for good.
    for (int i = 0; i < numParams; ++i)
        values[(size_t) i] = safeSetting (parameterValues[(size_t) i], i);
    delaySeconds = values[fxParam::delayTime];

    for (auto& line : chorusLines)
        line.allocate (lineSize (modLineSeconds, sampleRate));
    for (auto& line : flangerLines)
        line.allocate (lineSize (modLineSeconds, sampleRate));
    for (auto& line : echoLines)
        line.allocate (lineSize (echoLineSeconds, sampleRate));
    for (auto& line : preDelayLines)
        line.allocate (lineSize (preDelayLineSeconds, sampleRate));
    for (auto& line : reverbLines)
        line.allocate (lineSize (reverbLineSeconds, sampleRate));
    for (auto& line : diffuserLines)
        line.allocate (lineSize (diffuserLineSeconds, sampleRate));

    clearRunningState();
    distModeWeights[(size_t) wholeSetting (values[fxParam::distMode], 2)] = 1.0f;
    modModeWeights[(size_t) wholeSetting (values[fxParam::modFxMode], 2)] = 1.0f;
}

void GlobalFx::reset() noexcept
{
    const auto restartAll = [] (auto& lines)
    {
        for (auto& line : lines)
            line.restart();
    };
    restartAll (chorusLines);
    restartAll (flangerLines);
    restartAll (echoLines);
    restartAll (preDelayLines);
    restartAll (reverbLines);
    restartAll (diffuserLines);

    // The modes restart where the last processed sound left them, so the next one crossfades from them.
    // The smoothed copy of a mode that rose stalls a little below the whole number (its last steps fall
    // under half a float step), so it is rounded: the mode settings are whole numbers to begin with.
    clearRunningState();
    distModeWeights[(size_t) nearestMode (values[fxParam::distMode])] = 1.0f;
    modModeWeights[(size_t) nearestMode (values[fxParam::modFxMode])] = 1.0f;
}

void GlobalFx::clearRunningState() noexcept
{
    modPhase = 0.0;
    shaperLast = {};
    toneState = {};
    chorusLast = {};
    flangerLast = {};
    phaserLast = {};
    lowCutState = {};
    highCutState = {};
    phaserStages = {};
    dampState = {};
    distModeWeights = {};
    modModeWeights = {};
    enableWeights = {};
    delaySilence = 0;
    reverbSilence = 0;
    delayTail = false;
    reverbTail = false;
}

std::array<float, 2> GlobalFx::process (std::array<float, 2> input,
                                        const std::array<float, numParams>& parameterValues,
                                        double tempo) noexcept
{
    // Nothing to run through before prepare() has sized the lines.
    if (echoLines[0].buffer.empty())
        return input;

    const auto anyRequested = parameterValues[fxParam::distOn] >= 0.5f || parameterValues[fxParam::modFxOn] >= 0.5f
                              || parameterValues[fxParam::delayOn] >= 0.5f || parameterValues[fxParam::verbOn] >= 0.5f;
    const auto allSettled = enableWeights[0] == 0.0f && enableWeights[1] == 0.0f && enableWeights[2] == 0.0f
                            && enableWeights[3] == 0.0f;
    if (! anyRequested && allSettled && ! delayTail && ! reverbTail)
        return input;

    smoothSettings (parameterValues);
    updateEnableWeights (parameterValues);

    auto left = input[0];
    auto right = input[1];

    if (enableWeights[0] > 0.0f)
        distortion (left, right, wholeSetting (parameterValues[fxParam::distMode], 2));

    if (enableWeights[1] > 0.0f)
        modulationEffect (left, right, wholeSetting (parameterValues[fxParam::modFxMode], 2),
                          wholeSetting (parameterValues[fxParam::modFxClock], 9), tempo);

    if (enableWeights[2] > 0.0f)
        delayTail = true;
    if (delayTail)
        delay (left, right, wholeSetting (parameterValues[fxParam::delayClock], 9), tempo);

    if (enableWeights[3] > 0.0f)
        reverbTail = true;
    if (reverbTail)
        reverb (left, right);

    return { std::isfinite (left) ? left : 0.0f, std::isfinite (right) ? right : 0.0f };
}

void GlobalFx::smoothSettings (const std::array<float, numParams>& parameterValues) noexcept
{
    for (int i = fxParam::first; i <= fxParam::last; ++i)
    {
        auto& value = values[(size_t) i];
        value += (safeSetting (parameterValues[(size_t) i], i) - value) * smoothing;
    }
}

void GlobalFx::updateEnableWeights (const std::array<float, numParams>& parameterValues) noexcept
{
    constexpr std::array<Param, 4> switches { fxParam::distOn, fxParam::modFxOn, fxParam::delayOn, fxParam::verbOn };
    for (size_t e = 0; e < switches.size(); ++e)
    {
        auto& weight = enableWeights[e];
        weight += ((switchedOn (parameterValues[(size_t) switches[e]]) ? 1.0f : 0.0f) - weight) * smoothing;
        if (weight < weightFloor)
            weight = 0.0f;
    }
}

void GlobalFx::distortion (float& left, float& right, int mode) noexcept
{
    moveTowardsMode (distModeWeights, mode, smoothing);
    const double w0 = distModeWeights[0];
    const double w1 = distModeWeights[1];
    const double w2 = distModeWeights[2];

    const auto gain = std::pow (10.0, (double) values[fxParam::distDrive] / 20.0);
    const auto makeup = 1.0 / std::sqrt (gain);
    const auto toneCoefficient = onePoleCoefficient (std::min (0.45 * sampleRate, (double) values[fxParam::distTone]),
                                                     sampleRate);
    const auto wetAmount = values[fxParam::distMix] * enableWeights[0];

    float* channels[2] { &left, &right };
    for (size_t c = 0; c < 2; ++c)
    {
        const auto x = *channels[c];
        const auto u = (float) std::clamp (gain * (double) x, -128.0, 128.0);
        const auto p = shaperLast[c];
        const auto d = (double) u - (double) p;

        double shaped;
        if (std::abs (d) < 1.0e-4)
        {
            // The difference quotient is ill-conditioned here; the shapers' midpoint value is its limit.
            const auto h = ((double) u + (double) p) * 0.5;
            shaped = w0 * std::tanh (h) + w1 * std::clamp (h, -1.0, 1.0) + w2 * std::sin (h);
        }
        else
        {
            shaped = (w0 * (softClipIntegral (u) - softClipIntegral (p))
                      + w1 * (hardClipIntegral (u) - hardClipIntegral (p))
                      + w2 * (sineFoldIntegral (u) - sineFoldIntegral (p)))
                     / d;
        }
        shaperLast[c] = u;

        toneState[c] += ((float) (shaped * makeup) - toneState[c]) * toneCoefficient;
        *channels[c] = x + (toneState[c] - x) * wetAmount;
    }
}

void GlobalFx::modulationEffect (float& left, float& right, int mode, int clock, double tempo) noexcept
{
    moveTowardsMode (modModeWeights, mode, smoothing);

    const auto rateHz = clock >= 1 ? tempo / (60.0 * clockBeats (clock)) : (double) values[fxParam::modFxRate];
    modPhase += rateHz / sampleRate;
    if (modPhase < 0.0 || modPhase >= 1.0)
        modPhase -= std::floor (modPhase);

    const double depth = values[fxParam::modFxDepth];
    const auto feedback = values[fxParam::modFxFeedback];
    const double stereo = values[fxParam::modFxStereo];
    const auto wetAmount = values[fxParam::modFxMix] * enableWeights[1];

    float* channels[2] { &left, &right };
    for (size_t c = 0; c < 2; ++c)
    {
        const auto x = *channels[c];
        // The right channel's LFO runs up to half a cycle ahead.
        const auto lfo = std::sin (twoPi * (modPhase + (double) c * stereo * 0.5));

        const auto chorus = chorusLines[c].read ((0.018 + 0.009 * depth * lfo) * sampleRate);
        chorusLines[c].write (x + std::tanh (chorusLast[c]) * feedback);
        chorusLast[c] = chorus;

        const auto flanger = flangerLines[c].read ((0.003 + 0.0027 * depth * lfo) * sampleRate);
        flangerLines[c].write (x + std::tanh (flangerLast[c]) * feedback);
        flangerLast[c] = flanger;

        // 2400 Hz at the centre, 300 Hz to 19200 Hz at full depth.
        const auto sweepHz = std::min (0.4 * sampleRate, 300.0 * std::exp2 (3.0 * (1.0 + depth * lfo)));
        const auto t = std::tan (pi * sweepHz / sampleRate);
        const auto k = (float) ((1.0 - t) / (1.0 + t));
        auto stageInput = x + std::tanh (phaserLast[c]) * feedback;
        for (auto& state : phaserStages[c])
        {
            const auto out = state - k * stageInput;
            state = stageInput + k * out;
            stageInput = out;
        }
        phaserLast[c] = stageInput;

        // All three run every sample, so a mode change crossfades between running effects.
        const auto wet = modModeWeights[0] * chorus + modModeWeights[1] * flanger + modModeWeights[2] * stageInput;
        *channels[c] = x + (wet - x) * wetAmount;
    }
}

void GlobalFx::delay (float& left, float& right, int clock, double tempo) noexcept
{
    auto targetSeconds = clock >= 1 ? 60.0 * clockBeats (clock) / std::max (tempo, 1.0)
                                    : (double) values[fxParam::delayTime];
    targetSeconds = std::clamp (targetSeconds, 0.001, 8.0);
    delaySeconds += ((float) targetSeconds - delaySeconds) * smoothing;
    const auto delaySamples = (double) delaySeconds * sampleRate;

    const auto echoLeft = echoLines[0].read (delaySamples);
    const auto echoRight = echoLines[1].read (delaySamples);

    // Only what is fed back is filtered, so every further repeat is darker and thinner than the one before.
    const auto lowCut = onePoleCoefficient (values[fxParam::delayLow], sampleRate);
    const auto highCut = onePoleCoefficient (std::min (0.45 * sampleRate, (double) values[fxParam::delayHigh]),
                                             sampleRate);
    std::array<float, 2> filtered {};
    const std::array<float, 2> echoes { echoLeft, echoRight };
    for (size_t c = 0; c < 2; ++c)
    {
        lowCutState[c] += (echoes[c] - lowCutState[c]) * lowCut;
        const auto highPassed = echoes[c] - lowCutState[c];
        highCutState[c] += (highPassed - highCutState[c]) * highCut;
        filtered[c] = highCutState[c];
    }

    const auto ping = values[fxParam::delayPing];
    const auto feedback = values[fxParam::delayFeedback];
    const auto weight = enableWeights[2];
    const auto xL = left;
    const auto xR = right;

    // At full ping-pong the mono sum enters the left line only and the lines feed each other crosswise.
    echoLines[0].write (weight * ((1.0f - ping) * xL + ping * (xL + xR) * 0.5f)
                        + feedback * std::tanh ((1.0f - ping) * filtered[0] + ping * filtered[1]));
    echoLines[1].write (weight * (1.0f - ping) * xR
                        + feedback * std::tanh ((1.0f - ping) * filtered[1] + ping * filtered[0]));

    // The wet part is not faded with the switch: switched off, the delay stops taking input and rings out.
    const auto mix = values[fxParam::delayMix];
    left = xL * (1.0f - weight * mix) + echoLeft * mix;
    right = xR * (1.0f - weight * mix) + echoRight * mix;

    countSilence (std::abs (echoLeft) + std::abs (weight * xL) + std::abs (echoRight) + std::abs (weight * xR),
                  delaySilence);
    if (weight == 0.0f && delaySilence > (int) (delayTailSeconds * sampleRate))
        delayTail = false;
}

void GlobalFx::reverb (float& left, float& right) noexcept
{
    const auto scale = 0.5 + 1.5 * (double) values[fxParam::verbSize];
    // 18000 Hz at damping 0 down to 400 Hz at damping 1.
    const auto dampingHz = 18000.0 * std::pow (1.0 / 45.0, (double) values[fxParam::verbDamp]);
    const auto damping = onePoleCoefficient (dampingHz, sampleRate);

    std::array<float, 8> reads {};
    for (size_t k = 0; k < 8; ++k)
    {
        reads[k] = reverbLines[k].read (reverbLineBaseSeconds[k] * sampleRate * scale);
        dampState[k] += (reads[k] - dampState[k]) * damping;
    }

    const auto weight = enableWeights[3];
    const auto xL = left;
    const auto xR = right;

    const auto preDelaySamples = std::max (1.0, (double) values[fxParam::verbPre] * sampleRate * 0.001);
    const auto preLeft = preDelayLines[0].read (preDelaySamples);
    preDelayLines[0].write (weight * xL);
    const auto preRight = preDelayLines[1].read (preDelaySamples);
    preDelayLines[1].write (weight * xR);

    auto diffuse = [this] (float v, size_t firstLine)
    {
        for (auto j = firstLine; j < firstLine + 4; ++j)
        {
            const auto z = diffuserLines[j].read (diffuserSeconds[j] * sampleRate);
            const auto out = z - 0.65f * v;
            diffuserLines[j].write (v + 0.65f * out);
            v = out;
        }
        return v;
    };
    const auto diffusedLeft = diffuse (preLeft, 0);
    const auto diffusedRight = diffuse (preRight, 4);

    // Negated eight-channel Householder reflection: lossless mixing, so the gains alone set the decay.
    auto sum = 0.0f;
    for (auto d : dampState)
        sum += d;
    const auto decaySeconds = (double) values[fxParam::verbDecay];
    for (size_t k = 0; k < 8; ++k)
    {
        // Each line loses 60 dB over the decay time.
        const auto gain = (float) std::pow (0.001, reverbLineBaseSeconds[k] * scale / decaySeconds);
        auto injection = 0.18f * (k % 2 == 0 ? diffusedLeft : diffusedRight);
        if (k >= 4)
            injection = -injection;
        reverbLines[k].write ((sum * 0.25f - dampState[k]) * gain + injection);
    }

    // The output taps the undamped reads.
    const auto a = (reads[0] + reads[2] - reads[4] - reads[6]) * 0.5f;
    const auto b = (reads[1] + reads[3] - reads[5] - reads[7]) * 0.5f;
    const auto mid = (a + b) * 0.5f;
    const auto side = (a - b) * 0.5f * values[fxParam::verbWidth];
    const auto mix = values[fxParam::verbMix];
    left = xL * (1.0f - weight * mix) + (mid + side) * mix;
    right = xR * (1.0f - weight * mix) + (mid - side) * mix;

    auto energy = std::abs (weight * xL) + std::abs (weight * xR);
    for (auto r : reads)
        energy += std::abs (r);
    countSilence (energy, reverbSilence);
    if (weight == 0.0f && reverbSilence > (int) (reverbTailSeconds * sampleRate))
        reverbTail = false;
}
} // namespace tesk::reference
