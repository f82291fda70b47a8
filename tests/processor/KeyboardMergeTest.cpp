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

TEST_F (KeyboardMerge, AtEqualPositionsTheHostsEventsPlayFirst)
{
    // The keyboard's one key lands at sample 0, where the host ends the same note: the host's note-off first,
    // then the key, leaves the note sounding.
    midi.addEvent (juce::MidiMessage::noteOn (1, 52, (juce::uint8) 100), 0);
    play (32);
    p->keyboardState.noteOn (1, 52, 0.8f);
    midi.addEvent (juce::MidiMessage::noteOff (1, 52), 0);
    play (32);
    EXPECT_TRUE (sounding (52));
}

TEST_F (KeyboardMerge, HostNotesShownOnTheKeyboardDoNotComeBackAsItsOwn)
{
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
    play (64);
    ASSERT_TRUE (p->keyboardState.isNoteOn (1, 60));
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    play (64);
    play (64);
    EXPECT_FALSE (sounding (60)) << "the host's note-on replayed from the keyboard's own events";
    EXPECT_FALSE (p->keyboardState.isNoteOn (1, 60));
    EXPECT_EQ (p->droppedKeyboardEvents(), 0u);
}

TEST_F (KeyboardMerge, KeysBeyondWhatABlockTakesAreDroppedAndCounted)
{
    // Key presses and releases filling all but two places one block takes, held keys in the last two, then
    // three more held keys.
    constexpr int places = tesk::KeyboardMerge::capacity;
    for (int i = 0; i < (places - 2) / 2; ++i)
    {
        p->keyboardState.noteOn (1, 70 + i % 20, 0.5f);
        p->keyboardState.noteOff (1, 70 + i % 20, 0.0f);
    }
    p->keyboardState.noteOn (1, 40, 0.8f);
    p->keyboardState.noteOn (1, 41, 0.8f);
    for (int note : { 42, 43, 44 })
        p->keyboardState.noteOn (1, note, 0.8f);
    EXPECT_EQ (p->droppedKeyboardEvents(), 3u);

    play (256);
    EXPECT_TRUE (sounding (40));
    EXPECT_TRUE (sounding (41)) << "the last key that fitted";
    for (int note : { 42, 43, 44 })
        EXPECT_FALSE (sounding (note)) << note;
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE (sounding (70 + i));

    // The next block has room again.
    p->keyboardState.noteOn (1, 45, 0.8f);
    play (256);
    EXPECT_TRUE (sounding (45));
    EXPECT_EQ (p->droppedKeyboardEvents(), 3u);
}

TEST_F (KeyboardMerge, KeysPlayedOverTimeSpreadOverTheBlockInOrder)
{
    // Two keys at least 20 ms apart: the first plays at sample 0, the second in the block's second half
    // (the time from the first key to one millisecond past the last maps onto the block). A second
    // processor given only the first key as a host note at sample 0 shows where the second key began.
    auto reference = std::make_unique<TeskProcessor>();
    reference->prepareToPlay (48000.0, 512);
    juce::MidiBuffer referenceMidi;
    referenceMidi.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 0);
    juce::AudioBuffer<float> expected (2, 512);
    reference->processBlock (expected, referenceMidi);

    p->keyboardState.noteOn (1, 57, 0.8f);
    juce::Thread::sleep (20);
    p->keyboardState.noteOn (1, 69, 0.8f);
    juce::AudioBuffer<float> buffer (2, 512);
    p->processBlock (buffer, midi);
    ASSERT_TRUE (sounding (57));
    ASSERT_TRUE (sounding (69));

    int firstDifference = -1;
    for (int i = 0; i < 512 && firstDifference < 0; ++i)
        if (buffer.getSample (0, i) != expected.getSample (0, i))
            firstDifference = i;
    EXPECT_GE (firstDifference, 256);
    EXPECT_LT (firstDifference, 512);
}
