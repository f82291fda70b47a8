#include "engine/support/GlobalFxTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fxtest;
namespace P = tesk::fxParam;

namespace
{
constexpr double shapingRate = 48000.0;

struct CurveCase
{
    const char* name;
    float mode;
    float driveDb;
    float input;
    float mix;
    std::function<double (double)> curve;
};

// A constant input settles where the mode's curve puts it: the driven level through the curve, brought back
// by the make-up gain 1 / sqrt(gain), mixed with the dry level. Tolerances are relative float error.
TEST (GlobalFxDistortion, ConstantInputSettlesOnTheModeCurve)
{
    const auto softClip = [] (double v) { return std::tanh (v); };
    const auto hardClip = [] (double v) { return std::clamp (v, -1.0, 1.0); };
    const auto sineFold = [] (double v) { return std::sin (v); };
    const CurveCase cases[] {
        { "hard clip at 0 dB is transparent below 1", 1, 0, 0.5f, 0.3f, hardClip },
        { "hard clip at 0 dB, full mix", 1, 0, 0.5f, 1.0f, hardClip },
        { "soft saturation at 0 dB, half mix", 0, 0, 0.5f, 0.5f, softClip },
        { "soft saturation at 0 dB, full mix", 0, 0, 0.5f, 1.0f, softClip },
        { "soft saturation driven, negative", 0, 18, -0.4f, 1.0f, softClip },
        { "hard clip driven into the ceiling", 1, 12, 0.5f, 1.0f, hardClip },
        { "sine fold driven past its peak", 2, 20, 0.3f, 0.7f, sineFold },
        { "sine fold, negative", 2, 6, -0.8f, 1.0f, sineFold },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto values = settings ({ { P::distOn, 1 }, { P::distMode, c.mode }, { P::distDrive, c.driveDb }, { P::distMix, c.mix } });
        const auto n = samples (0.25, shapingRate);
        const Stereo input { std::vector<float> (n, c.input), std::vector<float> (n, -c.input) };

        tesk::GlobalFx fx;
        fx.prepare (shapingRate, values);
        const auto out = render (fx, input, values);

        const auto gain = std::pow (10.0, c.driveDb / 20.0);
        for (auto sign : { 1.0, -1.0 })
        {
            const auto x = sign * c.input;
            const auto expected = x + (c.curve (gain * x) / std::sqrt (gain) - x) * c.mix;
            const auto& o = sign > 0 ? out.left : out.right;
            for (auto k = n - 100; k < n; ++k)
                ASSERT_NEAR (o[k], expected, 1.0e-5 * std::max (1.0, std::abs (expected))) << "sample " << k;
        }
    }
}

// A slow sine meets the shaper with tiny steps, so the anti-aliased shaper must give the curve itself, half
// a sample late (the difference quotient looks at the midpoint of each step). The tone filter, opened to
// 18 kHz, adds about a tenth of a sample; the tolerance covers that lag on the steepest slope.
TEST (GlobalFxDistortion, SlowSineFollowsTheModeCurve)
{
    const std::pair<float, std::function<double (double)>> modes[] {
        { 0.0f, [] (double v) { return std::tanh (v); } },
        { 1.0f, [] (double v) { return std::clamp (v, -1.0, 1.0); } },
        { 2.0f, [] (double v) { return std::sin (v); } },
    };
    constexpr double hz = 30.0;
    constexpr double amplitude = 0.9;
    const auto gain = std::pow (10.0, 12.0 / 20.0);
    const auto input = tones (samples (0.2, shapingRate), shapingRate, { { hz, (float) amplitude } });

    for (const auto& [mode, curve] : modes)
    {
        SCOPED_TRACE ("mode " + std::to_string (mode));
        const auto values = settings ({ { P::distOn, 1 }, { P::distMode, mode }, { P::distDrive, 12 },
                                        { P::distTone, 18000 }, { P::distMix, 1 } });
        tesk::GlobalFx fx;
        fx.prepare (shapingRate, values);
        const auto out = render (fx, input, values);

        auto worst = 0.0;
        for (auto n = samples (0.1, shapingRate); n < out.size(); ++n)
        {
            const auto x = amplitude * std::sin (twoPi * hz * ((double) n - 0.5) / shapingRate);
            worst = std::max (worst, std::abs (out.left[n] - curve (gain * x) / std::sqrt (gain)));
        }
        EXPECT_LT (worst, 3.0e-3);
    }
}

/** Least-squares share of `to` in `mixed` over [begin, end), both measured against `from`. */
double shareOf (const std::vector<float>& from, const std::vector<float>& to, const std::vector<float>& mixed,
                size_t begin, size_t end)
{
    double cross = 0, norm = 0;
    for (auto n = begin; n < end; ++n)
    {
        const auto span = (double) to[n] - from[n];
        cross += ((double) mixed[n] - from[n]) * span;
        norm += span * span;
    }
    return cross / norm;
}

/** How far `mixed` strays from from + w(n) (to - from), relative to the size of the change. */
double blendError (const std::vector<float>& from, const std::vector<float>& to, const std::vector<float>& mixed,
                   size_t begin, size_t end, const std::function<double (size_t)>& weightAt)
{
    double error = 0, norm = 0;
    for (auto n = begin; n < end; ++n)
    {
        const auto span = (double) to[n] - from[n];
        error += std::pow ((double) mixed[n] - from[n] - weightAt (n) * span, 2);
        norm += span * span;
    }
    return std::sqrt (error / norm);
}

/** The share a 10 ms one-pole has moved `samplesSince + 1` updates after its target changed. */
double onePoleShare (size_t samplesSince)
{
    const auto smoothing = 1.0 - std::exp (-1.0 / (0.01 * shapingRate));
    return 1.0 - std::pow (1.0 - smoothing, (double) samplesSince + 1.0);
}

struct FadeCase
{
    const char* name;
    Values before;
    Values after;
    bool fromDry; // the change switches the effect on, so it starts from the untouched input
};

// A mode change or a switch must glide over a 10 ms one-pole: the share of the new sound in the output is
// 39 % after 5 ms, 63 % after 10 ms and 95 % after 30 ms. Every mode keeps running during a fade, so the
// output is a blend of the two steady sounds all along, which the blend error checks.
TEST (GlobalFxShaping, ChangesCrossfadeOverTenMilliseconds)
{
    const auto dist = [] (float mode, float on)
    { return settings ({ { P::distOn, on }, { P::distMode, mode }, { P::distDrive, 12 }, { P::distMix, 1 } }); };
    const auto mod = [] (float mode)
    { return settings ({ { P::modFxOn, 1 }, { P::modFxMode, mode }, { P::modFxMix, 1 }, { P::modFxDepth, 0.8f } }); };
    const FadeCase cases[] {
        { "distortion soft saturation to sine fold", dist (0, 1), dist (2, 1), false },
        { "distortion hard clip to soft saturation", dist (1, 1), dist (0, 1), false },
        { "distortion switched on", dist (0, 0), dist (0, 1), true },
        { "chorus to phaser", mod (0), mod (2), false },
        { "flanger to chorus", mod (1), mod (0), false },
        { "phaser to flanger", mod (2), mod (1), false },
    };
    const auto input = tones (samples (0.15, shapingRate), shapingRate, { { 220.0, 0.5f }, { 1234.5, 0.3f } });
    const auto changeAt = samples (0.05, shapingRate);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        tesk::GlobalFx changing;
        tesk::GlobalFx steadyBefore;
        tesk::GlobalFx steadyAfter;
        changing.prepare (shapingRate, c.before);
        steadyBefore.prepare (shapingRate, c.before);
        steadyAfter.prepare (shapingRate, c.after);
        const auto mixed = renderWith (changing, input, [&] (size_t n) -> const Values& { return n < changeAt ? c.before : c.after; });
        const auto from = c.fromDry ? input : render (steadyBefore, input, c.before);
        const auto to = render (steadyAfter, input, c.after);

        for (const auto& [ms, expected] : { std::pair { 5.0, 0.3935 }, std::pair { 10.0, 0.6321 }, std::pair { 30.0, 0.9502 } })
        {
            SCOPED_TRACE (std::to_string (ms) + " ms after the change");
            const auto centre = changeAt + samples (ms / 1000.0, shapingRate);
            EXPECT_NEAR (shareOf (from.left, to.left, mixed.left, centre - 24, centre + 24), expected, 0.03);
        }
        EXPECT_LT (blendError (from.left, to.left, mixed.left, changeAt, changeAt + samples (0.04, shapingRate),
                               [&] (size_t n) { return onePoleShare (n - changeAt); }),
                   0.02);
    }
}

