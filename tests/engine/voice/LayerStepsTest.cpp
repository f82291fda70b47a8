// Seven layers share the main engine's records step by step, and a step over the voices of the step before
// keeps what that step set. These sessions move the voices under the layers: notes released with a short
// release end inside a sample while lower and higher voices sound on, a ninth note steals a voice, the
// layers leave and join again mid-note, and a route arrives mid-note; with and without an extra
// oscillator, which writes into each voice's work at every step. All is compared with the plain engine.

#include "engine/support/EquivalenceSupport.h"

#include <span>
#include <string>

namespace tesk::testing
{
namespace
{
struct StepsCase
{
    const char* name;
    bool extraOscillator;
    int blockSize;
};

/** A session over the basic banks (oscillator C's too) and moving shapes, at 48 kHz. */
RandomSession basicSession()
{
    RandomSession s;
    s.sampleRate = 48000.0;
    s.bankA = &basicBank();
    s.bankB = &basicBank();
    s.extras = { &basicBank(), nullptr, nullptr, nullptr };
    SessionShared shared;
    shared.shapes = { sineMotionShape(), sineMotionShape(), sineMotionShape() };
    s.shared.push_back (shared);
    return s;
}

/** The default sound with seven detuned layers and a release short enough to end between two restrikes,
    anywhere in a sample. */
equivalence::ParameterValues sevenLayers()
{
    auto p = defaultParameterValues();
    p[94] = 2.0f;  // seven layers
    p[95] = 20.0f; // detune
    p[25] = 0.006f;
    return p;
}

RandomSession scriptedSession (const StepsCase& c)
{
    RandomSession s = basicSession();
    auto p = sevenLayers();
    if (c.extraOscillator)
    {
        p[105] = 1.0f; // C on
        p[145] = 1.0f; // C into A
        p[147] = 0.5f; // as phase modulation
    }
    // Seven layers, then one (the layers leave mid-note), then seven again (they join as copies), then a
    // route from LFO 1 into A's scan arrives mid-note.
    const int64_t total = 14000;
    for (int64_t at = 0; at < total; at += c.blockSize)
    {
        SessionBlock block;
        block.size = c.blockSize;
        block.parameters = p;
        if (at >= 6000 && at < 7000)
            block.parameters[94] = 0.0f;
        if (at >= 9000)
            equivalence::setRoute (block.parameters, 0, sourceLfo1, 0, 0.4f);
        s.blocks.push_back (block);
    }

    auto on = [&] (int64_t at, int note) { s.events.push_back ({ at, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) }); };
    auto off = [&] (int64_t at, int note) { s.events.push_back ({ at, juce::MidiMessage::noteOff (1, note) }); };
    for (int note : { 48, 52, 55, 59, 62 })
        on (0, note);
    off (1501, 52); // voices 1 and 2 end while 0, 3 and 4 sound
    off (2202, 55);
    for (int note : { 64, 65, 67, 69, 71, 72 })
        on (3003, note); // nine notes for eight voices: a steal
    off (4504, 64);
    off (5105, 48);
    off (7807, 67);
    for (int note : { 50, 53 })
        on (8408, note);
    // Under the route, voices below and above the ending ones sound on.
    off (10009, 65);
    off (10402, 59);
    off (10805, 71);
    off (11207, 62);
    off (11510, 50);
    off (12011, 69);
    std::sort (s.events.begin(), s.events.end(), [] (const auto& x, const auto& y) { return x.sample < y.sample; });
    return s;
}
} // namespace

TEST (EngineEquivalence, LayersFollowVoicesEndingStolenAndRoutedMidNote)
{
    const StepsCase cases[] { { "default sound", false, 256 }, { "extra oscillator into A", true, 256 },
                              { "extra oscillator, odd blocks", true, 301 } };
    // The sanitizer's slow run keeps one session with and one without the extra oscillator.
    for (const auto& c : std::span (cases, underSanitizer ? 2 : 3))
    {
        SCOPED_TRACE (c.name);
        EXPECT_GT (compareSession (scriptedSession (c)), 1e-3f);
    }
}
} // namespace tesk::testing

