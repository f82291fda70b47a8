/*
 * Drives the processor's MIDI learn and controller mapping by feeding controller, note, pitch
 * wheel and system exclusive events through processBlock. It then reads back the pending learn
 * target, the last learned parameter, the midiMap keys and the stored parameter values. Each test
 * gets a fresh TeskProcessor prepared at 48 kHz with 256-sample blocks. play wraps processBlock
 * with a stereo buffer and the fixture's shared MidiBuffer, which the processor leaves empty after
 * each block. A map key is channel * 128 + controller, and -1 means unbound or no learn pending.
 */
#include <gtest/gtest.h>

#include "processor/Processor.h"

namespace
{
struct Learn : testing::Test
{
    void SetUp() override
    {
        p = std::make_unique<TeskProcessor>();
        // Prepared once before any block, as a host would do, so every later play runs against a
        // configured engine.
        p->prepareToPlay (48000.0, 256);
        // Reserves room up front, so the events each test adds fit without the buffer growing.
        midi.ensureSize (1024);
    }

    void play (int numSamples)
    {
        // numSamples may be 0; the zero-sample case is exercised further down to check that events
        // carry over.
        juce::AudioBuffer<float> buffer (2, numSamples);
        p->processBlock (buffer, midi);
    }

    // Reads the atomic stored value in the parameter's own units, which is why results are
    // compared with the spec's min and max rather than 0 and 1.
    float value (int param) const { return p->parameterValues[(size_t) param]->load(); }

    std::unique_ptr<TeskProcessor> p;
    juce::MidiBuffer midi;
};

int param (const char* id) { return tesk::paramIndex (id); }
} // namespace

TEST_F (Learn, ControllerBindsThePendingTargetAndMovesItAtOnce)
{
    const int target = param ("aScan");
    p->midiLearnTarget = target;
    // Channel 3, controller 21, value 127 at sample 10 should bind key 3 * 128 + 21 = 405. It
    // should also set the parameter at once, and 127 maps to the top of the range.
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 21, 127), 10);
    play (64);

    EXPECT_EQ (p->midiMap[(size_t) target].load(), 3 * 128 + 21);
    EXPECT_EQ (p->lastLearnedParameter.load(), target);
    // Learning is one-shot: the pending target returns to -1 once a controller binds it.
    EXPECT_EQ (p->midiLearnTarget.load(), -1);
    EXPECT_FLOAT_EQ (value (target), tesk::specs[(size_t) target].max);
    EXPECT_FLOAT_EQ (p->parameterSnapshot[(size_t) target], tesk::specs[(size_t) target].max);
    // Whatever came in is consumed, and nothing is written back for the host.
    EXPECT_TRUE (midi.isEmpty()) << "the plug-in produces no MIDI";

    // From now on the controller moves it; another channel or controller does not.
    midi.addEvent (juce::MidiMessage::controllerEvent (4, 21, 0), 0);
    // Same controller on another channel and another controller on the bound channel both miss key
    // 405, so the value stays at max.
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 22, 0), 1);
    play (64);
    EXPECT_FLOAT_EQ (value (target), tesk::specs[(size_t) target].max);
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 21, 0), 5);
    play (64);
    EXPECT_FLOAT_EQ (value (target), tesk::specs[(size_t) target].min);
}

TEST_F (Learn, OnlyControllersBelow120LearnOrMap)
{
    // The note gives voice 0 an active amp envelope (stage 1), so the all-notes-off sent later has
    // something to release.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    play (32);
    ASSERT_EQ (p->engine.voices[0].ampEnvelope.stage, 1);

    p->midiLearnTarget = 5;
    // 121, 123 and 127 are channel mode messages; 123 is all notes off, which should move the
    // envelope to stage 4 without touching learn.
    for (int controller : { 121, 123, 127 })
        midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 64), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 0);
    play (32);
    EXPECT_EQ (p->engine.voices[0].ampEnvelope.stage, 4) << "all notes off still reaches the engines";
    EXPECT_EQ (p->midiLearnTarget.load(), 5) << "nothing above 119 ends a learn";
    EXPECT_EQ (p->lastLearnedParameter.load(), -1);
    // No row of the map was bound by any of those messages.
    for (int i = 0; i < tesk::numParams; ++i)
        EXPECT_EQ (p->midiMap[(size_t) i].load(), -1);

    // A target outside the table is cleared by the next controller without binding anything.
    for (int bad : { -5, tesk::numParams, 9999 })
    {
        // -5, numParams and 9999 all lie outside the table; the next ordinary controller must only
        // reset the target.
        p->midiLearnTarget = bad;
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 64), 0);
        play (32);
        EXPECT_EQ (p->midiLearnTarget.load(), -1);
        EXPECT_EQ (p->lastLearnedParameter.load(), -1);
    }
}

