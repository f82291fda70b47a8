#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#include "SideBySide.h"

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
        const auto strike = [] (auto& e)
        {
            for (int v = 0; v < Engine::numVoices; ++v)
                e.noteOn (40 + 5 * v, 0.8f, 1);
        };
        engines.both ([&c, &strike] (auto& e)
        {
            auto& p = e.parameters;
            p[288] = 1.0f; p[289] = 1.0f; p[290] = 1500.0f; p[291] = 0.5f; p[292] = c.driveDb; p[293] = 1.0f;
            p[295] = 1.0f; p[296] = 2.0f; p[297] = 300.0f; p[298] = 0.3f; p[299] = c.driveDb; p[300] = 1.0f;
            p[302] = 0.5f; // half the voice through filter 2 after filter 1, half through filter 2 alone
            e.prepare (48000.0);
            strike (e);
        });

        double worst = 0.0, loudest = 0.0;
        for (int n = 0; n < 2000 + 2 * fadeOut; ++n)
        {
            for (const auto& change : c.changes)
                if (change.atSample == n)
                    engines.both ([&change, &strike] (auto& e)
                    {
                        if (change.param < 0)
                            strike (e);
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