// Switched off, an effect fades with the same time constant and soon after stops running: the chain then
// returns the input bit-exactly.
TEST (GlobalFxShaping, SwitchedOffEffectsFadeAndThenPassBitExact)
{
    const Values onSettings[] {
        settings ({ { P::distOn, 1 }, { P::distDrive, 24 }, { P::distMix, 1 } }),
        settings ({ { P::modFxOn, 1 }, { P::modFxMode, 1 }, { P::modFxMix, 0.8f } }),
    };
    const auto input = tones (samples (0.4, shapingRate), shapingRate, { { 330.0, 0.6f } });
    const auto offAt = samples (0.1, shapingRate);
    for (const auto& on : onSettings)
    {
        auto off = on;
        off[P::distOn] = off[P::modFxOn] = 0.0f;

        tesk::GlobalFx fx;
        tesk::GlobalFx steady;
        fx.prepare (shapingRate, on);
        steady.prepare (shapingRate, on);
        const auto out = renderWith (fx, input, [&] (size_t n) -> const Values& { return n < offAt ? on : off; });
        const auto wet = render (steady, input, on);

        const auto tenMs = offAt + samples (0.01, shapingRate);
        EXPECT_NEAR (shareOf (input.left, wet.left, out.left, tenMs - 24, tenMs + 24), 0.3679, 0.03);

        size_t lastChanged = 0;
        for (size_t n = 0; n < out.size(); ++n)
            if (! sameBits (out.left[n], input.left[n]) || ! sameBits (out.right[n], input.right[n]))
                lastChanged = n;
        // The weight falls below 1e-7 after ln(1e-7) / ln(1 - 0.0020812), about 7740 samples or 161 ms.
        EXPECT_GT (lastChanged, tenMs);
        EXPECT_LT ((double) (lastChanged - offAt) / shapingRate, 0.162);
    }
}

