/*
 * Checks that the optimised Envelope matches reference::Envelope to the bit, both through its full
 * tick and through a split path that ticks without updating position and settles position later.
 * Each table case runs three envelopes in lockstep for 4000 steps. All three get the same settings
 * switch, retrigger and release on the same step. After each step the output and state are
 * compared, so any divergence fails on the first step where it appears.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/blocks/Envelope.h"
#include "engine/reference/Envelope.h"
#include "engine/support/SameBits.h"

namespace tesk
{
namespace
{
// One full set of tick parameters, so a case can switch every setting at once.
struct Shape
{
    float attack, decay, sustain;
    float attackCurve, decayCurve, releaseCurve;
    bool loop;
    float loopStart, loopEnd;
};

using testing::sameBits;

::testing::AssertionResult sameState (const reference::Envelope& r, const Envelope& o)
{
    // Nine fields are checked, stage and looped exactly and the floats through sameBits, but the
    // failure message prints only stage, level, output and position.
    if (r.stage != o.stage || r.looped != o.looped || ! sameBits (r.level, o.level) || ! sameBits (r.output, o.output)
        || ! sameBits (r.position, o.position) || ! sameBits (r.releaseStep, o.releaseStep)
        || ! sameBits (r.releaseLevel, o.releaseLevel) || ! sameBits (r.releaseOutput, o.releaseOutput)
        || ! sameBits (r.loopTime, o.loopTime))
        return ::testing::AssertionFailure() << "stage " << r.stage << "/" << o.stage << ", level " << r.level << "/"
                                             << o.level << ", output " << r.output << "/" << o.output << ", position "
                                             << r.position << "/" << o.position;
    return ::testing::AssertionSuccess();
}

// The envelope takes short paths through the stages a note spends most of its time in. Every case runs a
// note through its stages next to the plain envelope, changing the settings, retriggering and releasing
// on the way, and every step must leave the same state to the bit.
TEST (EnvelopeStep, MatchesThePlainEnvelopeThroughStageChangesRetriggersAndReleases)
{
    struct Case
    {
        const char* what;
        double rate;
        Shape first, second; // the settings switch from the first to the second at step `change`
        // A value of -1 means never: step starts at 0, so it never equals -1, and a negative
        // change keeps the first shape for the whole run.
        int change, retrigger, release;
        float releaseSeconds;
    };
    const Shape straight { 0.005f, 0.25f, 0.8f, 0.0f, 0.0f, 0.0f, false, 0.0f, 1.0f };
    const Shape toZero { 0.005f, 0.4f, 0.0f, 0.0f, 0.0f, 0.0f, false, 0.0f, 1.0f };
    // At rate 200 both the attack and decay last 0.005 × 200 = 1 step.
    const Shape exactLanding { 0.005f, 0.005f, 0.0f, 0.0f, 0.0f, 0.0f, false, 0.0f, 1.0f }; // one decay step of 1
    const Shape higherSustain { 0.005f, 0.1f, 0.95f, 0.0f, 0.0f, 0.0f, false, 0.0f, 1.0f };
    const Shape curved { 0.01f, 0.2f, 0.3f, 0.5f, -0.5f, 0.25f, false, 0.0f, 1.0f };
    const Shape looping { 0.01f, 0.05f, 0.4f, 0.0f, 0.0f, 0.0f, true, 0.2f, 0.8f };
    const Case table[] {
        { "straight note, released in the sustain", 4000.0, straight, straight, -1, -1, 2500, 0.15f },
        { "released in the middle of the decay", 4000.0, straight, straight, -1, -1, 300, 0.2f },
        { "decay to zero, retriggered while decaying", 4000.0, toZero, toZero, -1, 900, 3000, 0.1f },
        { "decay landing exactly on the sustain", 200.0, exactLanding, exactLanding, -1, -1, 40, 0.05f },
        { "sustain raised above the level mid-decay", 4000.0, straight, higherSustain, 400, -1, 3000, 0.1f },
        { "decay time changed mid-decay", 4000.0, straight, toZero, 200, -1, 3200, 0.1f },
        { "curves switched on mid-decay", 4000.0, straight, curved, 150, 2000, 3000, 0.1f },
        { "curves switched off mid-decay", 4000.0, curved, straight, 150, -1, 3000, 0.1f },
        { "loop switched off mid-note", 4000.0, looping, straight, 700, -1, 3000, 0.1f },
        { "loop switched on in the sustain", 4000.0, straight, looping, 2000, -1, 3500, 0.1f },
    };

    for (const auto& c : table)
    {
        SCOPED_TRACE (c.what);
        reference::Envelope plain;
        // Because `settling` settles its position only on steps 3, 7, 11 and so on, its full state
        // is compared only on those steps; its stage and output are compared on every step.
        Envelope optimised, settling; // `settling` leaves its position to the last tick of every four
        // All three envelopes start from the default state, and a retrigger resets only their
        // stage, keeping level and the other fields.
        plain.stage = optimised.stage = settling.stage = Envelope::stageAttack;
        bool sawSustain = false, sawIdle = false;
        for (int step = 0; step < 4000; ++step)
        {
            // For example, with change 400, steps 0 to 399 use the first shape and step 400 onward
            // uses the second.
            const auto& s = step < c.change || c.change < 0 ? c.first : c.second;
            if (step == c.retrigger)
                plain.stage = optimised.stage = settling.stage = Envelope::stageAttack;
            if (step == c.release)
            {
                // The release comes before this step's tick, so that tick is already the first
                // release step.
                plain.release (c.releaseSeconds, c.rate);
                optimised.release (c.releaseSeconds, c.rate);
                settling.release (c.releaseSeconds, c.rate);
            }
            // The Settings are built once per step from the current shape and shared by both
            // optimised envelopes, while the plain envelope takes the raw parameters.
            const auto settings = Envelope::Settings::make (s.attack, s.decay, s.sustain, c.rate, s.attackCurve,
                                                            s.decayCurve, s.releaseCurve, s.loop, s.loopStart,
                                                            s.loopEnd);
            const float expected = plain.tick (s.attack, s.decay, s.sustain, c.rate, s.attackCurve, s.decayCurve,
                                               s.releaseCurve, s.loop, s.loopStart, s.loopEnd);
            const float got = optimised.tick (settings);
            ASSERT_TRUE (sameBits (expected, got)) << "step " << step;
            ASSERT_TRUE (sameState (plain, optimised)) << "step " << step;

            // The returned level must still match on every step even though the position is left
            // stale.
            const float level = settling.tickLeavingPosition (settings);
            ASSERT_TRUE (sameBits (expected, level)) << "step " << step;
            ASSERT_EQ (plain.stage, settling.stage) << "step " << step;
            if (step % 4 == 3)
            {
                settling.settlePosition (settings);
                ASSERT_TRUE (sameState (plain, settling)) << "settled at step " << step;
            }
            // Only the plain envelope's stage is tracked, since the assertions above force the
            // other two to the same stage.
            sawSustain = sawSustain || plain.stage == Envelope::stageSustain;
            sawIdle = sawIdle || plain.stage == Envelope::stageIdle;
        }
        // Each case must have reached the sustain (or the end of the note) and died away.
        EXPECT_TRUE (sawSustain || c.first.loop || c.release < 1000);
        // The latest release, at step 3500 with 0.1 s at 4000 steps/s, takes about 400 steps, so
        // it ends near step 3900, before the loop stops at 4000.
        EXPECT_TRUE (sawIdle);
    }
}
} // namespace
} // namespace tesk
