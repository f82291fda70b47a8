// Without routes or layers, voices carry their frequencies, work and clocks from one sample into the next,
// whether their envelopes hold their sustains or still decay. Each case moves something under a held chord
// between two samples (a bend, a tune, an LFO rate, a note), or changes the set-up for a stretch and back (a
// route, an extra oscillator, layers), and the engine must follow at once: outputs, phases, frequencies and
// clocks against the plain engine.

#include "engine/support/EquivalenceSupport.h"

namespace tesk::testing
{
namespace
{
struct CarryCase
{
    const char* name;
    int voiceMode;   // 0 poly, 2 legato
    float glideSeconds;
    int param;       // set to `value` in the blocks from `from` until `to` (-1: none)
    float value;
    int routeTarget; // a route from velocity into this destination over the same stretch (-1: none)
    int64_t from, to;
    int bendRangeAt; // the bend range widens here, under a held bend (-1: never)
    double newRate;  // the engines are prepared at this rate at sample 3072 (0: never)
    std::vector<SessionEvent> events;
};

RandomSession carrySession (const CarryCase& c, int64_t total, int decayMs, float layers)
{
    RandomSession s;
    s.bankA = &basicBank();
    s.bankB = &basicBank();
    s.extras = { &basicBank(), nullptr, nullptr, nullptr };
    s.shared.push_back ({});
    auto p = defaultParameterValues();
    p[23] = p[27] = p[86] = (float) decayMs / 1000.0f;
    if (layers > 0.0f)
        p[94] = layers; // seven layers
    p[24] = p[28] = p[87] = 0.6f;
    p[25] = 0.006f;
    p[75] = (float) c.voiceMode;
    p[76] = c.glideSeconds;
    p[145] = 1.0f; // C into A, as phase modulation, once C sounds
    p[147] = 0.5f;
    for (int64_t at = 0; at < total; at += 256)
    {
        SessionBlock block;
        block.size = 256;
        block.parameters = p;
        if (at >= c.from && at < c.to)
        {
            if (c.param >= 0)
                block.parameters[(size_t) c.param] = c.value;
            if (c.routeTarget >= 0)
                equivalence::setRoute (block.parameters, 0, sourceVelocity, c.routeTarget, 0.5f);
        }
        if (c.bendRangeAt >= 0 && at >= c.bendRangeAt)
            block.bendRange = 12;
        s.blocks.push_back (block);
    }
    s.events = c.events;
    std::sort (s.events.begin(), s.events.end(), [] (const auto& x, const auto& y) { return x.sample < y.sample; });
    return s;
}

std::vector<SessionEvent> heldFourNoteChord (std::initializer_list<SessionEvent> more)
{
    return chordAtStart ({ 48, 55, 60, 64 }, more);
}
} // namespace

TEST (EngineEquivalence, HeldPlainVoicesFollowWhatMovesBetweenSamples)
{
    using M = juce::MidiMessage;
    const int64_t total = 5120;
    const CarryCase cases[] {
        { "pitch bend", 0, 0.0f, -1, 0.0f, -1, 0, 0, -1, 0.0, heldFourNoteChord ({ { 2001, M::pitchWheel (1, 12000) } }) },
        { "bend range under a held bend", 0, 0.0f, -1, 0.0f, -1, 0, 0, 3072, 0.0, heldFourNoteChord ({ { 1001, M::pitchWheel (1, 3000) } }) },
        { "A's tune", 0, 0.0f, 6, 7.0f, -1, 2048, total, -1, 0.0, heldFourNoteChord ({}) },
        { "B's tune", 0, 0.0f, 14, -5.0f, -1, 2048, total, -1, 0.0, heldFourNoteChord ({}) },
        { "a route into A's tune, then none", 0, 0.0f, -1, 0.0f, 15, 2048, 3072, -1, 0.0, heldFourNoteChord ({}) },
        { "a route into LFO 1's rate, then none", 0, 0.0f, -1, 0.0f, 21, 2048, 3072, -1, 0.0, heldFourNoteChord ({}) },
        { "oscillator C sounds, then not", 0, 0.0f, 105, 1.0f, -1, 2048, 3072, -1, 0.0, heldFourNoteChord ({}) },
        { "seven layers, then one", 0, 0.0f, 94, 2.0f, -1, 2048, 3072, -1, 0.0, heldFourNoteChord ({}) },
        { "LFO 1's rate", 0, 0.0f, 30, 7.0f, -1, 2048, total, -1, 0.0, heldFourNoteChord ({}) },
        { "LFO 3's rate, its wraps drawing random values", 0, 0.0f, 45, 19.0f, -1, 2048, total, -1, 0.0, heldFourNoteChord ({}) },
        { "the sustain level moves", 0, 0.0f, 24, 0.3f, -1, 2048, total, -1, 0.0, heldFourNoteChord ({}) },
        // 55 ends within a few samples, then 67 takes its slot.
        { "note restruck into an ended voice's slot", 0, 0.0f, -1, 0.0f, -1, 0, 0, -1, 0.0,
          heldFourNoteChord ({ { 1501, M::noteOff (1, 55) }, { 3003, M::noteOn (1, 67, (juce::uint8) 100) } }) },
        { "voice stolen", 0, 0.0f, -1, 0.0f, -1, 0, 0, -1, 0.0,
          heldFourNoteChord ({ { 1001, M::noteOn (1, 62, (juce::uint8) 90) }, { 1002, M::noteOn (1, 65, (juce::uint8) 90) },
                       { 1003, M::noteOn (1, 67, (juce::uint8) 90) }, { 1004, M::noteOn (1, 69, (juce::uint8) 90) },
                       { 2507, M::noteOn (1, 71, (juce::uint8) 90) } }) },
        { "legato glide", 2, 0.02f, -1, 0.0f, -1, 0, 0, -1, 0.0,
          { { 0, M::noteOn (1, 48, (juce::uint8) 100) }, { 2501, M::noteOn (1, 53, (juce::uint8) 100) } } },
        { "new rate", 0, 0.0f, -1, 0.0f, -1, 0, 0, -1, 96000.0, heldFourNoteChord ({}) },
    };
    // Decays over within a few hundred samples, and decays lasting the whole session; one layer, and seven
    // all along, whose leader carries its voices while it records their steps for the layers.
    struct Setting
    {
        int decayMs;
        float layers;
    };
    for (const auto setting : { Setting { 5, 0.0f }, Setting { 2000, 0.0f }, Setting { 5, 2.0f }, Setting { 2000, 2.0f } })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << c.name << ", decay " << setting.decayMs << " ms, layers "
                                               << setting.layers);
            const auto newRate = [&c] (LockStep& run, int64_t position)
            {
                if (c.newRate > 0.0 && position == 3072)
                {
                    run.reference->prepare (c.newRate);
                    run.optimised->prepare (c.newRate);
                }
            };
            EXPECT_GT (compareSession (carrySession (c, total, setting.decayMs, setting.layers), newRate), 1e-3f);
        }
    }
}
} // namespace tesk::testing
