/*
 * Tests for tesk::GlobalFx, the stereo effect chain behind the parameters listed at P::first to
 * P::last. The tests check that each parameter name maps to its index, and that with every switch
 * off each input frame passes unchanged and the smoothers hold still. An unprepared chain must
 * pass audio through, unusable settings must act exactly like their sanitized values, and
 * non-finite input must be silenced. The chain is used by calling prepare(rate, values), then
 * process() once per frame or render() over a whole buffer. The tests read the public values,
 * delayTail and reverbTail to see state that the output alone would not reveal.
 */
#include "engine/support/GlobalFxTestSupport.h"
#include "engine/support/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fxtest;
namespace P = tesk::fxParam;

namespace
{
using tesk::testing::floatInf;
using tesk::testing::floatNan;

// Frames that stress pass-through: signed zeros, a subnormal pair (1e-40 is below the smallest
// normal float), huge values, NaN and both infinities. Both pass-through tests reuse them.
const Frame unusualFrames[] {
    { 0.0f, 0.0f },          { 0.5f, -0.25f },     { -0.0f, 1.0f },           { 1.0e-40f, -1.0e-40f },
    { 1.0e30f, -1.0e30f },   { floatNan, 0.5f },   { floatInf, -floatInf },   { 3.0f, floatNan },
};

TEST (GlobalFx, ParameterIndicesMatchTheTable)
{
    // Every parameter the chain reads, paired with the name the table must resolve to its index.
    const std::pair<tesk::Param, const char*> names[] {
        { P::distOn, "distOn" },         { P::distMode, "distMode" },       { P::distDrive, "distDrive" },
        { P::distTone, "distTone" },     { P::distMix, "distMix" },         { P::modFxOn, "modFxOn" },
        { P::modFxMode, "modFxMode" },   { P::modFxRate, "modFxRate" },     { P::modFxClock, "modFxClock" },
        { P::modFxDepth, "modFxDepth" }, { P::modFxFeedback, "modFxFeedback" }, { P::modFxStereo, "modFxStereo" },
        { P::modFxMix, "modFxMix" },     { P::delayOn, "delayOn" },         { P::delayClock, "delayClock" },
        { P::delayTime, "delayTime" },   { P::delayFeedback, "delayFeedback" }, { P::delayPing, "delayPing" },
        { P::delayLow, "delayLow" },     { P::delayHigh, "delayHigh" },     { P::delayMix, "delayMix" },
        { P::verbOn, "verbOn" },         { P::verbSize, "verbSize" },       { P::verbDecay, "verbDecay" },
        { P::verbPre, "verbPre" },       { P::verbDamp, "verbDamp" },       { P::verbWidth, "verbWidth" },
        { P::verbMix, "verbMix" },
    };
    for (const auto& [param, id] : names)
        EXPECT_EQ (tesk::paramIndex (id), param) << id;
    // Together with the loop, this proves the index range holds exactly these 28 entries, so a
    // parameter added to the range without a row here fails.
    EXPECT_EQ (P::last - P::first + 1, (int) std::size (names));
}

// With every effect off the chain must be inaudible: not even rounding, whatever arrives.
TEST (GlobalFx, DefaultsPassEveryInputBitExactAndHoldTheSmoothers)
{
    tesk::GlobalFx fx;
    fx.prepare (48000.0, tesk::defaultParameterValues());
    // A snapshot of the smoothed values right after prepare(). Comparing it at the end proves no
    // smoother advanced during 800 frames.
    const auto before = fx.values;

    // Settings that would move the smoothers if anything ran; every switch stays off.
    const auto moved = settings ({ { P::delayTime, 2.0f }, { P::distDrive, 30.0f }, { P::verbMix, 1.0f } });
    for (int repeat = 0; repeat < 100; ++repeat)
    {
        for (const auto& frame : unusualFrames)
        {
            // Even repeats send the defaults and odd repeats send settings that would move the
            // smoothers, so a smoother running while its effect is off would show up.
            const auto out = fx.process (frame, repeat % 2 == 0 ? tesk::defaultParameterValues() : moved, 120.0);
            // ASSERT stops at the first bad frame. sameBits is needed because NaN never compares
            // equal and -0.0 equals 0.0.
            ASSERT_TRUE (sameBits (out[0], frame[0]) && sameBits (out[1], frame[1]))
                << "input " << frame[0] << ", " << frame[1];
        }
    }
    EXPECT_EQ (fx.values, before);
    // No effect ran, so neither tail may be flagged as still sounding.
    EXPECT_FALSE (fx.delayTail);
    EXPECT_FALSE (fx.reverbTail);
}

TEST (GlobalFx, BeforePrepareEverythingPassesThrough)
{
    tesk::GlobalFx fx;
    // All four switches on. Without prepare() the chain still has to leave the signal alone.
    const auto allOn = settings ({ { P::distOn, 1 }, { P::modFxOn, 1 }, { P::delayOn, 1 }, { P::verbOn, 1 } });
    for (const auto& frame : unusualFrames)
    {
        const auto out = fx.process (frame, allOn, 120.0);
        EXPECT_TRUE (sameBits (out[0], frame[0]) && sameBits (out[1], frame[1]));
    }
    // Calling reset() before prepare() must not bring the effects to life either.
    fx.reset();
    EXPECT_TRUE (sameBits (fx.process ({ 0.25f, -0.5f }, allOn, 120.0)[1], -0.5f));
}

// Non-finite settings act as their defaults and out-of-range ones as their nearest limit, in prepare() as
// in process(); modes and clocks always land on a valid choice. The comparison is bit-exact because the
// chain must see exactly the same settings either way.
TEST (GlobalFx, UnusableSettingsActAsDefaultsOrLimits)
{
    // NaN and the infinities must fall back to defaults. The finite values are clamped to each
    // parameter's limits; some are in range for a few parameters and stay as they are.
    const float garbage[] { floatNan, floatInf, -floatInf, 1.0e30f, -1.0e30f, 77.0f, -3.5f };
    const tesk::Param switches[] { P::distOn, P::modFxOn, P::delayOn, P::verbOn };
    const auto input = noise (2400, 0.5f, false);

    for (auto g : garbage)
    {
        SCOPED_TRACE (g);
        auto raw = tesk::defaultParameterValues();
        auto sane = raw;
        for (int i = P::first; i <= P::last; ++i)
        {
            const auto& row = tesk::specs[(size_t) i];
            raw[(size_t) i] = g;
            // The value the chain should end up using, computed from the same table rows that the
            // chain reads.
            sane[(size_t) i] = std::isfinite (g) ? std::clamp (g, row.min, row.max) : row.defaultValue;
        }
        // Switches are forced on in both copies. A NaN switch would otherwise fall back to its
        // default and leave the effect off, and the comparison would test nothing.
        for (auto s : switches)
            raw[(size_t) s] = sane[(size_t) s] = 1.0f;

        tesk::GlobalFx fromRaw;
        tesk::GlobalFx fromSane;
        // The raw values also reach prepare(), so prepare()'s own handling of bad settings is
        // checked along with process().
        fromRaw.prepare (48000.0, raw);
        fromSane.prepare (48000.0, sane);
        const auto a = render (fromRaw, input, raw);
        const auto b = render (fromSane, input, sane);
        for (size_t n = 0; n < input.size(); ++n)
        {
            // Whatever is fed in, the output has to stay finite as well as match.
            ASSERT_TRUE (std::isfinite (a.left[n]) && std::isfinite (a.right[n])) << "sample " << n;
            ASSERT_TRUE (sameBits (a.left[n], b.left[n]) && sameBits (a.right[n], b.right[n])) << "sample " << n;
        }
    }
}

struct NonFiniteCase
{
    const char* name;
    Values values;
    // When false, only the closeness in energy is checked after the bad sample, not exact
    // equality.
    bool exact; // without feedback the line state after the bad sample is exactly the reference's
};

// With only the delay or the reverb running, a bad input sample is silenced and written as 0, and the
// effect carries on as if a 0 had arrived instead.
TEST (GlobalFx, NonFiniteInputIsSilencedAndTheEffectRunsOn)
{
    const NonFiniteCase cases[] {
        { "delay", settings ({ { P::delayOn, 1 }, { P::delayTime, 0.01f }, { P::delayFeedback, 0 } }), true },
        { "reverb", settings ({ { P::verbOn, 1 }, { P::verbDecay, 0.5f }, { P::verbMix, 0.5f } }), true },
        // The feedback written in the bad sample is lost with it, so only the level can be compared.
        { "delay with feedback", settings ({ { P::delayOn, 1 }, { P::delayTime, 0.01f }, { P::delayFeedback, 0.6f } }), false },
    };
    const float badSamples[] { floatNan, floatInf, -floatInf };
    constexpr size_t badAt = 1200;

    for (const auto& c : cases)
    {
        for (auto bad : badSamples)
        {
            SCOPED_TRACE (std::string (c.name) + " with " + std::to_string (bad));
            auto clean = noise (4800, 0.3f, false);
            // The reference gets a true 0 where the dirty copy gets the bad sample, which is
            // exactly what the chain must substitute.
            clean.left[badAt] = clean.right[badAt] = 0.0f;
            auto dirty = clean;
            dirty.left[badAt] = dirty.right[badAt] = bad;

            tesk::GlobalFx reference;
            tesk::GlobalFx fx;
            reference.prepare (48000.0, c.values);
            fx.prepare (48000.0, c.values);
            const auto expected = render (reference, clean, c.values);
            const auto out = render (fx, dirty, c.values);

            // The bad frame itself must come out as silence on both sides.
            EXPECT_EQ (out.at (badAt), (Frame { 0.0f, 0.0f }));
            auto differenceEnergy = 0.0;
            auto referenceEnergy = 0.0;
            for (size_t n = badAt + 1; n < out.size(); ++n)
            {
                ASSERT_TRUE (std::isfinite (out.left[n]) && std::isfinite (out.right[n])) << "sample " << n;
                if (c.exact)
                {
                    ASSERT_EQ (out.at (n), expected.at (n)) << "sample " << n;
                }
                differenceEnergy += std::pow (out.left[n] - expected.left[n], 2) + std::pow (out.right[n] - expected.right[n], 2);
                referenceEnergy += std::pow (expected.left[n], 2) + std::pow (expected.right[n], 2);
            }
            // The remaining difference must stay below a thousandth of the reference energy, about
            // 30 dB down. This is the only check the feedback case can pass.
            EXPECT_LT (differenceEnergy, 1.0e-3 * referenceEnergy);
        }
    }
}

struct ResetCase
{
    const char* name;
    Values values;
    Stereo before;
};

// A reset keeps the line storage but must never let the previous sound's echoes or reverberation through.
TEST (GlobalFx, ResetForgetsThePreviousSound)
{
    // A low rate keeps the line storage and the renders short while the delay times stay long.
    constexpr double rate = 8000.0;
    const ResetCase cases[] {
        { "one second echo", settings ({ { P::delayOn, 1 }, { P::delayTime, 1.0f }, { P::delayFeedback, 0.7f }, { P::delayMix, 1 } }),
          impulse (samples (0.6, rate), 100, 1.0f, -1.0f) },
        { "ping-pong echo", settings ({ { P::delayOn, 1 }, { P::delayTime, 0.3f }, { P::delayPing, 1 }, { P::delayMix, 1 } }),
          noise (samples (0.5, rate), 0.5f, false) },
        { "reverb", settings ({ { P::verbOn, 1 }, { P::verbDecay, 8.0f }, { P::verbSize, 1 }, { P::verbMix, 1 } }),
          noise (samples (0.4, rate), 0.5f, false) },
        { "everything", settings ({ { P::distOn, 1 }, { P::modFxOn, 1 }, { P::delayOn, 1 }, { P::verbOn, 1 }, { P::delayTime, 0.2f } }),
          noise (samples (0.4, rate), 0.5f, false) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        tesk::GlobalFx fx;
        fx.prepare (rate, c.values);
        const auto sounding = render (fx, c.before, c.values);
        auto peak = 0.0f;
        for (size_t n = 0; n < sounding.size(); ++n)
            peak = std::max (peak, std::abs (sounding.left[n]) + std::abs (sounding.right[n]));
        // The case must actually sound before the reset; otherwise silence afterwards would prove
        // nothing.
        ASSERT_GT (peak, 0.01f);

        fx.reset();
        EXPECT_FALSE (fx.delayTail);
        EXPECT_FALSE (fx.reverbTail);
        // 1.5 s of silence outlasts the one-second echo, so anything left in storage would reach
        // the output within it.
        const auto after = render (fx, silence (samples (1.5, rate)), c.values);
        for (size_t n = 0; n < after.size(); ++n)
            ASSERT_EQ (after.at (n), (Frame { 0.0f, 0.0f })) << "sample " << n;
    }
}
} // namespace
