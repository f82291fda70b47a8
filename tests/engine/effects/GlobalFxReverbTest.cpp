#include "engine/support/GlobalFxTestSupport.h"

#include <gtest/gtest.h>

using namespace fxtest;
namespace P = tesk::fxParam;

namespace
{
constexpr double reverbRate = 48000.0;

/** Decay time to -60 dB from the Schroeder backward integral of the stereo energy, fitted by least squares
    between -5 and -25 dB. */
double measuredRt60Seconds (const Stereo& tail)
{
    std::vector<double> remaining (tail.size() + 1, 0.0);
    for (size_t n = tail.size(); n-- > 0;)
        remaining[n] = remaining[n + 1] + (double) tail.left[n] * tail.left[n] + (double) tail.right[n] * tail.right[n];

    double sumT = 0, sumY = 0, sumTT = 0, sumTY = 0, count = 0;
    for (size_t n = 0; n < tail.size(); ++n)
    {
        const auto db = 10.0 * std::log10 (remaining[n] / remaining[0]);
        if (db > -5.0 || db < -25.0)
            continue;
        const auto t = (double) n / reverbRate;
        sumT += t;
        sumY += db;
        sumTT += t * t;
        sumTY += t * db;
        count += 1;
    }
    const auto slopeDbPerSecond = (count * sumTY - sumT * sumY) / (count * sumTT - sumT * sumT);
    return -60.0 / slopeDbPerSecond;
}

struct DecayCase
{
    float decaySeconds;
    float size;
};

// Undamped, the eight lines lose 60 dB in the decay time whatever their lengths, so the measured decay
// must follow the setting; 15 % leaves room for the diffusers' build-up and the mild 18 kHz damping.
TEST (GlobalFxReverb, UndampedDecayFollowsTheSetting)
{
    const DecayCase cases[] { { 0.4f, 0.0f }, { 0.8f, 0.5f }, { 1.2f, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("decay " + std::to_string (c.decaySeconds) + " s, size " + std::to_string (c.size));
        const auto values = settings ({ { P::verbOn, 1 }, { P::verbDecay, c.decaySeconds }, { P::verbSize, c.size },
                                        { P::verbDamp, 0 }, { P::verbMix, 1 } });
        const auto impulseAt = samples (0.2, reverbRate);
        const auto input = impulse (impulseAt + samples (1.3 * c.decaySeconds + 0.25, reverbRate), impulseAt, 1.0f, 1.0f);

        tesk::GlobalFx fx;
        fx.prepare (reverbRate, values);
        const auto out = render (fx, input, values);
        const Stereo tail { { out.left.begin() + (long) impulseAt + 1, out.left.end() },
                            { out.right.begin() + (long) impulseAt + 1, out.right.end() } };
        EXPECT_NEAR (measuredRt60Seconds (tail), c.decaySeconds, 0.15 * c.decaySeconds);
    }
}

struct WidthCase
{
    float width;
    double sideEnergyRelativeToFullWidth;
};

// Equal channels in: the difference between the outputs is the reverb's side signal alone, scaled by the
// width, so its energy goes with the width squared and vanishes exactly at width 0.
TEST (GlobalFxReverb, WidthScalesTheSideSignal)
{
    const WidthCase cases[] { { 0.0f, 0.0 }, { 0.5f, 0.25 }, { 1.0f, 1.0 } };
    const auto input = [&]
    {
        auto s = noise (samples (0.4, reverbRate), 0.5f, true);
        std::fill (s.left.begin() + (long) samples (0.05, reverbRate), s.left.end(), 0.0f);
        std::fill (s.right.begin() + (long) samples (0.05, reverbRate), s.right.end(), 0.0f);
        return s;
    }();

    auto sideEnergyAt = [&] (float width, bool* channelsEqual)
    {
        const auto values = settings ({ { P::verbOn, 1 }, { P::verbWidth, width }, { P::verbDecay, 1.0f } });
        tesk::GlobalFx fx;
        fx.prepare (reverbRate, values);
        const auto out = render (fx, input, values);
        auto side = 0.0;
        auto total = 0.0;
        *channelsEqual = true;
        for (size_t n = 0; n < out.size(); ++n)
        {
            side += std::pow ((double) out.left[n] - (double) out.right[n], 2);
            total += (double) out.left[n] * out.left[n];
            *channelsEqual = *channelsEqual && sameBits (out.left[n], out.right[n]);
        }
        EXPECT_GT (total, 1.0);
        return side;
    };

    bool unused = false;
    const auto fullWidth = sideEnergyAt (1.0f, &unused);
    ASSERT_GT (fullWidth, 1.0e-2); // the two diffuser chains really decorrelate the sides
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("width " + std::to_string (c.width));
        bool equal = false;
        const auto side = sideEnergyAt (c.width, &equal);
        EXPECT_NEAR (side / fullWidth, c.sideEnergyRelativeToFullWidth, 1.0e-3);
        EXPECT_EQ (equal, c.width == 0.0f);
    }
}

struct SizeCase
{
    float size;
    double scale;
};

// The shortest feedback line (29.7 ms at size 0.5 x 1.25) sets when the reverb first answers: size 0
// halves the base times and size 1 doubles them. Without pre-delay the input reaches the lines one sample
// after it arrives.
TEST (GlobalFxReverb, SizeScalesTheLineTimes)
{
    const SizeCase cases[] { { 0.0f, 0.5 }, { 0.5f, 1.25 }, { 1.0f, 2.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("size " + std::to_string (c.size));
        const auto values = settings ({ { P::verbOn, 1 }, { P::verbSize, c.size }, { P::verbPre, 0 }, { P::verbMix, 1 } });
        const auto impulseAt = samples (0.1, reverbRate);
        const auto input = impulse (impulseAt + samples (0.1, reverbRate), impulseAt, 1.0f, 1.0f);

        tesk::GlobalFx fx;
        fx.prepare (reverbRate, values);
        const auto out = render (fx, input, values);

        size_t onset = 0;
        for (auto n = impulseAt + 1; n < out.size() && onset == 0; ++n)
            if (out.left[n] != 0.0f || out.right[n] != 0.0f)
                onset = n;
        const auto expected = (double) impulseAt + 1.0 + std::floor (0.0297 * c.scale * reverbRate + 1.0e-9);
        EXPECT_NEAR ((double) onset, expected, 1.0);
    }
}
} // namespace
