// The shaped pair's held bend exponents. A route moves the bends every step, so the lanes' exponents come from
// a small memory of recent bends; whatever the bends do from step to step (all lanes alike, every lane its own,
// more distinct bends than the memory holds, bends that return, zeros of either sign, non-finite values),
// each lane must hold the bits curveExponent gives its bend of the moment, for each oscillator apart.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/lanes/ShapedPairHold.h"

namespace
{
using tesk::detail::readLanes;
using tesk::detail::ShapedPairHold;

/** Oscillator o's held exponents against the library's for `bends`, after the voice render's check. */
void expectExponentsOf (ShapedPairHold& hold, int o, const float* bends, const char* name, int step)
{
    if (! hold.bendsStand (o, bends))
        hold.holdBends (o, bends);
    for (int i = 0; i < readLanes; ++i)
        ASSERT_EQ (std::bit_cast<uint64_t> (hold.exponent[o][i]),
                   std::bit_cast<uint64_t> ((double) tesk::curveExponent (bends[i])))
            << name << ": oscillator " << o << ", lane " << i << ", step " << step << ", bend " << bends[i];
}
} // namespace

TEST (PairBendExponents, EveryLaneTakesTheExponentOfItsBendOfTheMoment)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float odd[] { 0.0f, -0.0f, nan, -nan, inf, -inf, 1e-40f, -1e-40f, 0.3f, -0.3f, 1.0f, -1.0f };
    struct Case
    {
        const char* name;
        float (*bend) (int n, int i, const float* odd);
    };
    const Case cases[] {
        { "every lane alike, moving every step", [] (int n, int, const float*) { return 0.4f * std::sin (0.07f * (float) n); } },
        { "every lane its own, moving every step", [] (int n, int i, const float*) { return 0.1f * (float) i - 0.01f * (float) n; } },
        { "two bends taking turns in each lane", [] (int n, int i, const float*) { return (n + i) % 2 ? 0.25f : -0.75f; } },
        { "a few bends returning in shifting lanes", [] (int n, int i, const float*) { return 0.125f * (float) ((n * 3 + i) % 6) - 0.3f; } },
        { "zeros of either sign and non-finite bends", [] (int n, int i, const float* edge) { return edge[(n * 5 + i) % 12]; } },
        { "still, then moving mid-note", [] (int n, int i, const float*) { return n < 20 ? 0.6f : 0.6f - 0.003f * (float) (n - 20 + i); } },
    };
    for (const auto& c : cases)
    {
        ShapedPairHold hold;
        for (int n = 0; n < 60; ++n)
            for (int o = 0; o < 2; ++o) // the two oscillators step in turn, with bends of opposite sign
            {
                float bends[readLanes];
                for (int i = 0; i < readLanes; ++i)
                    bends[i] = o == 0 ? c.bend (n, i, odd) : -c.bend (n, i, odd);
                expectExponentsOf (hold, o, bends, c.name, n);
                if (HasFatalFailure())
                    return;
            }
    }
}