namespace tesk::testing
{
namespace
{
// Layers over held, settled notes carry their voices' pitch from one sample into the next, with no route or
// taking the main engine's route results. Each case moves the pitch of a held voice between two samples in
// one way; the layers must follow at once.
struct WakeCase
{
    const char* name;
    int voiceMode;      // 0 poly, 2 legato
    float glideSeconds;
    int64_t tuneAt;     // A's tune moves here (-1: never)
    int64_t rangeAt;    // the bend range widens here, under a held bend (-1: never)
    double newRate;     // the engines are prepared at this rate at sample 3072 (0: never)
    std::vector<SessionEvent> events;
};

RandomSession wakeSession (const WakeCase& c, int64_t total, bool routed)
{
    RandomSession s = basicSession();
    auto p = sevenLayers();
    p[75] = (float) c.voiceMode;
    p[76] = c.glideSeconds;
    if (routed)
    {
        // The layers take the main engine's results of a route into a global effect's value, later also of
        // one into A's scan (which each voice's frame holds), and oscillator C writes into every voice's
        // work at each step.
        equivalence::setRoute (p, 0, sourceLfo1, 0, 0.4f);
        p[(size_t) slotFxDestination (1)] = 9.0f;
        p[105] = 1.0f; // C on
        p[145] = 1.0f; // C into A
        p[147] = 0.5f; // as phase modulation
    }
    for (int64_t at = 0; at < total; at += 256)
    {
        SessionBlock block;
        block.size = 256;
        block.parameters = p;
        if (c.tuneAt >= 0 && at >= c.tuneAt)
            block.parameters[6] = 7.0f;
        if (c.rangeAt >= 0 && at >= c.rangeAt)
            block.bendRange = 12;
        if (routed && at >= 4096)
            equivalence::setRoute (block.parameters, 1, sourceLfo1, 0, 0.4f);
        s.blocks.push_back (block);
    }
    s.events = c.events;
    std::sort (s.events.begin(), s.events.end(), [] (const auto& x, const auto& y) { return x.sample < y.sample; });
    return s;
}

std::vector<SessionEvent> heldChord (std::initializer_list<SessionEvent> more)
{
    return chordAtStart ({ 48, 55, 60 }, more);
}
} // namespace

TEST (EngineEquivalence, SteadyLayersWakeWhenTheirPitchMovesBetweenSamples)
{
    using M = juce::MidiMessage;
    const int64_t total = 6000;
    const WakeCase cases[] {
        { "pitch bend", 0, 0.0f, -1, -1, 0.0, heldChord ({ { 2001, M::pitchWheel (1, 12000) } }) },
        { "bend range under a held bend", 0, 0.0f, -1, 3072, 0.0, heldChord ({ { 1001, M::pitchWheel (1, 3000) } }) },
        { "A's tune", 0, 0.0f, 2048, -1, 0.0, heldChord ({}) },
        // 55 ends within a few samples, then 67 takes its slot.
        { "note restruck into an ended voice's slot", 0, 0.0f, -1, -1, 0.0,
          heldChord ({ { 1501, M::noteOff (1, 55) }, { 3003, M::noteOn (1, 67, (juce::uint8) 100) } }) },
        { "voice stolen", 0, 0.0f, -1, -1, 0.0,
          heldChord ({ { 1001, M::noteOn (1, 62, (juce::uint8) 90) }, { 1002, M::noteOn (1, 64, (juce::uint8) 90) },
                       { 1003, M::noteOn (1, 65, (juce::uint8) 90) }, { 1004, M::noteOn (1, 67, (juce::uint8) 90) },
                       { 1005, M::noteOn (1, 69, (juce::uint8) 90) }, { 2507, M::noteOn (1, 71, (juce::uint8) 90) } }) },
        { "legato glide", 2, 0.02f, -1, -1, 0.0, { { 0, M::noteOn (1, 48, (juce::uint8) 100) },
                                                   { 2501, M::noteOn (1, 53, (juce::uint8) 100) } } },
        { "new rate", 0, 0.0f, -1, -1, 96000.0, heldChord ({ { 3100, M::noteOn (1, 55, (juce::uint8) 100) } }) },
    };
    for (bool routed : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + (routed ? ", layers taking route results" : ""));
            const auto newRate = [&c] (LockStep& run, int64_t position)
            {
                if (c.newRate > 0.0 && position == 3072)
                {
                    run.reference->prepare (c.newRate);
                    run.optimised->prepare (c.newRate);
                }
            };
            EXPECT_GT (compareSession (wakeSession (c, total, routed), newRate), 1e-3f);
        }
}
} // namespace tesk::testing

