#include <gtest/gtest.h>

#include "RawMidi.h"
#include "processor/MidiEvent.h"
#include "processor/Processor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// What the audio callback makes of the host's MIDI buffer and the on-screen keyboard together: scripts of
// host events (long system-exclusive messages, damaged buffers, malformed channel messages, events at the
// block's edges) with a key played on the on-screen keyboard, through processBlock. Host buffers are
// trimmed to their exact size, so in the sanitizer tree a read past their end fails the run.

namespace
{
using Build = std::function<void (juce::MidiBuffer&)>;

struct Script
{
    std::string what;
    Build host;                               // the first block's host events
    std::vector<int> blocks;                  // block sizes; later blocks get no host events
    std::vector<std::vector<int>> sounding;   // notes held in the main engine after each block
    bool skipped = false;                     // the host's buffer is refused whole
};

constexpr int keyboardNote = 48; // pressed on the on-screen keyboard before every script
constexpr int hostNote = 64;

std::vector<int> heldNotes (const TeskProcessor& p)
{
    std::vector<int> notes;
    for (const auto& voice : p.engine.voices)
        if (voice.gate)
            notes.push_back (voice.note);
    std::sort (notes.begin(), notes.end());
    return notes;
}

std::vector<uint8_t> on (int note) { return { 0x90, (uint8_t) note, 100 }; }

std::vector<Script> sysexScripts()
{
    // The host's note at 16; the keyboard's lands at 0. The message comes at the keyboard's note, at the
    // host's, or after both, stored as a whole buffer would hold it.
    std::vector<Script> scripts;
    for (int size = 65528; size <= 65535; ++size)
        for (const int at : { 0, 16, 40 })
            scripts.push_back ({ "sysex of " + std::to_string (size) + " bytes at " + std::to_string (at),
                                 [size, at] (juce::MidiBuffer& b) {
                                     if (at <= 16)
                                         rawmidi::append (b, at, rawmidi::sysex (size));
                                     rawmidi::append (b, 16, on (hostNote));
                                     if (at > 16)
                                         rawmidi::append (b, at, rawmidi::sysex (size));
                                 },
                                 { 64 },
                                 { { keyboardNote, hostNote } } });

    // The same host events as the framework's own insertion stores them: whole up to 65,529 bytes, damaged
    // (and refused) beyond. 65,530 bytes hangs the framework's insertion itself.
    for (const int size : { 65528, 65529, 65531, 65532, 65533, 65534, 65535 })
    {
        const bool damaged = size > 65529;
        scripts.push_back ({ "sysex of " + std::to_string (size) + " bytes before a note, stored by the framework",
                             [size] (juce::MidiBuffer& b) {
                                 b.addEvent (rawmidi::sysex (size).data(), size, 0);
                                 b.addEvent (on (hostNote).data(), 3, 16);
                             },
                             { 64 },
                             { damaged ? std::vector<int> { keyboardNote } : std::vector<int> { keyboardNote, hostNote } },
                             damaged });
    }
    return scripts;
}

std::vector<Script> edgeScripts()
{
    return {
        { "notes at the last sample, just past it and far past it",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 63, on (60));
              rawmidi::append (b, 64, on (62));
              rawmidi::append (b, 5000, on (67));
          },
          { 64 },
          { { keyboardNote, 60, 62, 67 } } },
        { "events stored out of order",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 50, on (60));
              rawmidi::append (b, 10, on (61));
          },
          { 64 },
          { { keyboardNote, 60, 61 } } },
        { "blocks of no samples before the notes play",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, rawmidi::sysex (65535));
              rawmidi::append (b, 3, on (60));
          },
          { 0, 0, 16 },
          { {}, {}, { keyboardNote, 60 } } },
        { "the last event states a size beyond the end",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, on (60));
              rawmidi::append (b, 10, on (61), 9);
          },
          { 64 },
          { { keyboardNote } },
          true },
        { "a block of no samples whose buffer runs past its end",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, on (60));
              rawmidi::append (b, 10, rawmidi::sysex (12), 13);
          },
          { 0, 16 },
          { {}, { keyboardNote } },
          true },
        { "a header cut short",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, on (60));
              const uint8_t partial[] { 0, 0, 0, 0, 3 };
              b.data.addArray (static_cast<const uint8_t*> (partial), 5);
          },
          { 64 },
          { { keyboardNote } },
          true },
        { "short and long channel messages beside whole ones",
          [] (juce::MidiBuffer& b) {
              rawmidi::append (b, 0, { 0x90, 61 });
              rawmidi::append (b, 1, { 0x90, 62, 100, 0 });
              rawmidi::append (b, 2, { 0x90, 63, 0xe4 });
              rawmidi::append (b, 3, on (hostNote));
              rawmidi::append (b, 4, { 0xc0, 5 });
              rawmidi::append (b, 5, { 0xc0, 5, 0 });
              rawmidi::append (b, 6, { 0xf8 });
              rawmidi::append (b, 7, { 0x91 });
              rawmidi::append (b, 8, on (65));
          },
          { 64 },
          { { keyboardNote, hostNote, 65 } } },
    };
}

