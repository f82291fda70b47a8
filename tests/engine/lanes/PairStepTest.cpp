// The default sound's short step reads every voice's oscillators in lanes. The rows a read takes must follow
// anything they are chosen for the moment it moves mid-note: A's or B's scan, the bank handed to the engine, or
// a voice's frequency (pitch bend, tune). The plain reference engine chooses its rows afresh every step, so
// any stale row shows as a difference in the voices' summed output. The step also sums filtered and
// unfiltered voices in voice order around the filters, and takes an extra oscillator's modulation.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/support/EquivalenceSupport.h"

namespace tesk::testing
{
namespace
{
enum class Move
{
    scanA,
    scanB,
    bankA,
    bankB,
    bend,
    tuneA,
    tuneB,
    filterOff // and a new note: voices whose filters still fade out sound beside one that has none
};

struct PairCase
{
    const char* name;
    Move move;
    float route; // 0: B modulates A, 1: A modulates B
    bool filtered = false;
    bool extraModulates = false; // oscillator C moves A's and B's phase and frequency
};

template <typename E>
void setUpPairCase (E& engine, const PairCase& c)
{
    const bool filtered = c.filtered;
    const float route = c.route;
    engine.prepare (48000.0);
    if (c.extraModulates)
    {
        engine.extraBanks[0] = sixteenFrameBanks()[3];
        engine.parameters[105] = 1.0f; // C on
        const float interaction[6] { 1.0f, 1.0f, 0.3f, 0.5f, 0.2f, 0.4f }; // sources of A and B, then depths
        for (int k = 0; k < 6; ++k)
            engine.parameters[(size_t) (145 + k)] = interaction[k];
    }
    engine.parameters[288] = filtered ? 1.0f : 0.0f;
    engine.parameters[290] = 2000.0f;
    engine.parameters[15] = 0.5f; // B heard too, so a stale B read reaches the output directly
    engine.parameters[16] = route;
    engine.parameters[0] = 0.3f;
    engine.parameters[8] = 0.6f;
    for (int n = 0; n < 3; ++n)
        engine.midi (juce::MidiMessage::noteOn (1, 74 + 7 * n, (juce::uint8) 100)); // above a table step per sample: their level moves with the pitch
}

template <typename E>
void applyMove (E& engine, Move move)
{
    switch (move)
    {
        case Move::scanA: engine.parameters[0] = 0.75f; break;
        case Move::scanB: engine.parameters[8] = 0.1f; break;
        case Move::bend: engine.midi (juce::MidiMessage::pitchWheel (1, 16383)); break;
        case Move::tuneA: engine.parameters[6] = 5.0f; break;
        case Move::tuneB: engine.parameters[14] = -7.0f; break;
        case Move::filterOff:
            engine.parameters[288] = 0.0f;
            engine.midi (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 90));
            break;
        case Move::bankA:
        case Move::bankB: break; // the banks are handed over per sample
    }
}

TEST (PairStep, HeldRowsFollowScanBankAndFrequencyMovesMidNote)
{
    const PairCase cases[] {
        { "A's scan", Move::scanA, 0.0f },  { "B's scan", Move::scanB, 0.0f }, { "A's bank", Move::bankA, 0.0f },
        { "B's bank", Move::bankB, 1.0f },  { "bend", Move::bend, 0.0f },      { "bend, A modulating", Move::bend, 1.0f },
        { "A's tune", Move::tuneA, 1.0f },  { "B's tune", Move::tuneB, 0.0f },
        { "filtered, A's scan", Move::scanA, 0.0f, true }, { "filter off", Move::filterOff, 0.0f, true },
        { "C modulating, bend", Move::bend, 0.0f, false, true }, { "C modulating, B's scan", Move::scanB, 1.0f, false, true },
    };
    constexpr int moveAt = 9600, samples = 12000; // the move comes after the first settings have settled
    const auto& banks = sixteenFrameBanks();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto reference = std::make_unique<reference::Engine>();
        auto optimised = std::make_unique<Engine>();
        setUpPairCase (*reference, c);
        setUpPairCase (*optimised, c);

        int64_t differing = 0;
        float peak = 0.0f;
        for (int n = 0; n < samples; ++n)
        {
            if (n == moveAt)
            {
                applyMove (*reference, c.move);
                applyMove (*optimised, c.move);
            }
            const bool moved = n >= moveAt;
            const Bank& a = *banks[moved && c.move == Move::bankA ? 1 : 0];
            const Bank& b = *banks[moved && c.move == Move::bankB ? 2 : 0];
            reference->sample (a, b, nullptr);
            optimised->sample (a, b, nullptr);
            // The step's arithmetic is the reference's, so the voices' sum matches to the bit.
            if (std::memcmp (&reference->lastOutput, &optimised->lastOutput, sizeof (float)) != 0)
                ++differing;
            peak = std::max (peak, std::abs (optimised->lastOutput));
        }
        EXPECT_EQ (differing, 0);
        EXPECT_GT (peak, 0.1f);
        for (int v = 0; v < Engine::numVoices; ++v)
        {
            EXPECT_TRUE (sameBits (reference->voices[v].phaseA, optimised->pairState.phaseA[v])) << "voice " << v;
            EXPECT_TRUE (sameBits (reference->voices[v].phaseB, optimised->pairState.phaseB[v])) << "voice " << v;
        }
    }
}
} // namespace
} // namespace tesk::testing
