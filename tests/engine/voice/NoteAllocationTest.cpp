// Note allocation, stealing, sustain, mono and legato play, mode and polyphony changes, and panic, driven
// by MIDI scripts and checked against the voice states a listener would hear.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/support/EngineTestSupport.h"

namespace tesk::testing
{
namespace
{
/** Runs a script of ';'-separated commands:
      on C N [V]     note-on, channel C, note N, velocity V (default 100)
      off C N        note-off
      cc C N V       controller
      bend C V       pitch wheel 0-16383
      param P V      sets parameters[P]
      poly N         configurePerformance (N, current range)
      range N        configurePerformance (current polyphony, N)
      render N       N output samples
      clock          a MIDI clock message (no channel)
      panic */
void run (Engine& engine, const std::string& script)
{
    // Splits the script on ';' and each command on whitespace, so a trailing ';' or a blank
    // command gives no verb and is skipped below rather than reported as unknown.
    std::stringstream commands (script);
    std::string command;
    while (std::getline (commands, command, ';'))
    {
        std::stringstream words (command);
        std::string verb;
        if (! (words >> verb))
            continue;
        // Each command starts from these defaults; c starts at 100 so a note-on without a velocity
        // plays at 100.
        int a = 0, b = 0, c = 100;
        float value = 0.0f;
        if (verb == "on")
        {
            words >> a >> b;
            // A failed read of the missing velocity stores 0 in c under C++11 stream rules, so c
            // must be set back to 100 here, or "on 1 60" would send velocity 0 and act as a
            // note-off.
            if (! (words >> c))
                c = 100;
            // The cast picks the overload that takes velocity as a 0-127 byte rather than the
            // float overload.
            engine.midi (juce::MidiMessage::noteOn (a, b, (juce::uint8) c));
        }
        else if (verb == "off")
        {
            words >> a >> b;
            engine.midi (juce::MidiMessage::noteOff (a, b));
        }
        else if (verb == "cc")
        {
            words >> a >> b >> c;
            engine.midi (juce::MidiMessage::controllerEvent (a, b, c));
        }
        else if (verb == "bend")
        {
            words >> a >> b;
            engine.midi (juce::MidiMessage::pitchWheel (a, b));
        }
        else if (verb == "param")
        {
            words >> a >> value;
            // Writes through the engine's parameter array; P is an index into it, e.g. "param 75
            // 1" sets index 75 to 1.0.
            engine.parameters[(size_t) a] = value;
        }
        else if (verb == "poly")
        {
            words >> a;
            // Passes the current bend range back unchanged, so only polyphony moves; "range" below
            // does the reverse.
            engine.configurePerformance (a, engine.bendRange);
        }
        else if (verb == "range")
        {
            words >> a;
            engine.configurePerformance (engine.polyphony, a);
        }
        else if (verb == "render")
        {
            words >> a;
            render (engine, a);
        }
        else if (verb == "clock")
        {
            // A clock message carries no channel, which the "message without a channel" case
            // relies on.
            engine.midi (juce::MidiMessage::midiClock());
        }
        else if (verb == "panic")
        {
            engine.panic();
        }
        else
        {
            // Records the failure but carries on with the remaining commands, so one typo does not
            // hide later results.
            ADD_FAILURE() << "unknown command " << verb;
        }
    }
}

/** One token per voice: "-" idle, else note[@channel] and a state letter:
    H held (gate on, attack to sustain), S sustained by the pedal (gate off, not releasing), R releasing. */
std::string describe (const Engine& engine)
{
    // Tokens are space-separated in voice order, e.g. "60S 62@2R - - - - - -" for two sounding
    // voices on an eight-voice engine.
    std::string text;
    for (const auto& voice : engine.voices)
    {
        if (! text.empty())
            text += ' ';
        if (! voice.sounding())
        {
            text += '-';
            continue;
        }
        text += std::to_string (voice.note);
        // Channel 1 is left implicit, so a token only grows an "@C" suffix for other channels.
        if (voice.channel != 1)
            text += '@' + std::to_string (voice.channel);
        // Release is tested before the gate, so a releasing voice reads R whatever its gate holds;
        // a sounding voice with its gate off and no release is taken as pedal-held S.
        text += voice.ampEnvelope.stage == 4 ? 'R' : (voice.gate ? 'H' : 'S');
    }
    return text;
}

// One scripted case: name labels the failure trace, script runs on a fresh engine, voices is the
// expected describe() string.
struct AllocationCase
{
    const char* name;
    const char* script;
    const char* voices;
};

// Example from the first case: eight notes fill voices 0-7, "off 1 63" puts voice 3 into release,
// and note 70 then takes voice 0 (note 60, the oldest held) instead of the releasing voice 3.
const AllocationCase allocationCases[] {
    { "ninth note steals the oldest, not the releasing voice",
      "on 1 60; on 1 61; on 1 62; on 1 63; on 1 64; on 1 65; on 1 66; on 1 67; off 1 63; on 1 70",
      "70H 61H 62H 63R 64H 65H 66H 67H" },
    { "steals again in age order", "on 1 60; on 1 61; on 1 62; on 1 63; on 1 64; on 1 65; on 1 66; on 1 67; on 1 70; on 1 71",
      "70H 71H 62H 63H 64H 65H 66H 67H" },
    { "released voices are reused first when idle",
      "on 1 60; on 1 61; off 1 60; render 12000; on 1 62", "62H 61H - - - - - -" },
    { "polyphony 1 restarts voice 0", "poly 1; on 1 60; on 1 64", "64H - - - - - - -" },
    { "polyphony 2", "poly 2; on 1 60; on 1 62; on 1 64", "64H 62H - - - - - -" },
    { "polyphony 4", "poly 4; on 1 60; on 1 61; on 1 62; on 1 63; on 1 64", "64H 61H 62H 63H - - - -" },
    { "odd polyphony means 8", "poly 3; on 1 60; on 1 61; on 1 62; on 1 63", "60H 61H 62H 63H - - - -" },
    { "same key twice sounds twice", "on 1 60; on 1 60", "60H 60H - - - - - -" },
    { "pedal holds its own channel only", "cc 1 64 127; on 1 60; on 2 62; off 1 60; off 2 62",
      "60S 62@2R - - - - - -" },
    { "lifting the pedal releases", "cc 1 64 127; on 1 60; on 2 62; off 1 60; cc 1 64 0", "60R 62@2H - - - - - -" },
    { "pedal of another channel releases nothing", "cc 2 64 127; on 1 60; cc 2 64 0", "60H - - - - - - -" },
    { "velocity 0 is a note-off", "on 1 60; on 1 60 0", "60R - - - - - - -" },
    { "message without a channel changes nothing", "on 1 60; clock", "60H - - - - - - -" },
    { "all sound off cuts its channel at once", "on 1 60; on 2 62; cc 1 120 0", "- 62@2H - - - - - -" },
    { "all notes off releases despite the pedal", "cc 1 64 127; on 1 60; on 2 62; cc 1 123 0",
      "60R 62@2H - - - - - -" },
    { "voice-mode change cuts every voice", "on 1 60; on 1 62; param 75 1; render 1", "- - - - - - - -" },
    { "voice-mode change acts at the next MIDI event", "on 1 60; on 1 62; param 75 2; on 1 64", "64H - - - - - - -" },
    { "lowering polyphony cuts voices above it", "on 1 60; on 1 61; on 1 62; on 1 63; poly 2", "60H 61H - - - - - -" },
    { "mono plays voice 0 only", "param 75 1; on 1 60; on 1 64", "64H - - - - - - -" },
    { "mono falls back to the held key", "param 75 1; on 1 60; on 1 64; off 1 64", "60H - - - - - - -" },
    { "mono falls back across channels", "param 75 1; on 3 60; on 1 64; off 1 64", "60@3H - - - - - - -" },
    { "mono releases after the last key", "param 75 1; on 1 60; on 1 64; off 1 64; off 1 60", "60R - - - - - - -" },
    { "mono pedal keeps the only key sounding", "param 75 1; cc 1 64 127; on 1 60; off 1 60", "60H - - - - - - -" },
    { "mono pedal up releases", "param 75 1; cc 1 64 127; on 1 60; off 1 60; cc 1 64 0", "60R - - - - - - -" },
    { "mono all notes off releases", "param 75 1; on 1 60; on 1 64; cc 1 123 0", "64R - - - - - - -" },
    { "mono lowering polyphony changes nothing", "param 75 1; on 1 60; poly 2", "60H - - - - - - -" },
    { "panic silences everything", "cc 1 64 127; on 1 60; on 2 62; panic", "- - - - - - - -" },
};

// A new engine per case keeps voice ages, pedal state and mode from leaking between scripts.
TEST (NoteAllocation, ScriptsLeaveTheExpectedVoices)
{
    for (const auto& c : allocationCases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine();
        run (*engine, c.script);
        EXPECT_EQ (describe (*engine), c.voices);
    }
}

TEST (NoteAllocation, StealingASoundingVoiceFadesFromItsLastOutput)
{
    auto engine = makeEngine();
    run (*engine, "poly 1; on 1 60; render 2000");
    // The fade must begin from the stolen voice's last output, so that value is captured before
    // the steal.
    const float before = engine->pairState.lastOutput[0];
    ASSERT_NE (before, 0.0f);
    run (*engine, "on 1 64");
    EXPECT_EQ (engine->pairState.declickRemaining[0], 576); // 3 ms of 192 kHz steps
    EXPECT_EQ (engine->pairState.declickStart[0], before);

    // Controller 120 cuts the only voice at once, so the next note finds it idle and needs no
    // fade.
    run (*engine, "cc 1 120 0; on 1 65"); // an idle voice starts without a fade
    EXPECT_EQ (engine->pairState.declickRemaining[0], 0);
}

TEST (NoteAllocation, ModeAndPolyphonyCutsUseTheEngineFade)
{
    struct Case
    {
        const char* name;
        const char* script;
        int expectedDeclick;
    };
    const Case cases[] {
        { "mode change", "on 1 60; render 100; param 75 1; render 1", 572 }, // one sample (four steps) of it ran
        { "polyphony drop", "on 1 60; render 100; poly 2", 576 },
        { "polyphony drop in mono", "param 75 1; on 1 60; render 200; poly 2", 0 },
        { "polyphony rise", "poly 2; render 200; on 1 60; render 100; poly 8", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine();
        run (*engine, c.script);
        // Checks the engine-wide fade counter, not the per-voice one in pairState; the mono drop
        // and the rise expect 0 because neither cuts a sounding voice.
        EXPECT_EQ (engine->declickRemaining, c.expectedDeclick);
    }
}

TEST (NoteAllocation, MonoAndLegatoGlideAndRetrigger)
{
    struct Case
    {
        const char* name;
        float mode;
        float envRetrigger;
        float lfoRetrigger;
        const char* script;
        int glideRemaining;
        double glideTarget; // the note the glide heads for
        int ampStage;
        bool lfoRestarted;
    };
    // 0.3 s (14400 samples) after the first note the amplitude envelope sits in sustain (stage 3).
    const Case cases[] {
        { "mono glides up and re-attacks", 1, 0, 0, "on 1 60; render 14400; on 1 64", 19200, 64, 1, true },
        { "mono glides back and re-attacks", 1, 0, 0, "on 1 60; render 14400; on 1 64; render 2; off 1 64", 19200, 60, 1, true },
        { "legato glides back without re-attack", 2, 0, 0, "on 1 60; render 14400; on 1 64; render 2; off 1 64", 19200, 60, 3, false },
        { "legato with envelope retrigger re-attacks", 2, 1, 0, "on 1 60; render 14400; on 1 64", 19200, 64, 1, false },
        { "legato with LFO retrigger restarts LFOs", 2, 0, 1, "on 1 60; render 14400; on 1 64", 19200, 64, 3, true },
        { "legato after a released key re-attacks", 2, 0, 0, "on 1 60; render 14400; off 1 60; render 2; on 1 64", 19200, 64, 1, true },
        { "first note never glides", 2, 0, 0, "on 1 60", 0, 60, 1, true },
        { "first note after silence never glides", 2, 0, 0, "on 1 60; off 1 60; render 24000; on 1 64", 0, 64, 1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine();
        // Indexes 75 to 78 hold mode, glide time, envelope retrigger and LFO retrigger; a glide of
        // 0.1 s gives 0.1 × 192000 = 19200 steps, the glideRemaining expected right after the
        // second key.
        engine->parameters[75] = c.mode;
        engine->parameters[76] = 0.1f;
        engine->parameters[77] = c.envRetrigger;
        engine->parameters[78] = c.lfoRetrigger;
        run (*engine, c.script);

        const auto& voice = engine->voices[0];
        EXPECT_EQ (voice.glideRemaining, c.glideRemaining);
        // Projects the linear glide to its end, pitch + step × remaining, so the target can be
        // checked without rendering the glide out.
        if (c.glideRemaining > 0)
            EXPECT_NEAR (voice.pitch + voice.glideStep * c.glideRemaining, c.glideTarget, 1e-9);
        else
            EXPECT_EQ (voice.pitch, c.glideTarget);
        EXPECT_EQ (voice.ampEnvelope.stage, c.ampStage);
        // A zero LFO clock on voice 0 is taken as the LFO having restarted.
        EXPECT_EQ (voice.voiceLfoClocks[0] == 0.0, c.lfoRestarted);
        // Mono and legato play voice 0 only, so every other voice must stay silent.
        for (int v = 1; v < Engine::numVoices; ++v)
            EXPECT_FALSE (engine->voices[v].sounding());
    }
}

TEST (NoteAllocation, GlideArrivesExactlyOnTheNote)
{
    auto engine = makeEngine();
    // The glide starts at "on 1 64": 4799 samples × 4 steps = 19196 of its 19200 steps, leaving 4,
    // and one more sample supplies exactly those 4.
    run (*engine, "param 75 1; param 76 0.1; on 1 60; render 100; on 1 64; render 4799");
    EXPECT_EQ (engine->voices[0].glideRemaining, 4);
    EXPECT_LT (engine->voices[0].pitch, 64.0);
    run (*engine, "render 1");
    EXPECT_EQ (engine->voices[0].glideRemaining, 0);
    // Exact equality: the last step must land on the note, not merely near it.
    EXPECT_EQ (engine->voices[0].pitch, 64.0);
}

TEST (NoteAllocation, BendRangeIsClampedAndRescalesTheBend)
{
    struct Case
    {
        int range;
        int expected;
    };
    const Case cases[] { { 0, 1 }, { -5, 1 }, { 1, 1 }, { 12, 12 }, { 24, 24 }, { 30, 24 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.range);
        auto engine = makeEngine();
        // The top of the wheel, 16383, is 8191/8192 of the range above centre and 0 is the full
        // range below, so with the default range of 2 channel 1 bends 2 × 8191/8192 semitones.
        run (*engine, "bend 1 16383; bend 2 0");
        EXPECT_FLOAT_EQ (engine->bendSemitones[0], 2.0f * 8191.0f / 8192.0f);
        // Changing the range must rescale bends already held, and values outside 1-24 are clamped,
        // e.g. 30 becomes 24 and 0 becomes 1.
        run (*engine, "range " + std::to_string (c.range));
        EXPECT_EQ (engine->bendRange, c.expected);
        EXPECT_FLOAT_EQ (engine->bendSemitones[0], (float) c.expected * 8191.0f / 8192.0f);
        EXPECT_FLOAT_EQ (engine->bendSemitones[1], -(float) c.expected);
    }
}

TEST (NoteAllocation, PanicKeepsParametersTransportAndCounters)
{
    auto engine = makeEngine();
    engine->parameters[43] = -6.0f;
    engine->tempo = 97.0;
    engine->hasPosition = true;
    engine->playing = true;
    engine->ppqPosition = 3.5;
    run (*engine, "on 1 60; on 1 62; cc 1 1 90; bend 1 0; render 300");
    // Snapshots taken after 300 samples, so panic is checked against running clocks, counters and
    // random state rather than fresh ones.
    const auto parameters = engine->parameters;
    const auto values = engine->values;
    const double ppq = engine->ppqPosition;
    const double clock = engine->clockStates[0];
    const auto voiceCounter = engine->voiceCounter;
    const auto random = engine->randomState;

    engine->panic();

    EXPECT_EQ (describe (*engine), "- - - - - - - -");
    EXPECT_EQ (engine->parameters, parameters);
    EXPECT_EQ (engine->values, values);
    EXPECT_EQ (engine->tempo, 97.0);
    EXPECT_EQ (engine->ppqPosition, ppq);
    EXPECT_TRUE (engine->hasPosition && engine->playing);
    EXPECT_EQ (engine->clockStates[0], clock);
    EXPECT_EQ (engine->voiceCounter, voiceCounter);
    EXPECT_EQ (engine->randomState, random);
    // Panic does reset the controllers set by the script: the mod wheel from "cc 1 1 90" and the
    // bend from "bend 1 0" both go back to zero.
    EXPECT_EQ (engine->modWheel[0], 0.0f);
    EXPECT_EQ (engine->bendSemitones[0], 0.0f);

    // Silence is immediate: the output stage was cleared as well.
    const auto after = render (*engine, 64);
    // A zero peak over 64 samples shows no fade or tail of the cut voices reaches the output.
    EXPECT_EQ (peakAbs (after, 0, after.size()), 0.0f);
}

TEST (NoteAllocation, MalformedNoteNumbersAreIgnored)
{
    auto engine = makeEngine();
    const juce::uint8 bytes[] { 0x90, 0xC8, 0x64 }; // note 200: not a MIDI note
    engine->midi (juce::MidiMessage (bytes, 3));
    // The same message is sent again in mono mode (index 75 set to 1), so both the polyphonic and
    // the mono note paths must ignore it.
    engine->parameters[75] = 1.0f;
    engine->midi (juce::MidiMessage (bytes, 3));
    EXPECT_EQ (describe (*engine), "- - - - - - - -");
}
} // namespace
} // namespace tesk::testing