void run (const Script& s)
{
    SCOPED_TRACE (s.what);
    TeskProcessor p;
    p.prepareToPlay (48000.0, 512);
    p.keyboardState.noteOn (1, keyboardNote, 0.8f);

    juce::MidiBuffer midi;
    s.host (midi);
    rawmidi::trim (midi);
    const auto skippedBefore = p.skippedHostMidiBuffers.load();

    for (size_t b = 0; b < s.blocks.size(); ++b)
    {
        if (b > 0)
            midi.clear();
        juce::AudioBuffer<float> buffer (2, s.blocks[b]);
        p.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << b << " sample " << i;
        EXPECT_EQ (heldNotes (p), s.sounding[b]) << "after block " << b;
        EXPECT_TRUE (midi.isEmpty());
    }
    EXPECT_EQ (p.skippedHostMidiBuffers.load() - skippedBefore, s.skipped ? 1u : 0u);
}
} // namespace

TEST (HostMidi, LongSystemExclusiveMessagesBesideHostAndKeyboardNotes)
{
    for (const auto& script : sysexScripts())
        run (script);
}

TEST (HostMidi, EventsAtTheBlockEdgesDamagedBuffersAndMalformedMessages)
{
    for (const auto& script : edgeScripts())
        run (script);
}

TEST (HostMidi, ChannelMessagesReachTheEnginesOnlyWhole)
{
    // Each kind of message, whole and cut or lengthened, alone in a block; whether it reached the engines
    // shows in what it moves (a controller completes the pending learn).
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool reaches;
    };
    const Case cases[] {
        { { 0x90, 60, 100 }, true },   { { 0x90, 60 }, false },      { { 0x90, 60, 100, 0 }, false },
        { { 0x90, 60, 0xe4 }, false }, { { 0xb0, 21, 64 }, true },   { { 0xb0, 21 }, false },
        { { 0xb0, 21, 64, 1 }, false },{ { 0xd0, 100 }, true },      { { 0xd0, 100, 0 }, false },
        { { 0xd0 }, false },           { { 0xe0, 0, 0x60 }, true },  { { 0xe0, 0 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.bytes));
        TeskProcessor p;
        p.prepareToPlay (48000.0, 512);
        p.midiLearnTarget = 5;
        juce::MidiBuffer midi;
        rawmidi::append (midi, 4, c.bytes);
        rawmidi::trim (midi);
        juce::AudioBuffer<float> buffer (2, 32);
        p.processBlock (buffer, midi);

        const bool moved = ! heldNotes (p).empty() || p.lastLearnedParameter.load() == 5
                           || p.engine.pressure[0] != 0.0f || p.engine.pitchBend[0] != 0.0f;
        EXPECT_EQ (moved, c.reaches);
    }
}

TEST (HostMidi, OnlyWholeChannelMessagesCountAsChannelMessages)
{
    // The messages the table above cannot watch: those the engines ignore anyway.
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool channel;
    };
    const Case cases[] {
        { { 0xc0, 5 }, true },  { { 0xc0, 5, 0 }, false }, { { 0xcf, 0x80 }, false }, { { 0xa0, 60, 10 }, true },
        { { 0xf8 }, false },    { { 0xf2, 1, 2 }, false },  { { 0x40, 60, 100 }, false }, { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tesk::isChannelMessage (c.bytes.data(), (int) c.bytes.size()), c.channel)
            << ::testing::PrintToString (c.bytes);
}