namespace tesk::testing
{
// A session of the random sweep in which layers taking route results carry their voices from a sample with
// an extra oscillator into one without: what the oscillator wrote into their work must not stay.
TEST (EngineEquivalence, LayersCarryNothingAnExtraOscillatorLeftInTheirWork)
{
    EXPECT_GT (compareSession (randomSession (1150u, underSanitizer ? 0.35 : 0.5)), 1e-3f);
}
} // namespace tesk::testing

namespace tesk::testing
{
namespace
{
// With every slot sounding, a later step of a sample over the voices of the step before keeps the
// frequencies, sub steps and velocities the lanes took from them, and the settings of their step; under
// seven layers the main engine's records of such a step are what its full begin would write. Each case
// moves one of those between two samples, under one engine and under seven layers, with and without
// oscillator C writing into every voice's work; the engine must follow at once.
struct FullChordCase
{
    const char* name;
    int param = -1;   // written with `value` from sample 2048 on (-1: none)
    float value = 0.0f;
    int64_t layersAt; // the layers leave here and join again 1000 samples later (-1: never)
    std::vector<SessionEvent> events;
};

RandomSession fullChordSession (const FullChordCase& c, bool layered, bool oscillatorC)
{
    RandomSession s = basicSession();
    auto p = sevenLayers();
    p[94] = layered ? 2.0f : 0.0f;
    p[105] = oscillatorC ? 0.6f : 0.0f;
    p[20] = 0.3f; // the sub heard, so its steps count
    // A route from LFO 1 into A's tune waits at no depth: a case that gives it one makes it live.
    equivalence::setRoute (p, 0, sourceLfo1, 15, 0.0f);
    for (int64_t at = 0; at < 6000; at += 256)
    {
        SessionBlock block;
        block.size = 256;
        block.parameters = p;
        if (c.param >= 0 && at >= 2048)
            block.parameters[(size_t) c.param] = c.value;
        if (c.layersAt >= 0 && at >= c.layersAt && at < c.layersAt + 1000)
            block.parameters[94] = 0.0f;
        s.blocks.push_back (block);
    }
    s.events = c.events;
    std::sort (s.events.begin(), s.events.end(), [] (const auto& x, const auto& y) { return x.sample < y.sample; });
    return s;
}

std::vector<SessionEvent> fullChord (std::initializer_list<SessionEvent> more)
{
    return chordAtStart ({ 36, 43, 48, 55, 60, 64, 67, 72 }, more);
}
} // namespace

TEST (EngineEquivalence, FullChordsFollowEveryMoveOfTheirVoices)
{
    using M = juce::MidiMessage;
    const FullChordCase cases[] {
        { "pitch bend", -1, 0.0f, -1, fullChord ({ { 2001, M::pitchWheel (1, 12000) }, { 3501, M::pitchWheel (1, 8192) } }) },
        { "A's tune", 6, -5.0f, -1, fullChord ({}) },
        { "B's level", 15, 0.8f, -1, fullChord ({}) },
        { "noise level", 21, 0.2f, -1, fullChord ({}) },
        // A ninth note steals the oldest voice's slot: first the oldest's own note, softer (its frequencies
        // stay, its velocity moves), then another note.
        { "steals", -1, 0.0f, -1,
          fullChord ({ { 1501, M::noteOn (1, 36, (juce::uint8) 20) }, { 3003, M::noteOn (1, 70, (juce::uint8) 100) } }) },
        { "layers leave and join mid-chord", -1, 0.0f, 2048, fullChord ({}) },
        { "a route appears", slotParams[0] + 2, 0.4f, -1, fullChord ({}) },
    };
    for (bool oscillatorC : { false, true })
        for (bool layered : { false, true })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (std::string (c.name) + (layered ? ", seven layers" : ", one engine")
                              + (oscillatorC ? ", oscillator C" : ""));
                EXPECT_GT (compareSession (fullChordSession (c, layered, oscillatorC)), 1e-3f);
            }
}
} // namespace tesk::testing
