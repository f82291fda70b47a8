#include <gtest/gtest.h>

#include "processor/Processor.h"

#include <chrono>
#include <future>
#include <thread>

// The on-screen keyboard and the audio callback share one juce::MidiKeyboardState: the callback shows the
// host's notes on it and plays the notes pressed on it.

namespace
{
struct KeyboardMerge : testing::Test
{
    void SetUp() override
    {
        p = std::make_unique<TeskProcessor>();
        p->prepareToPlay (48000.0, 512);
        midi.ensureSize (4096);
    }

    void play (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        p->processBlock (buffer, midi);
        midi.clear();
    }

    bool sounding (int note) const
    {
        for (const auto& voice : p->engine.voices)
            if (voice.note == note && voice.gate)
                return true;
        return false;
    }

    std::unique_ptr<TeskProcessor> p;
    juce::MidiBuffer midi;
};

const juce::uint8 sysex[] { 0xf0, 0x43, 0x10, 0x4c, 0x00, 0x00, 0x7e, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0xf7 };
} // namespace

TEST_F (KeyboardMerge, HostNotesShowOnTheKeyboardAndItsOwnNotesPlay)
{
    // The host's notes, with messages the keyboard ignores around them.
    midi.addEvent (sysex, (int) sizeof (sysex), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 20), 4);
    midi.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 100), 5);
    play (64);
    EXPECT_TRUE (p->keyboardState.isNoteOn (1, 60));
    EXPECT_TRUE (p->keyboardState.isNoteOn (2, 64));
    EXPECT_TRUE (sounding (60));

    // A note pressed on the keyboard plays, and stops when released there.
    p->keyboardState.noteOn (1, 48, 0.8f);
    play (64);
    EXPECT_TRUE (sounding (48));
    EXPECT_TRUE (p->keyboardState.isNoteOn (1, 48));
    p->keyboardState.noteOff (1, 48, 0.0f);
    play (64);
    EXPECT_FALSE (sounding (48));

    // The host's note-off and all-notes-off clear what they name.
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    midi.addEvent (juce::MidiMessage::allNotesOff (2), 1);
    play (64);
    EXPECT_FALSE (p->keyboardState.isNoteOn (1, 60));
    EXPECT_FALSE (p->keyboardState.isNoteOn (2, 64));

    // A note from a block of no samples reaches the keyboard with the next block.
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
    play (0);
    play (16);
    EXPECT_TRUE (p->keyboardState.isNoteOn (1, 67));
    EXPECT_TRUE (sounding (67));
}

TEST_F (KeyboardMerge, HostNotesReachTheKeyboardUnderItsLock)
{
    // While the callback shows a host note, the on-screen keyboard's own call from another thread must wait:
    // the keyboard's listener list breaks when two threads walk it at once.
    struct Watcher : juce::MidiKeyboardState::Listener
    {
        juce::MidiKeyboardState* state = nullptr;
        std::thread::id audioThread;
        std::future<void> otherCall;
        bool otherCallWaited = false;

        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override
        {
            if (std::this_thread::get_id() != audioThread || note != 60 || otherCall.valid())
                return;
            otherCall = std::async (std::launch::async, [this] { state->noteOn (1, 72, 1.0f); });
            otherCallWaited = otherCall.wait_for (std::chrono::milliseconds (200)) == std::future_status::timeout;
        }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
    } watcher;
    watcher.state = &p->keyboardState;
    watcher.audioThread = std::this_thread::get_id();
    p->keyboardState.addListener (&watcher);

    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    play (32);
    ASSERT_TRUE (watcher.otherCall.valid()) << "the host's note reached the keyboard";
    watcher.otherCall.get();
    p->keyboardState.removeListener (&watcher);

    EXPECT_TRUE (watcher.otherCallWaited) << "the on-screen keyboard ran while the callback was inside it";
    EXPECT_TRUE (p->keyboardState.isNoteOn (1, 72));
}
