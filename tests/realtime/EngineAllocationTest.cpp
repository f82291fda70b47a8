/*
 * Checks that rendering a heavily patched engine never allocates or locks. For each voice mode, it
 * builds and patches an engine, copies it into a second layer, and prepares the MIDI events and
 * output buffer, all before arming. Only the sample loop, with its MIDI and a mid-render
 * reconfiguration, runs inside countCalls. A nonzero peak in the output then shows that the render
 * did real work.
 */
#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

#include "engine/blocks/Bank.h"
#include "engine/voice/Engine.h"
#include "realtime/AllocationCounter.h"

namespace
{
/** Every source feeding a live route, both filters, C-F, contours and the transport. */
void heavyPatch (tesk::Engine& engine, const tesk::Bank& bank)
{
    auto& p = engine.parameters;
    const int sources[12] { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13 };
    const int destinations[12] { 0, 1, 2, 4, 5, 12, 13, 15, 19, 21, 22, 8 };
    // Each of the 12 slots gets three consecutive parameters starting at slotParams[s]: a source,
    // a destination and an amount of 0.2.
    for (int s = 0; s < 12; ++s)
    {
        const auto q = (size_t) tesk::slotParams[(size_t) s];
        p[q] = (float) sources[s];
        p[q + 1] = (float) destinations[s];
        p[q + 2] = 0.2f;
    }
    p[333] = 3;              // route 3 into filter 1 drive
    p[92] = 2;               // minor quantise
    p[288] = p[295] = 1;     // both filters
    p[289] = 1; p[296] = 3;
    p[292] = p[299] = 12;
    p[302] = 0.5f;
    p[105] = p[114] = p[123] = p[132] = 1;
    p[145] = 1; p[146] = 2; p[147] = 0.3f; p[150] = 1.0f;
    p[15] = 0.5f; p[18] = 1.0f; p[20] = 0.2f; p[21] = 0.1f;
    p[79] = 2; p[46] = 4; p[80] = 3; p[93] = 1; p[176] = 0.3f; p[175] = 3;
    p[282] = 1; p[285] = 1;
    // Every extra bank points at the caller's bank, so that bank must outlive the engine. The test
    // keeps it alive across all cases.
    for (auto& extra : engine.extraBanks)
        extra = &bank;
    engine.breakpoints[1].enabled = true;
    engine.breakpoints[1].count = 3;
    engine.breakpoints[1].points[1] = { 0.3f, 1.0f, 0.5f };
    engine.breakpoints[1].points[2] = { 1.0f, -1.0f, 0.0f };
    engine.sequence.fill (0.3f);
    engine.prepare (48000.0);
    engine.hasPosition = true;
    engine.playing = true;
    engine.ppqPosition = -1.0;
}
} // namespace

TEST (EngineRealtime, RenderingWithMidiRoutesAndAllSourcesNeverAllocatesOrLocks)
{
    struct Case
    {
        const char* name;
        float voiceMode;
        bool unison;
    };
    const Case cases[] { { "poly", 0, false }, { "mono", 1, false }, { "legato with unison caches", 2, true } };

    // The factory bank is built once and shared by every case. It passes by reference to sample
    // and by pointer into extraBanks.
    const auto bank = tesk::Bank::factory();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = std::make_unique<tesk::Engine>();
        heavyPatch (*engine, *bank);
        engine->parameters[75] = c.voiceMode;
        engine->parameters[76] = 0.05f;
        engine->unisonActive = c.unison;
        // The layer is copy-constructed after the patch and the voice mode are set, so it starts
        // with the same settings. Its construction happens before the counter is armed, so any
        // allocation it makes is not counted.
        auto layer = std::make_unique<tesk::Engine> (*engine);

        std::vector<juce::MidiMessage> events {
            juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90),
            juce::MidiMessage::controllerEvent (1, 1, 80),        juce::MidiMessage::pitchWheel (1, 12000),
            juce::MidiMessage::channelPressureChange (1, 50),     juce::MidiMessage::controllerEvent (1, 64, 127),
            juce::MidiMessage::noteOff (1, 60),                   juce::MidiMessage::noteOn (2, 67, (juce::uint8) 127),
            juce::MidiMessage::controllerEvent (1, 64, 0),        juce::MidiMessage::controllerEvent (2, 123, 0),
            juce::MidiMessage::controllerEvent (1, 120, 0),       juce::MidiMessage::noteOn (1, 72, (juce::uint8) 127),
        };
        std::vector<float> out (6000);

        const auto calls = tesk::test::countCalls ([&]
        {
            juce::ScopedNoDenormals noDenormals;
            for (int i = 0; i < (int) out.size(); ++i)
            {
                // One event goes out every 400 samples. The 12 events land at i = 0 through 4400;
                // at i = 4800, the index i / 400 = 12 fails the size check.
                if (i % 400 == 0 && (size_t) (i / 400) < events.size())
                {
                    engine->midi (events[(size_t) (i / 400)]);
                    layer->midi (events[(size_t) (i / 400)]);
                }
                // Reconfiguring, panicking and starting a new note all happen inside the armed
                // span, so they too must stay off the heap and free of locks.
                if (i == 5000)
                {
                    engine->configurePerformance (2, 12);
                    engine->panic();
                    engine->noteOn (50, 1.0f, 1);
                }
                out[(size_t) i] = engine->sample (*bank, *bank, nullptr) + layer->sample (*bank, *bank, engine.get());
            }
        });

        EXPECT_EQ (calls.heapCalls, 0);
        EXPECT_EQ (calls.locks, 0);
        float peak = 0.0f;
        for (float x : out)
            peak = std::max (peak, std::abs (x));
        // A silent render would pass the zero-count checks trivially, so the peak must exceed
        // 0.001.
        EXPECT_GT (peak, 0.001f); // the render did real work
    }
}
