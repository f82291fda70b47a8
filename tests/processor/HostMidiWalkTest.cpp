#include <gtest/gtest.h>

#include "RawMidi.h"
#include "processor/HostMidiWalk.h"

#include <functional>
#include <vector>

// The walk over the host's MIDI buffer: whole buffers are read exactly as stored, a buffer with any event
// running past its end is refused whole, and nothing outside the buffer is ever read (the sanitizer tree
// runs these on buffers trimmed to their exact size).

namespace
{
struct Seen
{
    int position;
    int size;
    std::vector<uint8_t> bytes;
    bool operator== (const Seen&) const = default;
};

std::vector<Seen> walkAll (const juce::MidiBuffer& buffer, bool& refused)
{
    std::vector<Seen> seen;
    tesk::HostMidiWalk walk (buffer);
    refused = walk.refused();
    for (; ! walk.atEnd(); walk.next())
    {
        const auto event = walk.current();
        const auto* first = buffer.data.begin();
        EXPECT_GE (event.data, first);
        EXPECT_LE (event.data + event.size, first + buffer.data.size()) << "an event ends past the buffer";
        seen.push_back ({ event.samplePosition, event.size, { event.data, event.data + event.size } });
    }
    return seen;
}

const std::vector<uint8_t> noteOn { 0x90, 60, 100 };
const std::vector<uint8_t> noteOff { 0x80, 60, 0 };
} // namespace

TEST (HostMidiWalk, WholeBuffersAreWalkedInStoredOrder)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::MidiBuffer&)> build;
        std::vector<Seen> expected;
    };
    const auto longest = rawmidi::sysex (65535);
    const Case cases[] {
        { "empty", [] (juce::MidiBuffer&) {}, {} },
        { "notes and a short sysex, built by the framework",
          [] (juce::MidiBuffer& b) {
              b.addEvent (noteOn.data(), 3, 5);
              b.addEvent (rawmidi::sysex (8).data(), 8, 0);
              b.addEvent (noteOff.data(), 3, 5);
          },
          { { 0, 8, rawmidi::sysex (8) }, { 5, 3, noteOn }, { 5, 3, noteOff } } },
        { "the longest message the framework stores, before a note",
          [&] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, longest);
              rawmidi::append (b, 7, noteOn);
          },
          { { 0, 65535, longest }, { 7, 3, noteOn } } },
        { "out of order and negative positions, an event of no bytes",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 90, noteOn);
              rawmidi::append (b, -4, {});
              rawmidi::append (b, 2, noteOff);
          },
          { { 90, 3, noteOn }, { -4, 0, {} }, { 2, 3, noteOff } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MidiBuffer buffer;
        c.build (buffer);
        rawmidi::trim (buffer);
        bool refused = true;
        EXPECT_EQ (walkAll (buffer, refused), c.expected);
        EXPECT_FALSE (refused);
    }
}

TEST (HostMidiWalk, ABufferWithAnEventRunningPastItsEndIsRefusedWhole)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::MidiBuffer&)> build;
    };
    const Case cases[] {
        { "last event states one byte more than it has",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, noteOn);
              rawmidi::append (b, 10, noteOff, 4);
          } },
        { "last event states the largest size",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, noteOn);
              rawmidi::append (b, 10, noteOff, 65535);
          } },
        { "first event states more than the whole buffer",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, noteOn, 40);
              rawmidi::append (b, 1, noteOff);
              rawmidi::append (b, 2, noteOff);
          } },
        { "a header cut after its position",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, noteOn);
              const uint8_t partial[] { 3, 0, 0, 0, 3 };
              b.data.addArray (static_cast<const uint8_t*> (partial), 5);
          } },
        { "a single stray byte", [] (juce::MidiBuffer& b) { b.data.add (0x90); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MidiBuffer buffer;
        c.build (buffer);
        rawmidi::trim (buffer);
        bool refused = false;
        EXPECT_TRUE (walkAll (buffer, refused).empty()) << "nothing of a refused buffer is walked";
        EXPECT_TRUE (refused);
    }
}

TEST (HostMidiWalk, BuffersTheFrameworkBuildsPastALongMessageAreNeverReadOutOfBounds)
{
    // The framework's addEvent, as its VST3 wrapper calls it, places a note after a long message. Up to
    // 65,529 bytes the buffer stays whole. From 65,531 bytes the insertion steps into the message's own
    // bytes and the result is damaged: the walk refuses it, reading nothing outside it. (At exactly 65,530 bytes
    // the framework's insertion walk steps by zero and never returns, so no buffer exists to test.)
    for (const int size : { 65528, 65529, 65531, 65532, 65533, 65534, 65535 })
    {
        SCOPED_TRACE (size);
        juce::MidiBuffer buffer;
        const auto message = rawmidi::sysex (size);
        ASSERT_TRUE (buffer.addEvent (message.data(), size, 0));
        buffer.addEvent (noteOn.data(), 3, 12);
        rawmidi::trim (buffer);
        bool refused = false;
        const auto seen = walkAll (buffer, refused);
        if (size <= 65529)
        {
            EXPECT_FALSE (refused);
            EXPECT_EQ (seen, (std::vector<Seen> { { 0, size, message }, { 12, 3, noteOn } }));
        }
        else
        {
            EXPECT_TRUE (refused) << "the note lands in the message's first bytes; its header then runs past the end";
            EXPECT_TRUE (seen.empty());
        }
    }
}
