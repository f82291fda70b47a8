// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

#include "engine/reference/VoiceFilter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace tesk::reference
{
namespace
{
constexpr float bypassTargetThreshold = 1.0e-8f;
constexpr float bypassWetThreshold = 1.0e-7f;
constexpr float stageWeightThreshold = 1.0e-7f;
constexpr float minimumCutoffHz = 20.0f;
constexpr double maximumCutoffHz = 20000.0;
constexpr double maximumCutoffPerRate = 0.1125; // 0.45 of the host rate at four times oversampling
constexpr double butterworthQ = 0.70710678;
constexpr double resonanceQRange = 7.29289322; // q reaches 8 at full resonance
constexpr double butterworthDamping = 1.41421356;
constexpr float minimumDriveDb = 1.0e-5f;
constexpr double dbPerDoubling = 6.0206;
constexpr double stateLimit = 1.0e8;
constexpr double outputLimit = 16.0;

struct StageOutputs
{
    double lowPass = 0.0;
    double bandPass = 0.0;
    double highPass = 0.0;
};

// One trapezoidal state-variable stage on the integrator pair s[0], s[1]. A stage that runs away (or is fed a
// non-finite value) restarts from silence instead of carrying the damage into later steps.
inline StageOutputs runStage (double* s, double v, double g, double damping, double denominator) noexcept
{
    const double hp = (v - damping * s[0] - s[1]) / denominator;
    const double bp = g * hp + s[0];
    const double lp = g * bp + s[1];
    const double next0 = g * hp + bp;
    const double next1 = g * bp + lp;

    if (! (std::abs (next0) <= stateLimit) || ! (std::abs (next1) <= stateLimit))
    {
        s[0] = 0.0;
        s[1] = 0.0;
        return {};
    }

    s[0] = next0;
    s[1] = next1;
    return { lp, bp, hp };
}

// tan x by its series to the ninth power: accurate to under a part per million up to the highest
// cutoff the filter allows (x <= 0.1125 pi), and far cheaper than the library call.
inline double tangentSeries (double x) noexcept
{
    const double x2 = x * x;
    return x * (1.0 + x2 * (1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (17.0 / 315.0 + x2 * 62.0 / 2835.0))));
}

void updateCoefficients (VoiceFilter::Derived& d, float cutoffHz, float resonance, double sampleRate) noexcept
{
    if (d.coefficientsValid && d.cutoffHz == cutoffHz && d.resonance == resonance && d.sampleRate == sampleRate)
        return;

    const double x = std::numbers::pi * cutoffHz / sampleRate;
    const double g = tangentSeries (x);
    const double q = butterworthQ + resonanceQRange * resonance;
    const double k = 1.0 / q;

    d.g = g;
    d.k = k;
    d.mainDamping = k + g;
    d.mainDenominator = 1.0 + g * (k + g);
    d.secondDamping = butterworthDamping + g;
    d.secondDenominator = 1.0 + g * (butterworthDamping + g);
    d.compensation = 1.0 / std::sqrt (q / butterworthQ);
    d.cutoffHz = cutoffHz;
    d.resonance = resonance;
    d.sampleRate = sampleRate;
    d.coefficientsValid = true;
}

void updateDrive (VoiceFilter::Derived& d, float driveDb) noexcept
{
    if (d.driveValid && d.driveDb == driveDb)
        return;

    d.driveGain = std::exp2 (driveDb / dbPerDoubling);
    d.driveRootGain = std::sqrt (d.driveGain);
    d.driveDb = driveDb;
    d.driveValid = true;
}
} // namespace

float VoiceFilter::tick (float input, float enable, int type, float cutoffHz, float resonanceTarget, float driveDb,
                         float mix, double sampleRate, float smoothing) noexcept
{
    const float wetTarget = enable * mix;

    if (wetTarget < bypassTargetThreshold && wet < bypassWetThreshold)
    {
        if (primed)
        {
            primed = false;
            std::fill (std::begin (state), std::end (state), 0.0);
        }
        wet = 0.0f;
        return input;
    }

    type = std::clamp (type, 0, numTypes - 1);
    const float cutoffTarget = cutoffHz < minimumCutoffHz
                                   ? minimumCutoffHz
                                   : (float) std::min ((double) cutoffHz,
                                                       std::min (maximumCutoffPerRate * sampleRate, maximumCutoffHz));

    if (! primed)
    {
        // Settings jump to their targets; the wet amount does not, so a filter coming out of bypass fades in.
        cutoff = cutoffTarget;
        resonance = resonanceTarget;
        drive = driveDb;
        for (int i = 0; i < numTypes; ++i)
            weights[i] = i == type ? 1.0f : 0.0f;
        primed = true;
    }

    resonance += (resonanceTarget - resonance) * smoothing;
    drive += (driveDb - drive) * smoothing;
    for (int i = 0; i < numTypes; ++i)
        weights[i] += ((i == type ? 1.0f : 0.0f) - weights[i]) * smoothing;
    wet += (wetTarget - wet) * smoothing;
    cutoff += (cutoffTarget - cutoff) * smoothing;

    updateCoefficients (derived, cutoff, resonance, sampleRate);
    const double g = derived.g;

    double v = input;
    if (drive >= minimumDriveDb)
    {
        updateDrive (derived, drive);
        v = std::tanh (derived.driveGain * input) / derived.driveRootGain;
    }

    const StageOutputs main = runStage (state, v, g, derived.mainDamping, derived.mainDenominator);
    const double bandPassOut = derived.k * main.bandPass;
    const double notchOut = main.highPass + main.lowPass;

    // The second stages only run while their response is heard; otherwise their states wait untouched.
    double secondLowPass = 0.0;
    if (weights[lowPass24] > stageWeightThreshold)
        secondLowPass = runStage (state + 2, main.lowPass, g, derived.secondDamping, derived.secondDenominator).lowPass;

    double secondHighPass = 0.0;
    if (weights[highPass24] > stageWeightThreshold)
        secondHighPass = runStage (state + 4, main.highPass, g, derived.secondDamping, derived.secondDenominator).highPass;

    double y = (weights[lowPass12] * main.lowPass + weights[lowPass24] * secondLowPass
                + weights[highPass12] * main.highPass + weights[highPass24] * secondHighPass
                + weights[bandPass] * bandPassOut + weights[notch] * notchOut)
               * derived.compensation;
    y = std::clamp (y, -outputLimit, outputLimit);

    // The stages have reset themselves on a non-finite input, but the dry path would still carry it on to
    // every recursive stage after this one: that step goes silent instead.
    if (! std::isfinite (input))
        return 0.0f;

    return (float) (input + wet * (y - input));
}
} // namespace tesk::reference