TEST_F (Learn, AssignAcceptsOnlyRealParametersControllersAndChannels)
{
    struct Case
    {
        int parameter, controller, channel;
        int key;
    };
    // Valid rows expect key channel * 128 + controller, e.g. {342, 119, 16} gives 2167. Controller
    // 120 or -1 and channels 0 or 17 are refused and leave the fresh map entry at -1.
    const Case cases[] {
        { 0, 0, 1, 128 },    { 342, 119, 16, 16 * 128 + 119 }, { 7, 74, 2, 2 * 128 + 74 },
        { -1, 10, 1, -1 },   { 343, 10, 1, -1 },  { 8, 120, 1, -1 }, { 9, -1, 1, -1 }, { 10, 10, 0, -1 }, { 11, 10, 17, -1 },
    };
    for (const auto& c : cases)
    {
        p->assignMidi (c.parameter, c.controller, c.channel);
        // Parameters -1 and 343 have no map entry to read; for them only the call itself is
        // exercised.
        if (c.parameter >= 0 && c.parameter < tesk::numParams)
        {
            EXPECT_EQ (p->midiMap[(size_t) c.parameter].load(), c.key) << c.parameter << " " << c.controller << " " << c.channel;
        }
    }
}

TEST_F (Learn, OneControllerMovesEveryBoundParameterAcrossItsRange)
{
    // A continuous, a skewed and a stepped parameter on the same controller.
    const int continuous = param ("aScan");
    const int stepped = param ("voiceMode");
    // Picks the first row that has a skew centre, so the test does not depend on which rows are
    // skewed.
    const int skewed = [] {
        for (int i = 0; i < tesk::numParams; ++i)
            if (tesk::skewCentreOf (i))
                return i;
        return -1;
    }();
    ASSERT_GE (skewed, 0);
    // All three share channel 1, controller 1, so one message must move every bound parameter.
    for (int target : { continuous, stepped, skewed })
        p->assignMidi (target, 1, 1);

    for (int ccValue : { 0, 1, 40, 64, 100, 127 })
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, ccValue), 0);
        play (16);
        for (int target : { continuous, stepped, skewed })
        {
            const auto& spec = tesk::specs[(size_t) target];
            const auto* object = p->parameterObjects[(size_t) target];
            // The expected value is ccValue / 127 pushed through the parameter's own normalised
            // mapping, so skew and step rounding match what the host sees. For example, 64 becomes
            // 0.50394 before conversion.
            const float expected = object->convertFrom0to1 ((float) ccValue / 127.0f);
            EXPECT_FLOAT_EQ (value (target), expected) << spec.id << " at " << ccValue;
            EXPECT_GE (value (target), spec.min);
            EXPECT_LE (value (target), spec.max);
        }
        EXPECT_EQ (value (stepped), std::round (value (stepped))) << "whole steps only";
    }
    // The extremes 0 and 127 must land exactly on min and max, with no rounding drift.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 0), 0);
    play (16);
    for (int target : { continuous, stepped, skewed })
        EXPECT_FLOAT_EQ (value (target), tesk::specs[(size_t) target].min);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    play (16);
    for (int target : { continuous, stepped, skewed })
        EXPECT_FLOAT_EQ (value (target), tesk::specs[(size_t) target].max);
}

TEST_F (Learn, NoEventIsLostAtTheBlockEdgesAndLongMessagesAreSkipped)
{
    const int target = param ("aScan");
    p->assignMidi (target, 30, 1);
    const auto& spec = tesk::specs[(size_t) target];

    // Past the end of the block: played at its last sample.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 30, 127), 500);
    play (64);
    EXPECT_FLOAT_EQ (value (target), spec.max);

    // A block of no samples carries its events to the next block.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 30, 0), 0);
    // A zero-length block consumes the buffer but defers its events: the value is unchanged until
    // the next non-empty block.
    play (0);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_FLOAT_EQ (value (target), spec.max);
    // The processor records the size of the block it last processed, here 0.
    EXPECT_EQ (p->lastBlockSize.load(), 0);
    play (8);
    EXPECT_FLOAT_EQ (value (target), spec.min);

    // ... and a panic drops them with the rest of that block's MIDI.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 30, 127), 0);
    play (0);
    // The deferred event from the zero-length block is discarded by the panic, and the flag is
    // cleared after being honoured.
    p->panicRequested = true;
    play (8);
    EXPECT_FLOAT_EQ (value (target), spec.min);
    EXPECT_FALSE (p->panicRequested.load());

    // System exclusive in the middle of the block neither breaks nor moves anything.
    const juce::uint8 sysex[] { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xf7 };
    // A multi-byte system exclusive message at sample 3 must not stop the controller at sample 4
    // from being parsed and applied.
    midi.addEvent (sysex, (int) sizeof (sysex), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 30, 127), 4);
    play (8);
    EXPECT_FLOAT_EQ (value (target), spec.max);
}
