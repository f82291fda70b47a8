/*
 * Plays a processor on this thread while another thread keeps loading two saved states through the
 * preset and project paths. It sums the heap calls made inside processBlock alone, over at least
 * 400 blocks and until 20 loads have landed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "processor/Processor.h"
#include "realtime/AllocationCounter.h"

// A project or preset loaded on the message thread reaches the audio thread only through publishes and
// atomics: the playing callback never touches the heap while states keep landing.
TEST (ProcessorRealtime, StateLoadsWhilePlayingNeverTouchTheHeapOnTheAudioThread)
{
    auto p = std::make_unique<TeskProcessor>();
    p->prepareToPlay (48000.0, 128);

    juce::MemoryBlock plain, edited;
    p->getStateInformation (plain);
    // Changed only after the plain state was saved, so the two saved states differ.
    p->parameters.getParameter ("unisonVoices")->setValueNotifyingHost (1.0f);
    p->parameters.getParameter ("delayOn")->setValueNotifyingHost (1.0f);
    p->getStateInformation (edited);

    std::atomic<bool> stop { false };
    std::atomic<int> loads { 0 };
    std::thread messageThread ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            // Odd rounds load the plain state and even rounds the edited one. Every third round
            // uses the preset path, so each path gets both states: round 0 loads edited, round 3
            // loads plain.
            const auto& block = i % 2 ? plain : edited;
            if (i % 3 == 0)
                p->setPresetInformation (block.getData(), (int) block.getSize());
            else
                p->setStateInformation (block.getData(), (int) block.getSize());
            loads.fetch_add (1);
        }
    });

    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    juce::AudioBuffer<float> buffer (2, 128);
    long heapCalls = 0;
    int blocks = 0;
    for (; blocks < 400 || loads.load() < 20; ++blocks)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + blocks % 24, (juce::uint8) 100), 3);
        // Each note-off is 20 keys behind its note-on over a 24-key cycle, so voices keep starting
        // and ending.
        midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (blocks + 20) % 24), 90);
        heapCalls += tesk::test::countCalls ([&] { p->processBlock (buffer, midi); }).heapCalls;
    }
    stop = true;
    messageThread.join();

    EXPECT_EQ (heapCalls, 0) << "over " << blocks << " blocks and " << loads.load() << " loads";
    EXPECT_GE (loads.load(), 20);
}
