// The routes of a voice's step run side by side; each lane must come out as the route-by-route pass makes it,
// to the bit: amount = source x depth x range x gain in that order, the quantiser's snap where the route asks,
// then std::clamp (base + amount, minimum, maximum). Every source number (both halves of the source table),
// sums past either end, a NaN source, a negative zero, quantised lanes in both scales, and seeded random
// routes whose products round differently when regrouped, in the lanes the processor chooses and one by one.
// The voice's frame row takes the results of the lanes it lists, any of the sixteen, in its order.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/lanes/RouteLaneSums.h"

namespace tesk::testing
{
namespace
{
struct LaneCase
{
    const char* name;
    int count;
    bool quantised;   // every third live lane quantised
    bool minorScale;
    float sourceScale; // the table's values lie in +-sourceScale
    float nanSource;  // table entry 14 is NaN when non-zero
};

/** What the route-by-route pass gives lane `i`. */
float routeByRoute (const RouteLanes& lanes, const RouteSourceTable& table, const float* bases, bool minorScale, int i)
{
    float amount = table.values[lanes.source[i]] * lanes.depth[i] * lanes.range[i] * lanes.gain[i];
    if (lanes.quantise[i])
        amount = minorScale ? quantiseMinor (amount) : quantiseSemitone (amount);
    return std::clamp (bases[i] + amount, lanes.minimum[i], lanes.maximum[i]);
}

void fillCase (const LaneCase& c, std::mt19937& random, RouteLanes& lanes, RouteSourceTable& table, float* bases)
{
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    lanes = RouteLanes {};
    lanes.count = c.count;
    for (int n = 0; n < 15; ++n)
        table.values[n] = n == 0 ? 0.0f : unit (random) * c.sourceScale;
    if (c.nanSource != 0.0f)
        table.values[14] = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < c.count; ++i)
    {
        lanes.source[i] = (int32_t) ((i + (int) (random() % 15u)) % 15);
        lanes.depth[i] = unit (random);
        lanes.range[i] = 1.0f + 47.0f * (unit (random) + 1.0f);
        lanes.gain[i] = i % 4 == 0 ? 1.0f : 0.5f + 0.5f * unit (random);
        lanes.minimum[i] = -0.5f * lanes.range[i];
        lanes.maximum[i] = 0.5f * lanes.range[i];
        lanes.quantise[i] = c.quantised && i % 3 == 1;
        lanes.anyQuantised = lanes.anyQuantised || lanes.quantise[i];
        bases[i] = lanes.maximum[i] * unit (random);
    }
    // Lane 0 reads source 0 onto a negative zero: the sum must keep the sign the clamp leaves.
    lanes.source[0] = 0;
    bases[0] = -0.0f;
}
} // namespace

TEST (RouteLaneSums, EveryLaneIsTheRouteByRouteResultToTheBit)
{
    const LaneCase cases[] {
        { "four routes", 4, false, false, 1.0f, 0.0f },
        { "twelve routes, past both ends", 12, false, false, 40.0f, 0.0f },
        { "every lane", 16, false, false, 1.0f, 0.0f },
        { "a NaN source", 16, false, false, 1.0f, 1.0f },
        { "quantised to semitones", 12, true, false, 3.0f, 0.0f },
        { "quantised to the minor scale", 12, true, true, 3.0f, 0.0f },
    };
    std::mt19937 random (20261214u);
    for (const auto& c : cases)
        for (int round = 0; round < 400; ++round)
        {
            RouteLanes lanes;
            RouteSourceTable table;
            alignas (32) float bases[RouteLanes::width] {};
            fillCase (c, random, lanes, table, bases);
            float chosen[RouteLanes::width], oneByOne[RouteLanes::width];
            int32_t frameLanes[RouteLanes::width] {};
            for (int n = 0; n < RouteFrameRow::entries; ++n)
                frameLanes[n] = (int32_t) (random() % (uint32_t) RouteLanes::width);
            float chosenRow[RouteFrameRow::entries], oneByOneRow[RouteFrameRow::entries];
            routeLaneSums (lanes, table, bases, c.minorScale, chosen, { frameLanes, chosenRow });
            routeLaneSumsOneByOne (lanes, table, bases, c.minorScale, oneByOne, { frameLanes, oneByOneRow });
            for (int i = 0; i < c.count; ++i)
            {
                const auto want = std::bit_cast<uint32_t> (routeByRoute (lanes, table, bases, c.minorScale, i));
                ASSERT_EQ (std::bit_cast<uint32_t> (chosen[i]), want) << c.name << ", round " << round << ", lane " << i;
                ASSERT_EQ (std::bit_cast<uint32_t> (oneByOne[i]), want) << c.name << ", round " << round << ", lane " << i;
            }
            for (int n = 0; n < RouteFrameRow::entries; ++n)
            {
                const auto want = std::bit_cast<uint32_t> (oneByOne[frameLanes[n]]);
                ASSERT_EQ (std::bit_cast<uint32_t> (chosenRow[n]), want) << c.name << ", round " << round << ", entry " << n;
                ASSERT_EQ (std::bit_cast<uint32_t> (oneByOneRow[n]), want) << c.name << ", round " << round << ", entry " << n;
            }
        }
}
} // namespace tesk::testing
