/*
 * Checks the host's MIDI buffer once, in the constructor, so that current and next can then step
 * from header to header without further checks.
 */
#include "processor/HostMidiWalk.h"

#include <cstring>

namespace tesk
{
namespace
{
constexpr std::ptrdiff_t headerBytes = sizeof (int32_t) + sizeof (uint16_t);

int32_t storedPosition (const uint8_t* header) noexcept
{
    int32_t value;
    std::memcpy (&value, header, sizeof (value));
    return value;
}

int storedSize (const uint8_t* header) noexcept
{
    uint16_t value;
    std::memcpy (&value, header + sizeof (int32_t), sizeof (value));
    return value;
}
} // namespace

bool wholeMidiEvents (const uint8_t* begin, const uint8_t* end) noexcept
{
    if (begin == nullptr || begin >= end)
        return true;
    for (auto* p = begin; p < end;)
    {
        // Checked by subtraction so that no pointer is formed past end: with 8 bytes left, a
        // stated size of 2 fits (8 - 6 = 2) and 3 is refused.
        if (end - p < headerBytes || end - p - headerBytes < storedSize (p))
            return false;
        p += headerBytes + storedSize (p);
    }
    return true;
}

HostMidiWalk::HostMidiWalk (const juce::MidiBuffer& buffer) noexcept
{
    const auto* first = buffer.data.begin();
    const auto* last = first + buffer.data.size();
    if (! wholeMidiEvents (first, last))
    {
        // Position and end stay null, so atEnd is true at once.
        wasRefused = true;
        return;
    }
    position = first;
    end = last;
}

MidiEvent HostMidiWalk::current() const noexcept
{
    return { position + headerBytes, storedSize (position), storedPosition (position) };
}

void HostMidiWalk::next() noexcept
{
    position += headerBytes + storedSize (position);
}
} // namespace tesk
