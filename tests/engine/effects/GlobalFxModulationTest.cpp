#include "engine/support/GlobalFxTestSupport.h"

#include <gtest/gtest.h>

using namespace fxtest;
namespace P = tesk::fxParam;

namespace
{
constexpr double modulationEffectRate = 48000.0;
constexpr double carrierHz = 30.0; // one cycle outlasts the longest chorus delay, so crossings pair up

/** Times in seconds of the upward zero crossings, interpolated between samples. */
std::vector<double> risingCrossings (const std::vector<float>& s, size_t from)
{
    std::vector<double> times;
    for (auto n = from; n + 1 < s.size(); ++n)
        if (s[n] <= 0.0f && s[n + 1] > 0.0f)
            times.push_back (((double) n + (double) s[n] / ((double) s[n] - s[n + 1])) / modulationEffectRate);
    return times;
}

struct Sweep
{
    double amplitude; // seconds
    double phase;     // radians
    double residual;  // rms seconds left over by the sine fit
};

/** The chorus delay at each output crossing (its distance from the input crossing it repeats), fitted by
    least squares with a sine of the given frequency plus an offset. */
Sweep fitDelaySweep (const std::vector<double>& inputCrossings, const std::vector<double>& outputCrossings, double hz)
{
    std::vector<std::pair<double, double>> delays;
    for (auto t : outputCrossings)
    {
        auto before = std::upper_bound (inputCrossings.begin(), inputCrossings.end(), t);
        if (before != inputCrossings.begin())
            delays.emplace_back (t, t - *(before - 1));
    }

    // Normal equations of delay = c + a sin(wt) + b cos(wt), solved by Cramer's rule.
    double m[3][3] {}, v[3] {};
    for (const auto& [t, d] : delays)
    {
        const double basis[3] { 1.0, std::sin (twoPi * hz * t), std::cos (twoPi * hz * t) };
        for (int i = 0; i < 3; ++i)
        {
            v[i] += basis[i] * d;
            for (int j = 0; j < 3; ++j)
                m[i][j] += basis[i] * basis[j];
        }
    }
    auto det = [] (double a[3][3])
    {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
               + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    double coefficients[3];
    for (int k = 0; k < 3; ++k)
    {
        double replaced[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                replaced[i][j] = j == k ? v[i] : m[i][j];
        coefficients[k] = det (replaced) / det (m);
    }

    auto squares = 0.0;
    for (const auto& [t, d] : delays)
        squares += std::pow (d - coefficients[0] - coefficients[1] * std::sin (twoPi * hz * t)
                                 - coefficients[2] * std::cos (twoPi * hz * t), 2);
    return { std::hypot (coefficients[1], coefficients[2]), std::atan2 (coefficients[2], coefficients[1]),
             std::sqrt (squares / (double) delays.size()) };
}

struct SweepCase
{
    const char* name;
    float rateHz;
    float clock;
    double tempo;
    float depth;
    float stereo;
    double expectedHz;
};

// The chorus reads its line 18 ms +- 9 ms x depth back, swept by the effect's sine LFO: recovered from
// the output's timing against the input, the sweep must run at the free rate or the tempo clock, with the
// depth's width, and the right channel's sweep must lead by half a cycle times the stereo setting.
TEST (GlobalFxModulation, ChorusDelaySweepsAtTheLfoRate)
{
    const SweepCase cases[] {
        { "free rate", 1.5f, 0, 120.0, 0.5f, 0.0f, 1.5 },
        { "quarter at 120 BPM", 0.5f, 4, 120.0, 1.0f, 0.5f, 2.0 },
        { "eighth at 90 BPM", 0.5f, 6, 90.0, 0.8f, 1.0f, 3.0 },
        { "half note at 150 BPM", 9.0f, 3, 150.0, 0.3f, 0.25f, 1.25 },
    };
    const auto input = tones (samples (1.5, modulationEffectRate), modulationEffectRate, { { carrierHz, 0.5f } });
    const auto inputCrossings = risingCrossings (input.left, 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto values = settings ({ { P::modFxOn, 1 }, { P::modFxMode, 0 }, { P::modFxRate, c.rateHz },
                                        { P::modFxClock, c.clock }, { P::modFxDepth, c.depth }, { P::modFxFeedback, 0 },
                                        { P::modFxStereo, c.stereo }, { P::modFxMix, 1 } });
        tesk::GlobalFx fx;
        fx.prepare (modulationEffectRate, values);
        const auto out = render (fx, input, values, c.tempo);

        const auto settled = samples (0.1, modulationEffectRate);
        const auto left = fitDelaySweep (inputCrossings, risingCrossings (out.left, settled), c.expectedHz);
        const auto right = fitDelaySweep (inputCrossings, risingCrossings (out.right, settled), c.expectedHz);
        for (const auto& sweep : { left, right })
        {
            EXPECT_NEAR (sweep.amplitude, 0.009 * c.depth, 0.03 * 0.009 * c.depth);
            EXPECT_LT (sweep.residual, 0.05 * 0.009 * c.depth);
        }
        const auto lead = right.phase - left.phase;
        EXPECT_NEAR (std::remainder (lead - c.stereo * twoPi / 2.0, twoPi), 0.0, 0.05);
    }
}
} // namespace
