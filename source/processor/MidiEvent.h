#pragma once

// The two forms a MIDI event takes in the audio callback, and which events the engines may be given.
//
// Threads: any; plain values, nothing here allocates or locks.

#include <array>
#include <cstdint>

namespace tesk
{
/** A view of one event's bytes where they lie (the host's buffer, or a ShortMidiEvent). */
struct MidiEvent
{
    const uint8_t* data = nullptr;
    int size = 0;
    int samplePosition = 0;
};

/** A copy of an event of at most three bytes: the on-screen keyboard's events and host events held over a
    block of no samples. */
struct ShortMidiEvent
{
    std::array<uint8_t, 3> bytes {};
    uint8_t size = 0;
    int samplePosition = 0;

    MidiEvent view() const noexcept { return { bytes.data(), size, samplePosition }; }
};

/** True for a channel message (status 0x80-0xef) exactly as long as its status byte says, 2 bytes for
    program change and channel pressure, 3 for the others, with every data byte below 0x80. Only these
    become a juce::MidiMessage on the audio thread: a shorter one trips the framework's length check and
    leaves the missing bytes undefined, a longer one or any system message means nothing to the engines. */
bool isChannelMessage (const uint8_t* data, int size) noexcept;
} // namespace tesk
