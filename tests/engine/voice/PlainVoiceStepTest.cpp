#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/support/SameBits.h"
#include "engine/support/SideBySide.h"

namespace tesk
{
namespace
{
using testing::sameBits;
using testing::SideBySide;

template <typename A, typename B>
::testing::AssertionResult samePositions (const A& plain, const B& optimised)
{
    for (int v = 0; v < Engine::numVoices; ++v)
    {
        const auto& p = plain.voices[v];
        const auto& o = optimised.voices[v];
        const float pairs[][2] { { p.ampEnvelope.position, o.ampEnvelope.position },
                                 { p.modEnvelope.position, o.modEnvelope.position },
                                 { p.modEnvelope2.position, o.modEnvelope2.position } };
        for (int e = 0; e < 3; ++e)
            if (! sameBits (pairs[e][0], pairs[e][1]))
                return ::testing::AssertionFailure() << "voice " << v << " envelope " << e << " position "
                                                     << pairs[e][0] << " vs " << pairs[e][1];
        if (p.ampEnvelope.stage != o.ampEnvelope.stage)
            return ::testing::AssertionFailure() << "voice " << v << " amplitude stage";
    }
    for (int i = 4; i < 7; ++i)
        if (! sameBits (plain.sourcePositions[i], optimised.sourcePositions[i]))
            return ::testing::AssertionFailure() << "display position " << i;
    return ::testing::AssertionSuccess();
}
} // namespace

// Without routes a voice's straight decays leave their display position to the voice's last step of each
// sample, which is the last of the four oversampled steps or the step its amplitude envelope dies in.
// A voice dies at each of the four steps (the release lengths below end it at different steps) while both
// its modulation envelopes are still decaying, next to a voice that keeps sounding; after every sample each
// envelope's position and the display must be the plain engine's to the bit.
TEST (PlainVoiceStep, DecayPositionsSettleOnTheLastStepOfTheSampleAndWhenAVoiceDies)
{
    const float releases[] { 0.005f, 0.00501f, 0.00502f, 0.00503f, 0.0051f, 0.0052f, 0.0061f, 0.0137f };
    for (const float release : releases)
    {
        SCOPED_TRACE (::testing::Message() << "release " << release);
        SideBySide engines;
        engines.both ([release] (auto& e)
        {
            auto& p = e.parameters;
            p[25] = release; // amplitude release
            p[27] = 3.0f;    // modulation envelope 1 decay
            p[86] = 2.5f;    // envelope 2 decay
            e.prepare (48000.0);
            e.noteOn (60, 0.8f, 1);
            e.noteOn (67, 0.8f, 1);
        });
        auto& plain = engines.plain;
        auto& optimised = engines.optimised;

        int died = 0;
        for (int n = 0; n < 3000; ++n)
        {
            if (n == 700)
            {
                // Only the amplitude envelope lets go (a note-off releases all three): the voice then dies
                // while its modulation envelopes still decay.
                engines.both ([release] (auto& e) { e.voices[1].ampEnvelope.release (release, 192000.0); });
            }
            engines.sample();
            ASSERT_TRUE (samePositions (*plain, *optimised)) << "sample " << n;
            died = optimised->voices[1].sounding() ? 0 : died + 1;
        }
        EXPECT_GT (died, 0);
        EXPECT_EQ (optimised->voices[0].modEnvelope.stage, Envelope::stageDecay);
    }
}

// A voice whose three envelopes hold their sustain carries that into the next sample without ticking them,
// so a sustain level that moves between samples, a loop switched on, a release and a restart must each
// reach the held envelopes as in the plain engine: every envelope's level, output and stage to the bit
// after every sample.
TEST (PlainVoiceStep, HeldSustainsFollowEveryChangeBetweenSamples)
{
    struct Change
    {
        int sample;
        int param; // -1: the first voice's amplitude released, -2: a note-on
        float value;
    };
    const Change changes[] {
        { 700, -1, 0.0f },   // while nothing else moves
        { 800, -2, 0.0f },
        { 1000, 24, 0.5f },  // amplitude sustain
        { 1500, 28, 0.25f }, // modulation envelope 1 sustain
        { 2000, 87, 0.75f }, // envelope 2 sustain
        { 2500, 282, 1.0f }, // envelope 1 loops
        { 3000, 282, 0.0f },
    };
    SideBySide engines;
    engines.both ([] (auto& e)
    {
        auto& p = e.parameters;
        p[23] = p[27] = p[86] = 0.005f; // short decays, so the sustains are reached within a few samples
        p[24] = p[28] = p[87] = 0.6f;
        e.prepare (48000.0);
        e.noteOn (60, 0.8f, 1);
        e.noteOn (67, 0.8f, 1);
    });
    auto& plain = engines.plain;
    auto& optimised = engines.optimised;

    int heldSamples = 0;
    for (int n = 0; n < 3600; ++n)
    {
        for (const auto& change : changes)
            if (change.sample == n)
            {
                engines.both ([&change] (auto& e)
                {
                    if (change.param == -1)
                        e.voices[0].ampEnvelope.release (0.05f, 192000.0);
                    else if (change.param == -2)
                        e.noteOn (64, 0.8f, 1);
                    else
                        e.parameters[(size_t) change.param] = change.value;
                });
            }
        engines.sample();
        for (int v = 0; v < Engine::numVoices; ++v)
        {
            const auto& p = plain->voices[v];
            const auto& o = optimised->voices[v];
            const reference::Envelope* pe[] { &p.ampEnvelope, &p.modEnvelope, &p.modEnvelope2 };
            const Envelope* oe[] { &o.ampEnvelope, &o.modEnvelope, &o.modEnvelope2 };
            for (int e = 0; e < 3; ++e)
                ASSERT_TRUE (sameBits (pe[e]->level, oe[e]->level) && sameBits (pe[e]->output, oe[e]->output)
                             && pe[e]->stage == oe[e]->stage)
                    << "sample " << n << " voice " << v << " envelope " << e;
        }
        heldSamples += optimised->voices[1].modEnvelope2.stage == Envelope::stageSustain ? 1 : 0;
    }
    EXPECT_GT (heldSamples, 2000);
}

// A voice's clocks (its LFO and sequencer clocks and its random values) step at every
// step it sounds, and no further: while no voice is releasing, a sample's steps may run at once. A voice
// is released to die at each of the four steps of a sample (the release lengths end it at different
// steps) beside voices that keep sounding, with LFO 3 fast: the first of three voices, and the last slot
// of a full chord; after every sample every voice's clocks, sounding or not, and the display's LFO
// positions (the last voice's phases) must be the plain engine's to the bit.
TEST (PlainVoiceStep, ClocksStepOnlyWhileTheirVoiceSounds)
{
    const float releases[] { 0.005f, 0.00501f, 0.00502f, 0.00503f, 0.0051f, 0.0137f };
    struct Chord
    {
        int notes;
        int released; // the slot released
    };
    const Chord chords[] { { 3, 0 }, { Engine::numVoices, Engine::numVoices - 1 } };
    for (const auto chord : chords)
    for (const float release : releases)
    {
        SCOPED_TRACE (::testing::Message() << chord.notes << " notes, release " << release);
        SideBySide engines;
        engines.both ([chord] (auto& e)
        {
            auto& p = e.parameters;
            p[45] = 20.0f; // LFO 3 rate, drawing a random value every 2400 samples
            p[23] = p[27] = p[86] = 0.005f;
            p[24] = p[28] = p[87] = 0.6f;
            e.prepare (48000.0);
            const int notes[] { 60, 64, 67, 70, 74, 77, 81, 84 };
            for (int i = 0; i < chord.notes; ++i)
                e.noteOn (notes[i], 0.8f, 1);
        });
        auto& plain = engines.plain;
        auto& optimised = engines.optimised;
        for (int n = 0; n < 3000; ++n)
        {
            if (n == 500 || n == 2700)
                engines.both ([release, chord] (auto& e) { e.voices[chord.released].ampEnvelope.release (release, 192000.0); });
            if (n == 600)
                engines.both ([] (auto& e) { e.noteOn (72, 0.8f, 1); });
            engines.sample();
            for (int v = 0; v < Engine::numVoices; ++v)
            {
                const auto& p = plain->voices[v];
                const auto& o = optimised->voices[v];
                bool same = sameBits (p.sequencerClock, o.sequencerClock)
                            && p.randomState == o.randomState && sameBits (p.randomHold, o.randomHold)
                            && sameBits (p.randomSmooth, o.randomSmooth);
                for (int k = 0; k < 3; ++k)
                    same = same && sameBits (p.voiceLfoClocks[k], o.voiceLfoClocks[k]);
                ASSERT_TRUE (same) << "sample " << n << " voice " << v;
            }
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE (sameBits (plain->sourcePositions[k], optimised->sourcePositions[k])) << "sample " << n << " LFO " << k;
        }
        EXPECT_FALSE (optimised->voices[chord.released].sounding());
    }
}

// Oscillator C writes into a voice's work at every step, and a voice that dies within a sample moves the
// voices after it up the step's list, so the later steps of a sample must begin each voice's work as the
// plain engine does: while the envelopes decay fast, with oscillator C sounding, and while the first voice
// dies at each of the four steps beside voices holding their sustain. Every output sample must follow the
// plain engine's.
TEST (PlainVoiceStep, LaterStepsOfASampleBeginEachVoiceAsThePlainEngine)
{
    struct Case
    {
        const char* name;
        float oscillatorCLevel;
        float release; // 0: no voice is released
    };
    const Case cases[] {
        { "decaying", 0.0f, 0.0f },
        { "decaying under oscillator C", 0.7f, 0.0f },
        { "first voice dies at step 1", 0.0f, 0.005f },
        { "first voice dies at step 2", 0.0f, 0.00501f },
        { "first voice dies at step 3", 0.0f, 0.00502f },
        { "first voice dies at step 4", 0.0f, 0.00503f },
        { "a voice dies under oscillator C", 0.7f, 0.0051f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SideBySide engines;
        engines.both ([&c] (auto& e)
        {
            auto& p = e.parameters;
            p[23] = p[27] = p[86] = 0.01f; // decays of a few hundred samples
            p[24] = p[28] = p[87] = 0.3f;
            p[105] = c.oscillatorCLevel;
            e.extraBanks[0] = &testing::basicBank();
            e.prepare (48000.0);
            e.noteOn (48, 0.9f, 1);
            e.noteOn (55, 0.7f, 1);
            e.noteOn (64, 0.5f, 1);
        });
        int died = 0;
        for (int n = 0; n < 2400; ++n)
        {
            if (n == 1200 && c.release > 0.0f)
                engines.both ([&c] (auto& e) { e.voices[0].ampEnvelope.release (c.release, 192000.0); });
            const float plain = engines.plain->sample (testing::basicBank(), testing::basicBank(), nullptr);
            const float optimised = engines.optimised->sample (testing::basicBank(), testing::basicBank(), nullptr);
            ASSERT_NEAR (plain, optimised, 1e-6f) << "sample " << n;
            died += engines.optimised->voices[0].sounding() ? 0 : 1;
        }
        EXPECT_EQ (died > 0, c.release > 0.0f);
    }
}
} // namespace tesk
