/*
 * Validates one raw event against its status byte before it may become a juce::MidiMessage.
 */
#include "processor/MidiEvent.h"

namespace tesk
{
bool isChannelMessage (const uint8_t* data, int size) noexcept
{
    if (data == nullptr || size < 1 || data[0] < 0x80 || data[0] >= 0xf0)
        return false;
    const int kind = data[0] & 0xf0;
    // For example, 0xc5 (program change) needs 2 bytes and 0x93 needs 3.
    const int expected = (kind == 0xc0 || kind == 0xd0) ? 2 : 3;
    if (size != expected)
        return false;
    for (int i = 1; i < size; ++i)
        if (data[i] >= 0x80)
            return false;
    return true;
}
} // namespace tesk