struct ModeHistoryCase
{
    float prepared;
    float played; // the mode of the sound playing when the reset comes
};

// After a reset the distortion fades in again in the mode the last sound played, whether that mode was
// reached by rising or falling from the prepared one: from the first millisecond its contribution, divided
// by the 10 ms fade, is already that mode's steady contribution.
TEST (GlobalFxDistortion, ResetResumesTheModeLastPlayed)
{
    const ModeHistoryCase cases[] { { 0, 2 }, { 0, 1 }, { 1, 2 }, { 2, 1 }, { 2, 0 }, { 1, 1 } };
    const std::function<double (double)> curves[] {
        [] (double v) { return std::tanh (v); },
        [] (double v) { return std::clamp (v, -1.0, 1.0); },
        [] (double v) { return std::sin (v); },
    };
    static constexpr float x = 0.5f;
    const auto gain = std::pow (10.0, 12.0 / 20.0);
    const auto dist = [] (float mode)
    { return settings ({ { P::distOn, 1 }, { P::distMode, mode }, { P::distDrive, 12 }, { P::distMix, 1 } }); };
    const auto constant = [] (size_t length)
    { return Stereo { std::vector<float> (length, x), std::vector<float> (length, x) }; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("prepared in mode " + std::to_string (c.prepared) + ", played in mode " + std::to_string (c.played));
        tesk::GlobalFx fx;
        fx.prepare (shapingRate, dist (c.prepared));
        render (fx, constant (samples (0.2, shapingRate)), dist (c.played));
        fx.reset();
        const auto out = render (fx, constant (samples (0.01, shapingRate)), dist (c.played));

        const auto steady = curves[(size_t) c.played] (gain * x) / std::sqrt (gain) - x;
        for (size_t n : { size_t { 48 }, size_t { 96 }, size_t { 240 } })
            EXPECT_NEAR ((out.left[n] - x) / onePoleShare (n), steady, 0.02 * std::abs (steady)) << "sample " << n;
    }
}
} // namespace
