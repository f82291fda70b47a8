#pragma once

// Hand-made host MIDI buffers, written straight into juce::MidiBuffer's public byte array in its 7.0.5
// layout (32-bit sample position, 16-bit byte count, the bytes), so a test decides exactly what the
// callback is handed: events in any order, sizes the framework's own insertion would corrupt, or a stated
// size that runs past the end.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace rawmidi
{
/** Appends one event stating `statedSize` bytes and holding `bytes` (the two differ only to damage it). */
inline void append (juce::MidiBuffer& buffer, int position, const std::vector<uint8_t>& bytes, int statedSize)
{
    uint8_t header[6];
    const int32_t at = position;
    const auto size = (uint16_t) statedSize;
    std::memcpy (header, &at, 4);
    std::memcpy (header + 4, &size, 2);
    buffer.data.addArray (static_cast<const uint8_t*> (header), 6);
    buffer.data.addArray (bytes.data(), (int) bytes.size());
}

inline void append (juce::MidiBuffer& buffer, int position, const std::vector<uint8_t>& bytes)
{
    append (buffer, position, bytes, (int) bytes.size());
}

/** A system-exclusive message of `size` bytes (at least 2), its data a pattern of 7-bit bytes. */
inline std::vector<uint8_t> sysex (int size)
{
    std::vector<uint8_t> bytes ((size_t) size);
    for (size_t i = 1; i + 1 < bytes.size(); ++i)
        bytes[i] = (uint8_t) ((i * 37 + 11) & 0x7f);
    bytes.front() = 0xf0;
    bytes.back() = 0xf7;
    return bytes;
}

/** Gives the buffer no spare capacity, so a read one byte past its end lands outside its allocation. */
inline void trim (juce::MidiBuffer& buffer) { buffer.data.minimiseStorageOverheads(); }
} // namespace rawmidi
