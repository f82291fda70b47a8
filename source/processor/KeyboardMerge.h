#pragma once

// The on-screen keyboard's side of the audio callback. The keyboard state (juce::MidiKeyboardState, shared
// with the editor's keyboard component) shows the host's notes and sends the notes played on it.
//
// The keyboard's own events never enter the host's buffer and never a juce::MidiBuffer the audio thread
// would have to grow: the framework's way of taking them (processNextMidiBuffer injecting them with addEvent)
// grows the receiving buffer after a burst, and inserting into the host's buffer walks that buffer with the
// framework's 16-bit event sizes. Instead a listener on the keyboard state copies each key the keyboard
// sends into a fixed ring, and each block takes what waits there, placed over the block as the framework
// places them (in proportion to when they were played). When the ring is full the newest keys are dropped
// and counted: a player cannot come near it between two blocks.
//
// Threads:
// - Construction and destruction: message thread, while no block runs.
// - The listener callbacks: the thread that plays the keyboard state (noteOn, noteOff, allNotesOff), under
//   the keyboard state's own lock, so players on several threads reach the ring one at a time. They never
//   block on the audio thread.
// - showHostNotes, takeKeyboardEvents, discard: the audio thread, one block at a time (or prepareToPlay
//   while no block runs). They allocate nothing; showHostNotes takes the keyboard state's own short lock.
// - dropped: any thread.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <thread>

#include "processor/HostMidiWalk.h"
#include "processor/MidiEvent.h"

namespace tesk
{
class KeyboardMerge : private juce::MidiKeyboardState::Listener
{
public:
    /** On-screen keyboard events that can wait for one block; more are dropped. A power of two. */
    static constexpr int capacity = 2048;
    /** Host notes a block shows on the keyboard; beyond it notes still play but do not show. */
    static constexpr int hostNoteCapacity = 1024;

    explicit KeyboardMerge (juce::MidiKeyboardState& keyboardState);
    ~KeyboardMerge() override;

    /** Shows the held events and then the host's note-ons, note-offs and all-notes-offs on the keyboard,
        up to hostNoteCapacity of them. */
    void showHostNotes (std::span<const ShortMidiEvent> held, HostMidiWalk host, int numSamples);

    /** The keyboard's events played since the last take, in the order played, placed at samples
        0 to numSamples - 1 (numSamples > 0). Valid until the next take. */
    std::span<const ShortMidiEvent> takeKeyboardEvents (int numSamples) noexcept;

    /** Forgets every keyboard event still waiting. */
    void discard() noexcept;

    /** Keyboard events dropped because the ring was full. */
    uint32_t dropped() const noexcept { return droppedEvents.load(); }

private:
    struct Pending
    {
        std::array<uint8_t, 3> bytes {};
        uint32_t milliseconds = 0;
    };

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    bool fromHandOver() const noexcept;
    void push (const juce::MidiMessage& message) noexcept;

    juce::MidiKeyboardState& state;
    std::array<Pending, capacity> ring {};
    std::atomic<uint32_t> written { 0 };
    std::atomic<uint32_t> taken { 0 };
    std::atomic<uint32_t> droppedEvents { 0 };
    // The thread inside showHostNotes: the keyboard state reports the host's notes to its listeners too,
    // and those must not come back as keyboard events.
    std::atomic<std::thread::id> handOverThread {};
    std::array<ShortMidiEvent, capacity> block {};
    juce::MidiBuffer hostNotes;

    static_assert ((capacity & (capacity - 1)) == 0);
    static_assert (std::atomic<std::thread::id>::is_always_lock_free);
};
} // namespace tesk
