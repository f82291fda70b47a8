#include <gtest/gtest.h>

#include "RawMidi.h"
#include "processor/Processor.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

// A seeded randomised pass over the audio callback as a careless or hostile host would drive it: random
// host events (whole, cut, lengthened and stray channel messages, system messages, system-exclusive
// messages up to the longest a buffer stores), random positions in and beyond the block, events out of
// order, now and then a damaged buffer, random block sizes (none included), parameter moves, MIDI learn,
// panics and on-screen keys. Buffers are trimmed to their exact size, so in the sanitizer tree any read
// past one fails the run; every block's output must be finite and the host's buffer left empty.

namespace
{
struct HostStream
{
    explicit HostStream (uint32_t seed) : rng (seed) {}

    int below (int n) { return (int) (rng() % (uint32_t) n); }
    bool chance (int percent) { return below (100) < percent; }
    uint8_t dataByte() { return (uint8_t) below (128); }

    std::vector<uint8_t> channelMessage()
    {
        const auto status = (uint8_t) (0x80 + below (0x70));
        const int kind = status & 0xf0;
        std::vector<uint8_t> bytes { status, dataByte() };
        if (kind != 0xc0 && kind != 0xd0)
            bytes.push_back (dataByte());
        return bytes;
    }

    std::vector<uint8_t> event()
    {
        switch (below (10))
        {
            case 0: { auto b = channelMessage(); b.pop_back(); return b; }             // cut
            case 1: { auto b = channelMessage(); b.push_back (dataByte()); return b; } // lengthened
            case 2: { auto b = channelMessage(); b.back() |= 0x80; return b; }          // a stray status byte
            case 3: return { (uint8_t) (0xf1 + below (15)) };                          // system messages
            case 4:
            {
                const int size = chance (10) ? 65500 + below (36) : 2 + below (300);
                return rawmidi::sysex (size);
            }
            case 5:
            {
                std::vector<uint8_t> b ((size_t) (1 + below (8)));
                for (auto& x : b)
                    x = (uint8_t) below (256);
                return b;
            }
            default: return channelMessage();
        }
    }

    void damage (juce::MidiBuffer& buffer)
    {
        auto& data = buffer.data;
        if (data.isEmpty())
            return;
        switch (below (3))
        {
            case 0: data.removeRange (data.size() - 1 - below (std::min (data.size(), 8)), data.size()); break;
            case 1: data.getReference (below (std::min (data.size(), 64))) ^= (uint8_t) (1 << below (8)); break;
            default: data.getReference (std::min (data.size() - 1, 4 + below (2))) = (uint8_t) below (256); break; // a stated size
        }
    }

    std::mt19937 rng;
};
} // namespace

TEST (CallbackStress, RandomHostMidiKeysAndParameterMovesReadOnlyInsideTheBufferAndSoundFinite)
{
    HostStream r (46u);
    TeskProcessor p;
    p.prepareToPlay (48000.0, 512);
    p.assignMidi (tesk::paramIndex ("aScan"), 74, 1);
    p.assignMidi (tesk::paramIndex ("unisonVoices"), 20, 3);

    const int sizes[] { 0, 1, 2, 16, 64, 97, 128, 256 };
    juce::AudioBuffer<float> audio (2, 256);
    long events = 0;
    for (int block = 0; block < 700; ++block)
    {
        for (int m = r.below (4); m > 0; --m)
        {
            auto* parameter = p.parameterObjects[(size_t) r.below (tesk::numParams)];
            parameter->setValueNotifyingHost ((float) r.below (1001) / 1000.0f);
        }
        for (int k = r.below (3); k > 0; --k)
        {
            const int note = 30 + r.below (60);
            if (r.chance (60))
                p.keyboardState.noteOn (1 + r.below (2), note, 0.3f + 0.1f * (float) r.below (7));
            else
                p.keyboardState.noteOff (1 + r.below (2), note, 0.0f);
        }
        if (r.chance (3))
            p.midiLearnTarget = r.below (tesk::numParams + 5) - 2;
        if (r.chance (1))
            p.panicRequested = true;

        const int n = sizes[r.below ((int) std::size (sizes))];
        juce::MidiBuffer midi;
        for (int e = r.below (14); e > 0; --e, ++events)
        {
            const auto bytes = r.event();
            const int position = r.below (n + 60) - 4;
            // The framework's insertion hangs or damages the buffer past a message of 65,530 bytes or more:
            // such buffers are written by hand, the others half the time through the framework.
            if (r.chance (50) && midi.data.size() < 65000 && bytes.size() < 65000)
                midi.addEvent (bytes.data(), (int) bytes.size(), position);
            else
                rawmidi::append (midi, position, bytes);
        }
        if (r.chance (8))
            r.damage (midi);
        rawmidi::trim (midi);

        audio.setSize (2, n, false, false, true);
        p.processBlock (audio, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (std::isfinite (audio.getSample (c, i))) << "block " << block << " sample " << i;
        ASSERT_TRUE (midi.isEmpty()) << block;
    }
    EXPECT_GT (events, 3000);
    EXPECT_GT (p.skippedHostMidiBuffers.load(), 10u) << "damaged buffers were met and refused";
}
