#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/support/SideBySide.h"

namespace tesk
{
namespace
{
using testing::SideBySide;

struct Change
{
    int atSample;
    int param;     // -1: strike the chord again, which restarts (steals) every voice
    float value;
};

struct Case
{
    const char* name;
    float driveDb;
    std::vector<Change> changes;
};

/** One note per voice; struck again, it restarts (steals) every voice. */
template <typename E>
void strikeChord (E& e)
{
    for (int v = 0; v < Engine::numVoices; ++v)
        e.noteOn (40 + 5 * v, 0.8f, 1);
}
} // namespace

// The engine keeps its voices' filter states and lane settings apart from the voices. A filter that fades
// out and bypasses, then comes back, or a voice restarted under a running filter, must start again from
// silence and the settings it glides to, as the plain engine's filter does. Each case switches or retunes
// filters while eight voices sound; every output sample must stay within the equivalence tests' 1e-5 of the
// plain engine's.
TEST (VoiceFilterPass, FiltersThatStopFadeAndRestartMatchThePlainEngine)
{
    const int fadeOut = 9000; // long enough for a switched-off filter to fade out and bypass
    const Case cases[] = {
        { "filter 1 off until bypassed, then on", 0.0f, { { 2000, 288, 0.0f }, { 2000 + fadeOut, 288, 1.0f } } },
        { "filter 2 off until bypassed, then on", 0.0f, { { 2000, 295, 0.0f }, { 2000 + fadeOut, 295, 1.0f } } },
        { "both off and back on before they fade", 0.0f, { { 2000, 288, 0.0f }, { 2000, 295, 0.0f },
                                                            { 2300, 288, 1.0f }, { 2300, 295, 1.0f } } },
        { "mix of filter 2 to nothing and back", 0.0f, { { 1500, 300, 0.0f }, { 1500 + fadeOut, 300, 0.7f } } },
        { "voices restarted under running filters", 0.0f, { { 2500, -1, 0.0f }, { 4100, -1, 0.0f } } },
        { "driven, off until bypassed, restarted, on", 12.0f,
          { { 1000, 288, 0.0f }, { 1000 + fadeOut, -1, 0.0f }, { 1200 + fadeOut, 288, 1.0f } } },
        { "type, resonance and drive moved mid-fade", 6.0f,
          { { 1800, 288, 0.0f }, { 2100, 289, 3.0f }, { 2100, 291, 0.9f }, { 2400, 292, 18.0f },
            { 2700, 288, 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SideBySide engines;
        engines.both ([&c] (auto& e)
        {
            auto& p = e.parameters;
            p[288] = 1.0f; p[289] = 1.0f; p[290] = 1500.0f; p[291] = 0.5f; p[292] = c.driveDb; p[293] = 1.0f;
            p[295] = 1.0f; p[296] = 2.0f; p[297] = 300.0f; p[298] = 0.3f; p[299] = c.driveDb; p[300] = 1.0f;
            p[302] = 0.5f; // half the voice through filter 2 after filter 1, half through filter 2 alone
            e.prepare (48000.0);
            strikeChord (e);
        });

        double worst = 0.0, loudest = 0.0;
        for (int n = 0; n < 2000 + 2 * fadeOut; ++n)
        {
            for (const auto& change : c.changes)
                if (change.atSample == n)
                    engines.both ([&change] (auto& e)
                    {
                        if (change.param < 0)
                            strikeChord (e);
                        else
                            e.parameters[(size_t) change.param] = change.value;
                    });
            const float plain = engines.plain->sample (testing::basicBank(), testing::basicBank(), nullptr);
            const float optimised = engines.optimised->sample (testing::basicBank(), testing::basicBank(), nullptr);
            ASSERT_TRUE (std::isfinite (optimised)) << "sample " << n;
            worst = std::max (worst, (double) std::abs (optimised - plain));
            loudest = std::max (loudest, (double) std::abs (plain));
        }
        EXPECT_GT (loudest, 0.01); // the voices are heard throughout
        // The engine's faster functions off the phase path (the drive's among them) and its order of sums
        // keep it within a few float steps of the plain engine; a filter that restarted from stale states
        // or settings would stray by orders of magnitude more.
        EXPECT_LE (worst, 1.0e-5);
    }
}
} // namespace tesk

namespace tesk
{
namespace
{
/** Route slot 1 from `source` into the filter parameter its filter-effects destination `fx` names. */
template <typename E>
void routeIntoFilter (E& e, int source, int fx, float depth)
{
    auto& p = e.parameters;
    p[(size_t) slotParams[0]] = (float) source;
    p[(size_t) slotParams[0] + 1] = 0.0f;
    p[(size_t) slotParams[0] + 2] = depth;
    p[(size_t) slotFxDestination (1)] = (float) fx;
}
} // namespace

// Filters whose settings rest skip their full glide, and bypassed ones skip it while the frame keeps them off,
// as long as every voice's frame gives the same settings. Each case lets the filters settle, then moves what
// that relies on: a setting of the frame, a route that moves a setting voice by voice (and its removal), a
// route that turns from the cutoff to a setting, a restarted voice, silent slots among resting filters, voices
// ending so the sounding slots no longer run in order, a filter fading out to bypass and back, a settled cutoff
// or resonance (whose coefficients the lanes keep) moving again, a stolen voice's filters fading in while the
// others' have settled, a type the lanes did not mix before (they mix only the types some filter weighs).
// Every filter's smoothed cutoff, wet amount and priming must stay the plain engine's to the bit after every
// sample, and the output within 1e-5.
TEST (VoiceFilterPass, FiltersThatRestFollowEveryChangeOfTheirSettings)
{
    struct Step
    {
        int atSample;
        int param;     // -1: strike the chord again; -2: route key tracking into `value`'s destination; -3: no route;
                       // -4: silence every voice and strike five, so three slots stay silent beside sounding ones;
                       // -5: release voices 2 and 5, so the sounding slots no longer run in order;
                       // -6: strike note `value`, new to the chord, so it steals one voice alone
        float value;
    };
    struct RestCase
    {
        const char* name;
        bool filter2On;
        std::vector<Step> steps;
    };
    const RestCase cases[] = {
        { "resonance, drive and type of filter 1 moved", false,
          { { 3000, 291, 0.8f }, { 3600, 292, 9.0f }, { 4200, 289, 4.0f }, { 4800, 291, 0.8f } } },
        { "filter 2 switched on and off while filter 1 rests", false,
          { { 3000, 295, 1.0f }, { 3400, 299, 6.0f }, { 3800, 295, 0.0f }, { 13000, 295, 1.0f } } },
        { "filter 2's mix to nothing and its type", true,
          { { 3000, 300, 0.0f }, { 12500, 296, 5.0f }, { 12800, 300, 0.6f } } },
        { "a route moves filter 1's resonance voice by voice, then stops", true,
          { { 3000, -2, 2.0f }, { 4000, 291, 0.7f }, { 5000, -3, 0.0f }, { 5600, 292, 3.0f } } },
        { "a route moves filter 2's mix voice by voice, then stops", true,
          { { 3000, -2, 8.0f }, { 4500, -3, 0.0f }, { 5000, 300, 0.9f } } },
        { "a route into filter 1's cutoff leaves its settings shared", true,
          { { 3000, -2, 1.0f }, { 3500, 291, 0.2f } } },
        { "a route moves from filter 1's cutoff to its resonance, as many routes as before", true,
          { { 3000, -2, 1.0f }, { 4000, -2, 2.0f }, { 4600, 291, 0.6f } } },
        { "voices restarted while their filters rest", true,
          { { 3000, -1, 0.0f }, { 3001, 291, 0.3f }, { 5000, -1, 0.0f } } },
        { "five voices of eight, then eight again", true,
          { { 3000, -4, 0.0f }, { 7500, 291, 0.6f }, { 9000, -1, 0.0f } } },
        { "voices 2 and 5 end while the others rest", true,
          { { 2900, 25, 0.01f }, { 3000, -5, 0.0f }, { 9000, 291, 0.6f }, { 12000, -1, 0.0f } } },
        { "settled cutoffs move, then a settled resonance", true,
          { { 6000, 290, 2500.0f }, { 9000, 297, 150.0f }, { 11000, 291, 0.9f }, { 13000, 298, 0.8f } } },
        { "one stolen voice fades its filters in beside settled ones", true,
          { { 12000, -6, 90.0f }, { 12500, -6, 93.0f }, { 12600, -6, 96.0f } } },
        { "filter 1 faded to bypass and back", true,
          { { 3000, 288, 0.0f }, { 13000, 293, 0.5f }, { 13500, 288, 1.0f }, { 13600, -1, 0.0f } } },
        { "filter 2 turns to a 24 dB high-pass beside a resting filter 1, a stolen voice primes on it", true,
          { { 3000, 296, 3.0f }, { 6000, -6, 90.0f }, { 9000, 296, 0.0f } } },
        { "filter 1 turns to a 12 dB high-pass, fades to bypass and comes back on as one", true,
          { { 3000, 289, 2.0f }, { 4000, 288, 0.0f }, { 14000, 288, 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SideBySide engines;
        engines.both ([&c] (auto& e)
        {
            auto& p = e.parameters;
            p[288] = 1.0f; p[289] = 1.0f; p[290] = 1200.0f; p[291] = 0.4f; p[292] = 0.0f; p[293] = 1.0f;
            p[294] = 0.5f; // key tracking: each voice its own cutoff
            p[295] = c.filter2On ? 1.0f : 0.0f; p[296] = 2.0f; p[297] = 400.0f; p[298] = 0.3f; p[299] = 0.0f;
            p[300] = 1.0f; p[302] = 0.5f;
            e.prepare (48000.0);
            strikeChord (e);
        });

        double worst = 0.0, loudest = 0.0;
        for (int n = 0; n < 16000; ++n)
        {
            for (const auto& step : c.steps)
                if (step.atSample == n)
                    engines.both ([&step] (auto& e)
                    {
                        if (step.param == -1)
                            strikeChord (e);
                        else if (step.param == -2)
                            routeIntoFilter (e, sourceKeyTracking, (int) step.value, 0.6f);
                        else if (step.param == -3)
                            routeIntoFilter (e, sourceOff, 0, 0.0f);
                        else if (step.param == -5)
                        {
                            e.midi (juce::MidiMessage::noteOff (1, 40 + 5 * 2));
                            e.midi (juce::MidiMessage::noteOff (1, 40 + 5 * 5));
                        }
                        else if (step.param == -6)
                            e.noteOn ((int) step.value, 0.8f, 1);
                        else if (step.param == -4)
                        {
                            e.panic();
                            for (const int note : { 40, 50, 55, 65, 75 })
                                e.noteOn (note, 0.8f, 1);
                        }
                        else
                            e.parameters[(size_t) step.param] = step.value;
                    });
            const float plain = engines.plain->sample (testing::basicBank(), testing::basicBank(), nullptr);
            const float optimised = engines.optimised->sample (testing::basicBank(), testing::basicBank(), nullptr);
            worst = std::max (worst, (double) std::abs (optimised - plain));
            loudest = std::max (loudest, (double) std::abs (plain));
            for (int v = 0; v < Engine::numVoices; ++v)
                for (int f = 0; f < 3; ++f)
                {
                    const auto& mine = engines.optimised->voices[v].filters[f];
                    const auto& theirs = engines.plain->voices[v].filters[f];
                    ASSERT_EQ (std::bit_cast<uint32_t> (mine.cutoff), std::bit_cast<uint32_t> (theirs.cutoff))
                        << "voice " << v << " filter " << f << " at sample " << n;
                    ASSERT_EQ (std::bit_cast<uint32_t> (mine.wet), std::bit_cast<uint32_t> (theirs.wet))
                        << "voice " << v << " filter " << f << " at sample " << n;
                    ASSERT_EQ (mine.primed, theirs.primed) << "voice " << v << " filter " << f << " at sample " << n;
                }
        }
        EXPECT_GT (loudest, 0.01);
        EXPECT_LE (worst, 1.0e-5);
    }
}
} // namespace tesk
