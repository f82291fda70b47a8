#pragma once

// Reads the host's MIDI buffer with every stated size checked against its end.
//
// juce::MidiBuffer (7.0.5) stores each event as a 32-bit sample position, a 16-bit byte count and the bytes.
// Its insertion walk (addEvent, clear of a range) adds that count and the six header bytes in 16 bits, so
// past an event of 65,530 bytes or more it steps into the middle of that event's data and inserts there. The
// framework's own VST3 wrapper builds the host's buffer with addEvent, so a host that sends such a long
// system-exclusive message followed by any event hands the callback a buffer whose later headers are bytes
// of the message: iterating it with the framework's iterator reads past its end. Nothing can mend such a
// buffer, so a buffer in which any event's header or stated bytes would run past the end is refused whole
// (the block plays none of it); an accepted one is walked without reading outside it.
//
// Threads: any. Allocates nothing, takes no lock. The buffer must outlive the walk and not change under it.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

#include "processor/MidiEvent.h"

namespace tesk
{
/** True when the bytes split exactly into whole events: each six-byte header and the bytes it states lie
    inside [begin, end). An empty range is whole. */
bool wholeMidiEvents (const uint8_t* begin, const uint8_t* end) noexcept;

class HostMidiWalk
{
public:
    /** Walks nothing. */
    HostMidiWalk() noexcept = default;

    /** Walks the buffer's events in stored order, or nothing when they are not whole (then refused()). */
    explicit HostMidiWalk (const juce::MidiBuffer& buffer) noexcept;

    bool refused() const noexcept { return wasRefused; }
    bool atEnd() const noexcept { return position >= end; }

    /** The event at the walk's position; only while ! atEnd(). */
    MidiEvent current() const noexcept;
    void next() noexcept;

private:
    const uint8_t* position = nullptr;
    const uint8_t* end = nullptr;
    bool wasRefused = false;
};
} // namespace tesk
