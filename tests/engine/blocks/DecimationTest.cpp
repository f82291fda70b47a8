#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/blocks/Decimation.h"
#include "engine/support/Numbers.h"
#include "engine/support/SameBits.h"

namespace tesk
{
namespace
{
/** The rounding decimateReversed() promises, one product at a time: each of its two runs over the ring
    sums product i into partial sum i mod 8, the eight are added pairwise, then the runs are added. */
float eightPartialSums (const float (&reversedTaps)[decimationTapCount], const float (&history)[decimationTapCount],
                        int write)
{
    const int newest = (write > 0 && write <= decimationTapCount) ? write : decimationTapCount;
    auto run = [] (const float* a, const float* b, int n)
    {
        float p[8] {};
        for (int i = 0; i < n; ++i)
            p[i % 8] += a[i] * b[i];
        return ((p[0] + p[4]) + (p[1] + p[5])) + ((p[2] + p[6]) + (p[3] + p[7]));
    };
    return run (history + newest, reversedTaps, decimationTapCount - newest)
           + run (history, reversedTaps + (decimationTapCount - newest), newest);
}

using testing::sameBits;

bool sameSum (float expected, float got)
{
    return sameBits (expected, got) || (std::isnan (expected) && std::isnan (got));
}

/** The designed taps, and the same taps newest-first as the decimators take them. */
struct Taps
{
    float taps[decimationTapCount];
    float reversed[decimationTapCount];

    Taps()
    {
        designDecimationTaps (taps);
        for (int k = 0; k < decimationTapCount; ++k)
            reversed[k] = taps[decimationTapCount - 1 - k];
    }
};

/** A ring's contents: audio or values far apart in size, with one special value where `special` >= 0. */
struct Fill
{
    const char* what;
    int special;
    float value;
    bool wideRange;

    void into (float (&ring)[decimationTapCount], std::mt19937& random) const
    {
        std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
        std::uniform_int_distribution<int> exponent (-30, 30);
        for (auto& x : ring)
            x = wideRange ? std::ldexp (unit (random), exponent (random)) : unit (random);
        if (special >= 0)
            ring[special] = value;
    }
};

using testing::floatInf;
using testing::floatNan;

// The engines' output is compared with a plain reference to a tolerance, but the decimator's own rounding
// is fixed: every ring position, on ordinary audio, on values far apart in size (where the order of the
// additions shows) and with infinities, NaNs and signed zeros, gives exactly the documented sum's bits.
TEST (Decimation, ReversedSumKeepsItsRoundingAtEveryRingPosition)
{
    const Taps t;
    const auto& reversed = t.reversed;
    std::mt19937 random (7);
    const Fill fills[] {
        { "audio", -1, 0.0f, false },       { "wide range", -1, 0.0f, true },  { "an infinity", 100, floatInf, false },
        { "a NaN", 262, floatNan, false },  { "negative zero", 5, -0.0f, false },
    };
    for (const auto& fill : fills)
    {
        SCOPED_TRACE (fill.what);
        float history[decimationTapCount];
        fill.into (history, random);
        for (int write = -1; write <= decimationTapCount + 1; ++write)
        {
            const float expected = eightPartialSums (reversed, history, write);
            const float got = decimateReversed (reversed, history, write);
            ASSERT_TRUE (sameSum (expected, got))
                << "write " << write << ": " << expected << " vs " << got;
        }
    }

    float silence[decimationTapCount] {};
    EXPECT_TRUE (sameBits (decimateReversed (reversed, silence, 17), 0.0f));
}

// The mirrored ring's one straight run: at every ring position the documented eight partial sums over the
// oldest-to-newest values to the bit, special values included, and the one-by-one sum to float rounding.
TEST (Decimation, MirroredRingSumsItsOneRunAtEveryRingPosition)
{
    const Taps t;
    const auto& reversed = t.reversed;
    std::mt19937 random (11);
    const Fill fills[] {
        { "audio", -1, 0.0f, false },       { "wide range", -1, 0.0f, true },  { "an infinity", 0, floatInf, false },
        { "a NaN", 262, floatNan, false },  { "negative zero", 131, -0.0f, false },
    };
    for (const auto& fill : fills)
    {
        SCOPED_TRACE (fill.what);
        float ring[decimationTapCount];
        fill.into (ring, random);
        // Written value by value, as the engine writes: each at i and at i + 263.
        float mirrored[mirroredRingLength] {};
        for (int i = 0; i < decimationTapCount; ++i)
            mirrored[i] = mirrored[i + decimationTapCount] = ring[i];
        for (int write = 0; write < decimationTapCount; ++write)
        {
            float p[8] {};
            for (int m = 0; m < decimationTapCount; ++m)
                p[m % 8] += reversed[m] * ring[(write + m) % decimationTapCount];
            const float expected = ((p[0] + p[4]) + (p[1] + p[5])) + ((p[2] + p[6]) + (p[3] + p[7]));
            const float got = decimateMirrored (reversed, mirrored, write);
            ASSERT_TRUE (sameSum (expected, got))
                << "write " << write << ": " << expected << " vs " << got;
            if (! fill.wideRange && fill.special < 0)
            {
                ASSERT_NEAR (got, decimate (t.taps, ring, write), 1e-6f) << "write " << write;
            }
        }
    }
}
} // namespace
} // namespace tesk
