#include "processor/KeyboardMerge.h"

#include <algorithm>

namespace tesk
{
namespace
{
constexpr uint32_t ringMask = (uint32_t) KeyboardMerge::capacity - 1;
constexpr int hostNoteBytes = 6 + 3; // a juce::MidiBuffer event: position, size, three bytes

/** The host messages the keyboard state acts on: note-on, note-off and all-notes-off. */
bool movesKeyboard (const MidiEvent& event) noexcept
{
    if (! isChannelMessage (event.data, event.size))
        return false;
    const int kind = event.data[0] & 0xf0;
    return kind == 0x80 || kind == 0x90 || (kind == 0xb0 && event.data[1] == 123);
}
} // namespace

KeyboardMerge::KeyboardMerge (juce::MidiKeyboardState& keyboardState) : state (keyboardState)
{
    hostNotes.ensureSize ((size_t) (hostNoteBytes * hostNoteCapacity));
    state.addListener (this);
}

KeyboardMerge::~KeyboardMerge() { state.removeListener (this); }

void KeyboardMerge::showHostNotes (std::span<const ShortMidiEvent> held, HostMidiWalk host, int numSamples)
{
    // Only short note messages go in, no more than the buffer was sized for, so addEvent never grows it.
    hostNotes.clear();
    int notes = 0;
    const auto handOver = [&] (const MidiEvent& event) {
        if (notes < hostNoteCapacity && movesKeyboard (event))
        {
            hostNotes.addEvent (event.data, event.size, 0);
            ++notes;
        }
    };
    for (const auto& event : held)
        handOver (event.view());
    for (; ! host.atEnd(); host.next())
        handOver (host.current());

    // Under the keyboard state's own lock: the on-screen keyboard plays it from the message thread at any
    // moment, and its listener list breaks if two threads walk it at once. Its own pending events are not
    // injected here (they reach the ring through the listener); the call just forgets them.
    handOverThread.store (std::this_thread::get_id());
    state.processNextMidiBuffer (hostNotes, 0, numSamples, false);
    handOverThread.store (std::thread::id {});
}

std::span<const ShortMidiEvent> KeyboardMerge::takeKeyboardEvents (int numSamples) noexcept
{
    const uint32_t end = written.load (std::memory_order_acquire);
    const uint32_t start = taken.load (std::memory_order_relaxed);
    const int count = (int) (end - start);
    if (count <= 0 || numSamples <= 0)
        return {};

    // As the framework spreads them: the time from the first to one past the last key maps onto the block.
    const uint32_t first = ring[start & ringMask].milliseconds;
    const uint32_t last = ring[(end - 1) & ringMask].milliseconds;
    const double samplesPerMillisecond = numSamples / ((double) (int32_t) (last - first) + 1.0);
    for (int k = 0; k < count; ++k)
    {
        const auto& pending = ring[(start + (uint32_t) k) & ringMask];
        const double offset = (double) (int32_t) (pending.milliseconds - first) * samplesPerMillisecond;
        auto& event = block[(size_t) k];
        event.bytes = pending.bytes;
        event.size = 3;
        event.samplePosition = std::clamp (juce::roundToInt (offset), 0, numSamples - 1);
    }
    taken.store (end, std::memory_order_release);
    return { block.data(), (size_t) count };
}

void KeyboardMerge::discard() noexcept { taken.store (written.load (std::memory_order_acquire), std::memory_order_release); }

bool KeyboardMerge::fromHandOver() const noexcept { return std::this_thread::get_id() == handOverThread.load(); }

void KeyboardMerge::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    if (! fromHandOver())
        push (juce::MidiMessage::noteOn (channel, note, velocity));
}

void KeyboardMerge::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float)
{
    // The framework's own keyboard events carry note-off velocity 0 whatever the player's.
    if (! fromHandOver())
        push (juce::MidiMessage::noteOff (channel, note));
}

void KeyboardMerge::push (const juce::MidiMessage& message) noexcept
{
    // Callers hold the keyboard state's lock, so this is the ring's only writer at any moment.
    const uint32_t at = written.load (std::memory_order_relaxed);
    if (at - taken.load (std::memory_order_acquire) >= (uint32_t) capacity || message.getRawDataSize() != 3)
    {
        droppedEvents.fetch_add (1);
        return;
    }
    auto& pending = ring[at & ringMask];
    std::copy_n (message.getRawData(), 3, pending.bytes.begin());
    pending.milliseconds = juce::Time::getMillisecondCounter();
    written.store (at + 1, std::memory_order_release);
}
} // namespace tesk
