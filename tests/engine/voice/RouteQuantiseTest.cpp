// The semitone quantiser of sequencer routes rounds without the library call; it must still round every
// float exactly as std::round does: halves away from zero, signed zeros kept, huge and non-finite values
// passed on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/voice/ModulationSources.h"

namespace tesk::testing
{
namespace
{
TEST (RouteQuantise, SemitonesRoundExactlyLikeTheLibrary)
{
    // Halves away from zero, signed zeros kept, every float in a dense sweep and the awkward neighbours.
    std::vector<float> xs { 0.5f, -0.5f, 2.5f, -2.5f, 0.49999997f, -0.49999997f, -0.0f, 0.0f, -0.3f, 1.0e7f, -1.0e7f,
                            8388607.5f, 3.0e38f, std::numeric_limits<float>::infinity() };
    for (int i = -200000; i <= 200000; ++i)
        xs.push_back ((float) i * 0.00037f);
    for (float x : xs)
    {
        const float got = quantiseSemitone (x);
        const float want = std::round (x);
        EXPECT_EQ (std::signbit (got), std::signbit (want)) << x;
        EXPECT_EQ (got, want) << x;
    }
    EXPECT_TRUE (std::isnan (quantiseSemitone (std::numeric_limits<float>::quiet_NaN())));
}
} // namespace
} // namespace tesk::testing
