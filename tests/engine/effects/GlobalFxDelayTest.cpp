#include "engine/support/GlobalFxTestSupport.h"

#include <gtest/gtest.h>

using namespace fxtest;
namespace P = tesk::fxParam;

namespace
{
struct SingleEchoCase
{
    const char* name;
    double sampleRate;
    float delaySeconds;
    float mix;
    Frame impulseLevel;
};

// Without feedback the delay must return each input sample once, unfiltered, exactly the delay time later
// and scaled by the mix; everything else it adds is silence. The times are exact in binary so the echo
// lands on one sample. The switch weight's one-pole stalls once its step falls below half a float step,
// about 1.4e-5 short of 1 at 48 kHz, hence the relative tolerance of 3e-5 on levels.
TEST (GlobalFxDelay, ImpulseReturnsAsOneEchoAfterTheDelayTime)
{
    const SingleEchoCase cases[] {
        { "quarter second, full mix", 48000.0, 0.25f, 1.0f, { 0.9f, -0.6f } },
        { "short, quarter mix", 48000.0, 0.015625f, 0.25f, { 1.0f, 0.5f } },
        { "half a second at 44.1 kHz", 44100.0, 0.5f, 0.6f, { -0.3f, 0.7f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto values = settings ({ { P::delayOn, 1 }, { P::delayTime, c.delaySeconds }, { P::delayFeedback, 0 },
                                        { P::delayPing, 0 }, { P::delayMix, c.mix } });
        const auto impulseAt = samples (0.3, c.sampleRate);
        const auto delaySamples = samples (c.delaySeconds, c.sampleRate);
        const auto input = impulse (impulseAt + 2 * delaySamples, impulseAt, c.impulseLevel[0], c.impulseLevel[1]);

        tesk::GlobalFx fx;
        fx.prepare (c.sampleRate, values);
        const auto out = render (fx, input, values);

        for (size_t ch = 0; ch < 2; ++ch)
        {
            const auto& o = ch == 0 ? out.left : out.right;
            const auto x = c.impulseLevel[ch];
            EXPECT_NEAR (o[impulseAt], x * (1.0f - c.mix), 3.0e-5f * std::abs (x));
            EXPECT_NEAR (o[impulseAt + delaySamples], x * c.mix, 3.0e-5f * std::abs (x));
            for (size_t n = 0; n < o.size(); ++n)
            {
                if (n == impulseAt || n == impulseAt + delaySamples)
                    continue;
                ASSERT_EQ (o[n], 0.0f) << "channel " << ch << " sample " << n;
            }
        }
    }
}

// At full ping-pong the mono sum enters the left line only and the lines feed each other crosswise: an
// impulse on the left returns on the left at half level, then every further repeat changes side. The other
// side is not exactly silent: the feedback filters' decaying states leak a residue far below hearing.
TEST (GlobalFxDelay, PingPongAlternatesSides)
{
    constexpr double rate = 48000.0;
    const auto values = settings ({ { P::delayOn, 1 }, { P::delayTime, 0.125f }, { P::delayFeedback, 0.7f },
                                    { P::delayPing, 1 }, { P::delayMix, 0.5f } });
    const auto impulseAt = samples (0.3, rate);
    const auto d = samples (0.125, rate);
    const auto input = impulse (impulseAt + 6 * d, impulseAt, 1.0f, 0.0f);

    tesk::GlobalFx fx;
    fx.prepare (rate, values);
    const auto out = render (fx, input, values);

    EXPECT_NEAR (out.left[impulseAt + d], 0.5f * 0.5f, 0.25f * 3.0e-5f); // half the impulse, times the mix
    for (size_t repeat = 1; repeat <= 5; ++repeat)
    {
        SCOPED_TRACE ("repeat " + std::to_string (repeat));
        auto left = 0.0;
        auto right = 0.0;
        for (auto n = impulseAt + repeat * d; n < impulseAt + (repeat + 1) * d; ++n)
        {
            left += (double) out.left[n] * out.left[n];
            right += (double) out.right[n] * out.right[n];
        }
        const auto onLeft = repeat % 2 == 1;
        EXPECT_GT (onLeft ? left : right, 1.0e-6);
        EXPECT_LT (onLeft ? right : left, 1.0e-12 * (onLeft ? left : right));
    }
}

struct ClockCase
{
    const char* name;
    float clock;
    double tempo;
    float timeParameter;
    double expectedSeconds;
};

// Echo time from the tempo clock, measured as the echo's centre of mass (the smoothed time may settle a
// fraction of a sample off the target, which interpolation spreads over two samples).
TEST (GlobalFxDelay, TempoClockSetsTheEchoTime)
{
    constexpr double rate = 8000.0; // keeps the 8 s echo short to render
    const ClockCase cases[] {
        { "free uses the time parameter", 0, 120.0, 1.25f, 1.25 },
        { "quarter at 120 BPM", 4, 120.0, 0.375f, 0.5 },
        { "eighth at 90 BPM", 6, 90.0, 0.375f, 1.0 / 3.0 },
        { "eighth triplet at 140 BPM", 7, 140.0, 0.375f, 60.0 / 140.0 / 3.0 },
        { "thirty-second at 999 BPM", 9, 999.0, 0.375f, 0.125 * 60.0 / 999.0 },
        { "one bar at 60 BPM", 2, 60.0, 0.375f, 4.0 },
        { "two bars at 30 BPM is held to 8 s", 1, 30.0, 0.375f, 8.0 },
        { "clock above 9 acts as 9", 25, 120.0, 0.375f, 0.0625 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto values = settings ({ { P::delayOn, 1 }, { P::delayClock, c.clock }, { P::delayTime, c.timeParameter },
                                        { P::delayFeedback, 0 }, { P::delayMix, 1 } });
        const auto impulseAt = samples (0.5, rate);
        const auto input = impulse (impulseAt + samples (c.expectedSeconds + 0.2, rate), impulseAt, 1.0f, 1.0f);

        tesk::GlobalFx fx;
        fx.prepare (rate, values);
        const auto out = render (fx, input, values, c.tempo);

        auto weighted = 0.0;
        auto total = 0.0;
        for (auto n = impulseAt + 1; n < out.size(); ++n)
        {
            weighted += (double) (n - impulseAt) * std::abs (out.left[n]);
            total += std::abs (out.left[n]);
        }
        ASSERT_NEAR (total, 1.0, 1.0e-5);
        EXPECT_NEAR (weighted / total / rate, c.expectedSeconds, 0.5 / rate);
    }
}
} // namespace
