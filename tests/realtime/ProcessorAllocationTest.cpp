#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "realtime/AllocationCounter.h"

#include <thread>
#include <vector>

namespace
{
std::shared_ptr<tesk::Bank> rampBank (int frames)
{
    auto bank = tesk::makeEmptyBank();
    bank->frames = frames;
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < tesk::Bank::frameSize; ++i)
            bank->samples[f][i] = (float) i / tesk::Bank::frameSize * 2.0f - 1.0f;
    bank->build (true);
    return bank;
}

tesk::Breakpoints contour (float peak)
{
    tesk::Breakpoints c;
    c.enabled = true;
    c.count = 3;
    c.points[0] = { 0.0f, 0.0f, 0.0f };
    c.points[1] = { 0.5f, peak, 0.5f };
    c.points[2] = { 1.0f, 0.0f, 0.0f };
    return c;
}

/** The events of block b: a varied stream of everything a host and a player send. */
void fillBlock (juce::MidiBuffer& midi, int b, int numSamples)
{
    const int last = std::max (0, numSamples - 1);
    const int note = 36 + (b * 7) % 48;
    midi.addEvent (juce::MidiMessage::noteOn (1 + b % 3, note, (juce::uint8) (20 + b % 100)), (b * 13) % (last + 1));
    if (b >= 4)
        midi.addEvent (juce::MidiMessage::noteOff (1 + (b - 4) % 3, 36 + ((b - 4) * 7) % 48), last);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, b % 128), last / 2);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, (b * 3) % 128), last / 3);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, (b * 517) % 16384), last / 4);
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, b % 128), 0);
    if (b % 10 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, b % 20 == 0 ? 127 : 0), 1);
    if (b % 50 == 0)
        midi.addEvent (juce::MidiMessage::allNotesOff (2), last);
    if (b % 17 == 0)
    {
        const juce::uint8 sysex[] { 0xf0, 0x43, 0x10, 0x4c, 0x00, 0x00, 0x7e, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0xf7 };
        midi.addEvent (sysex, (int) sizeof (sysex), last / 5);
    }
    if (b % 23 == 0)
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), numSamples + 40); // past the end
}
} // namespace

TEST (ProcessorRealtime, TheAudioCallbackNeverTouchesTheHeap)
{
    auto p = std::make_unique<TeskProcessor>();
    p->prepareToPlay (48000.0, 512);
    p->assignMidi (tesk::paramIndex ("aScan"), 74, 1);
    p->assignMidi (tesk::paramIndex ("unisonVoices"), 1, 2);

    // The message thread keeps publishing while the audio thread plays, and plays the on-screen keyboard.
    std::atomic<bool> stop { false };
    std::atomic<int> publishes { 0 };
    std::thread messageThread ([&] {
        const auto banks = std::array { rampBank (1), rampBank (16) };
        int i = 0;
        while (! stop.load())
        {
            p->publishBank (i % 6, banks[(size_t) i % 2]);
            tesk::MotionShape shape {};
            shape.fill ((float) (i % 5) / 5.0f);
            p->publishShape (shape, i % 4);
            p->publishBreakpoints (i % 3, contour ((i % 2) ? 0.5f : -0.5f));
            if (i % 3 == 0)
                p->keyboardState.noteOn (1, 48 + i % 24, 0.8f);
            else
                p->keyboardState.noteOff (1, 48 + (i - 1) % 24, 0.0f);
            publishes.fetch_add (1);
            ++i;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    // Hosts size their MIDI buffer once, before playback.
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    const int sizes[] { 64, 16, 1, 128, 0, 32, 37 };
    juce::AudioBuffer<float> buffer (2, 128);

    long heapCalls = 0;
    int blocks = 0;
    for (; blocks < 3000 || publishes.load() < 50; ++blocks)
    {
        const int n = sizes[blocks % 7];
        midi.clear();
        fillBlock (midi, blocks, n);
        if (blocks % 97 == 0)
            p->midiLearnTarget = (blocks / 97) % tesk::numParams;
        if (blocks % 211 == 0)
            p->panicRequested = true;
        buffer.setSize (2, n, false, false, true);
        heapCalls += tesk::test::countCalls ([&] { p->processBlock (buffer, midi); }).heapCalls;
    }
    stop = true;
    messageThread.join();

    EXPECT_EQ (heapCalls, 0) << "over " << blocks << " blocks";
    EXPECT_GT (publishes.load(), 0);
    EXPECT_GE (p->lastLearnedParameter.load(), 0) << "a learn completed on the way";
}

TEST (ProcessorRealtime, KeyboardBurstsAndDenseNoteBlocksNeverTouchTheHeap)
{
    // The most the keyboard merge must hold in one block: a thousand on-screen key events waiting since the
    // last block (far beyond a player) and five thousand host notes, more than the keyboard display takes.
    auto p = std::make_unique<TeskProcessor>();
    p->prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536); // the host's buffer, sized by the host before playback
    juce::AudioBuffer<float> buffer (2, 256);

    long heapCalls = 0;
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 500; ++i)
        {
            p->keyboardState.noteOn (1, 36 + i % 60, 0.7f);
            p->keyboardState.noteOff (1, 36 + i % 60, 0.0f);
        }
        midi.clear();
        for (int i = 0; i < 5000; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 90), i % 256);
        heapCalls += tesk::test::countCalls ([&] { p->processBlock (buffer, midi); }).heapCalls;
    }
    EXPECT_EQ (heapCalls, 0);
    EXPECT_TRUE (p->keyboardState.isNoteOn (1, 0)) << "the host's notes reach the display up to its cap";
}

