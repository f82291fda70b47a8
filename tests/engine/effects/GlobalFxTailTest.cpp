#include "engine/support/GlobalFxTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fxtest;
namespace P = tesk::fxParam;

namespace
{
constexpr double tailRate = 8000.0;

struct TailRun
{
    Stereo out;
    std::vector<bool> delayTail;
    std::vector<bool> reverbTail;
};

template <typename ValuesAt>
TailRun renderTails (tesk::GlobalFx& fx, const Stereo& input, ValuesAt valuesAt)
{
    TailRun run;
    for (size_t n = 0; n < input.size(); ++n)
    {
        run.out.push (fx.process (input.at (n), valuesAt (n), 120.0));
        run.delayTail.push_back (fx.delayTail);
        run.reverbTail.push_back (fx.reverbTail);
    }
    return run;
}

size_t lastIndexWhere (const Stereo& s, float threshold)
{
    size_t last = 0;
    for (size_t n = 0; n < s.size(); ++n)
        if (std::max (std::abs (s.left[n]), std::abs (s.right[n])) >= threshold)
            last = n;
    return last;
}

// The delay's flag must outlive its longest possible echo: it clears exactly in the sample in which the
// silence after the last echo passes 8.1 s, and from then on the chain is a plain pass-through.
TEST (GlobalFxTails, DelayTailClearsAfterEightPointOneSilentSeconds)
{
    const auto on = settings ({ { P::delayOn, 1 }, { P::delayTime, 0.25f }, { P::delayFeedback, 0 }, { P::delayMix, 1 } });
    auto off = on;
    off[P::delayOn] = 0.0f;

    constexpr size_t impulseAt = 400;
    const auto silenceLimit = (size_t) (8.1 * tailRate);
    const auto expectedClear = impulseAt + samples (0.25, tailRate) + silenceLimit + 2;
    auto input = impulse (expectedClear + 800, impulseAt, 0.8f, -0.4f);
    const auto tailEnd = expectedClear + 100;
    const auto after = noise (input.size() - tailEnd, 0.5f, false);
    std::copy (after.left.begin(), after.left.end(), input.left.begin() + (long) tailEnd);
    std::copy (after.right.begin(), after.right.end(), input.right.begin() + (long) tailEnd);

    tesk::GlobalFx fx;
    fx.prepare (tailRate, on);
    const auto run = renderTails (fx, input, [&] (size_t n) -> const Values& { return n <= impulseAt ? on : off; });

    // With mix 1 and no input, the output is the echo itself: its last audible sample starts the silence.
    Stereo echoes { { run.out.left.begin(), run.out.left.begin() + (long) tailEnd },
                    { run.out.right.begin(), run.out.right.begin() + (long) tailEnd } };
    const auto lastEcho = lastIndexWhere (echoes, 1.0e-7f);
    ASSERT_NEAR ((double) lastEcho, (double) (impulseAt + samples (0.25, tailRate)), 1.0);

    for (size_t n = 0; n <= lastEcho + silenceLimit; ++n)
        ASSERT_TRUE (run.delayTail[n]) << "cleared early at sample " << n;
    EXPECT_FALSE (run.delayTail[lastEcho + silenceLimit + 1]);
    for (size_t n = tailEnd; n < input.size(); ++n)
        ASSERT_TRUE (sameBits (run.out.left[n], input.left[n]) && sameBits (run.out.right[n], input.right[n]));
}

// An effect that is switched on keeps its flag however long it stays silent.
TEST (GlobalFxTails, SwitchedOnEffectsKeepTheirFlagThroughSilence)
{
    tesk::GlobalFx fx;
    const auto values = settings ({ { P::delayOn, 1 }, { P::verbOn, 1 } });
    fx.prepare (tailRate, values);
    const auto run = renderTails (fx, silence (samples (9.0, tailRate)), [&] (size_t) -> const Values& { return values; });
    for (size_t n = 0; n < run.delayTail.size(); ++n)
        ASSERT_TRUE (run.delayTail[n] && run.reverbTail[n]) << "sample " << n;
}

// The reverb's own lines are not observable, but its output bounds them: an output sample of at least
// 0.6e-7 means the lines held at least 1e-7 in that sample, so the flag must hold for 0.5 s after it.
TEST (GlobalFxTails, ReverbTailHoldsHalfASecondAfterTheLastAudibleSample)
{
    const auto on = settings ({ { P::verbOn, 1 }, { P::verbDecay, 0.3f }, { P::verbMix, 1 }, { P::verbPre, 0 } });
    auto off = on;
    off[P::verbOn] = 0.0f;

    const auto burst = samples (0.1, tailRate);
    auto input = noise (samples (4.0, tailRate), 0.5f, false);
    const auto quietFrom = burst;
    const auto quietTo = samples (3.0, tailRate);
    std::fill (input.left.begin() + (long) quietFrom, input.left.begin() + (long) quietTo, 0.0f);
    std::fill (input.right.begin() + (long) quietFrom, input.right.begin() + (long) quietTo, 0.0f);

    tesk::GlobalFx fx;
    fx.prepare (tailRate, on);
    const auto run = renderTails (fx, input, [&] (size_t n) -> const Values& { return n < burst ? on : off; });

    Stereo quiet { { run.out.left.begin(), run.out.left.begin() + (long) quietTo },
                   { run.out.right.begin(), run.out.right.begin() + (long) quietTo } };
    const auto lastAudible = lastIndexWhere (quiet, 0.6e-7f);
    const auto holdUntil = lastAudible + (size_t) (0.5 * tailRate);
    ASSERT_GT (lastAudible, burst);
    ASSERT_LT (holdUntil + samples (1.0, tailRate), quietTo);

    for (size_t n = 0; n <= holdUntil; ++n)
        ASSERT_TRUE (run.reverbTail[n]) << "cleared early at sample " << n;
    EXPECT_FALSE (run.reverbTail[holdUntil + samples (1.0, tailRate)]) << "still ringing 1.5 s after the last audible sample";
    for (size_t n = quietTo; n < input.size(); ++n)
        ASSERT_TRUE (sameBits (run.out.left[n], input.left[n]) && sameBits (run.out.right[n], input.right[n]));
}

struct LongSilenceCase
{
    const char* name;
    tesk::Param onSwitch;
    int tesk::GlobalFx::*silence;
    bool tesk::GlobalFx::*tail;
};

// An effect left on over hours of silence must still end its tail once it is switched off: the silence
// count stops at its ceiling instead of wrapping around.
TEST (GlobalFxTails, SilenceCountSaturatesOverVeryLongSilence)
{
    const LongSilenceCase cases[] {
        { "delay", P::delayOn, &tesk::GlobalFx::delaySilence, &tesk::GlobalFx::delayTail },
        { "reverb", P::verbOn, &tesk::GlobalFx::reverbSilence, &tesk::GlobalFx::reverbTail },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto on = settings ({ { c.onSwitch, 1 } });
        const auto off = settings ({});
        tesk::GlobalFx fx;
        fx.prepare (48000.0, on);
        render (fx, silence (100), on);
        fx.*c.silence = std::numeric_limits<int>::max() - 10; // as after about 12 hours at 48 kHz
        render (fx, silence (100), on);
        EXPECT_TRUE (fx.*c.tail);
        EXPECT_GT (fx.*c.silence, 0);

        // The switch weight needs about 0.16 s to reach exactly 0; then the flag clears at once.
        render (fx, silence (samples (0.2, 48000.0)), off);
        EXPECT_FALSE (fx.*c.tail);
    }
}
} // namespace
