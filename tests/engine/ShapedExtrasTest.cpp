// Oscillators C-F all sounding with shaped phases take a pass of their own through the voices. Random
// sessions seldom give all four a bank, an enable and a shape at once, so these sessions force them: every
// block keeps the four on, over banks of every kind, while the sessions' notes join and leave, their
// shaping, tunes and levels move from block to block (now and then to a neutral shape, which leaves that
// pass), and the phases cross their wraps at every rate. Both engines run in lock step: phases, frequencies
// to the bit (the DC means reach them through FM), the outputs within the tolerance.

#include "EquivalenceSupport.h"

namespace tesk::testing
{
namespace
{
/** A random session whose C-F are all enabled over a bank, and in most blocks all shaped. */
RandomSession allFourShaped (uint32_t seed, double seconds)
{
    auto session = randomSession (seed, seconds);
    std::mt19937 random (seed * 7919u);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const Bank* banks[] { &basicBank(), &sixteenFrameBank(), &noiseBank() };
    for (auto& extra : session.extras)
        extra = banks[random() % 3];
    for (auto& block : session.blocks)
        for (int j = 0; j < 4; ++j)
        {
            const auto first = (size_t) (97 + 9 * j);
            auto& p = block.parameters;
            p[first + 8] = 1.0f;                                // enabled
            p[first + 7] = std::max (p[first + 7], 0.3f);       // heard in the sum
            if (unit (random) < 0.9f)                           // shaped: a bend and, mostly, a distortion
            {
                p[first + 1] = unit (random) * 2.0f - 1.0f;
                if (p[first + 1] == 0.0f)
                    p[first + 1] = 0.5f;
                p[first + 5] = unit (random) < 0.8f ? unit (random) * 2.0f - 1.0f : 0.0f;
            }
            else                                                // neutral: this sample leaves the shared pass
            {
                p[first + 1] = p[first + 2] = p[first + 5] = 0.0f;
                p[first + 3] = 1.0f;
            }
        }
    return session;
}
} // namespace

TEST (ShapedExtras, AllFourShapedMatchTheReference)
{
    const int sessions = underSanitizer ? 2 : 8;
    int audible = 0;
    for (int seed = 301; seed < 301 + sessions; ++seed)
    {
        SCOPED_TRACE (::testing::Message() << "seed " << seed);
        audible += compareSession (allFourShaped ((uint32_t) seed, underSanitizer ? 0.02 : 0.1)) > 1e-3f ? 1 : 0;
    }
    EXPECT_GE (audible, sessions / 2);
}
} // namespace tesk::testing