TEST (ProcessorRealtime, AHostBufferWithNoSpareRoomLongMessagesAndKeyboardNotesNeverTouchTheHeap)
{
    // Hosts may hand a buffer sized exactly to its events: any insertion into it would grow it. Each block
    // brings such a buffer, with a long system-exclusive message before the host's notes, keyboard keys
    // played since the last block (now and then more than a block takes), and now and then a buffer whose
    // last event runs past its end.
    auto p = std::make_unique<TeskProcessor>();
    p->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 128);
    const auto longMessage = [] (int size) {
        std::vector<juce::uint8> bytes ((size_t) size, 0x11);
        bytes.front() = 0xf0;
        bytes.back() = 0xf7;
        return bytes;
    };
    const auto messages = std::array { longMessage (65529), longMessage (14), longMessage (3000) };
    const juce::uint8 noteBytes[] { 0x90, 60, 100 };

    long heapCalls = 0;
    for (int b = 0; b < 300; ++b)
    {
        const int burst = b % 50 == 0 ? tesk::KeyboardMerge::capacity + 10 : 4;
        for (int k = 0; k < burst; ++k)
        {
            if (k % 2 == 0)
                p->keyboardState.noteOn (1, 40 + (b + k) % 30, 0.7f);
            else
                p->keyboardState.noteOff (1, 40 + (b + k - 1) % 30, 0.0f);
        }

        juce::MidiBuffer midi;
        const auto& message = messages[(size_t) b % messages.size()];
        midi.addEvent (message.data(), (int) message.size(), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 50 + b % 20, (juce::uint8) 90), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 50 + (b + 10) % 20), 64);
        if (b % 7 == 0)
        {
            // A last event stating more bytes than it has.
            const juce::uint8 header[] { 100, 0, 0, 0, 9, 0 };
            midi.data.addArray (static_cast<const juce::uint8*> (header), 6);
            midi.data.addArray (static_cast<const juce::uint8*> (noteBytes), 3);
        }
        midi.data.minimiseStorageOverheads();
        const int n = b % 5 == 4 ? 0 : 128;
        buffer.setSize (2, n, false, false, true);
        heapCalls += tesk::test::countCalls ([&] { p->processBlock (buffer, midi); }).heapCalls;
    }
    EXPECT_EQ (heapCalls, 0);
    EXPECT_GT (p->skippedHostMidiBuffers.load(), 0u);
    EXPECT_GT (p->droppedKeyboardEvents(), 0u) << "the bursts overflowed";
}
