// The modulator's bend in lanes against the library's pow, bit for bit: the edges where the lanes must hand
// over to the library, a sweep of the points and exponents the engine bends with, and a sweep aimed at the
// inputs whose power lies nearest a midpoint between two doubles, where trusting a value the library would
// not return shows first. Every lane that does not bend must keep its point.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/maths/ExactPow.h"
#include "engine/support/EngineTestSupport.h"
#include "engine/support/Numbers.h"

namespace
{
using tesk::exact::powLanes;
namespace powprobe = tesk::exact::powprobe;

using tesk::testing::inf;
using tesk::testing::nan;

struct Input
{
    double q, exponent;
};

/** Bends every input in lanes of eight (all lanes bending) and counts the lanes whose bits differ from
    std::pow's, reporting the first few. */
int powMismatches (const std::vector<Input>& inputs)
{
    int count = 0;
    for (size_t start = 0; start < inputs.size(); start += powLanes)
    {
        alignas (32) double q[powLanes], exponent[powLanes];
        alignas (32) float bend[powLanes];
        const int used = (int) std::min ((size_t) powLanes, inputs.size() - start);
        for (int i = 0; i < powLanes; ++i)
        {
            const Input& in = inputs[start + (size_t) std::min (i, used - 1)];
            q[i] = in.q;
            exponent[i] = in.exponent;
            bend[i] = 0.5f;
        }
        tesk::exact::bend (q, exponent, bend, used);
        for (int i = 0; i < used; ++i)
        {
            const Input& in = inputs[start + (size_t) i];
            const double expected = std::pow (in.q, in.exponent);
            if (std::bit_cast<uint64_t> (q[i]) != std::bit_cast<uint64_t> (expected) && ++count <= 5)
                ADD_FAILURE() << std::hexfloat << "pow (" << in.q << ", " << in.exponent << ") gave " << q[i]
                              << ", the library " << expected;
        }
    }
    return count;
}

/** The exponents the bend takes: (double) of the float 2^(2 c) for c in [-1, 1]. */
double engineExponent (std::mt19937_64& random)
{
    const float bend = std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
    return (double) std::exp2 (2.0f * bend);
}

/** Points as the wrapped phase gives them, most uniform in [0, 1), some crowded towards 0 and towards 1. */
double enginePoint (std::mt19937_64& random)
{
    const double u = std::uniform_real_distribution<double> (0.0, 1.0) (random);
    switch (random() % 8)
    {
        case 0: return std::ldexp (0.5 + 0.5 * u, -(int) (random() % 40));
        case 1: return 1.0 - std::ldexp (1.0, -53) * (double) (1 + random() % 4096);
        default: return u;
    }
}

/** The sweep's count: the sanitizer tree runs unoptimised and under ASan. */
constexpr size_t sweepCount (size_t release)
{
    return tesk::testing::underSanitizer ? release / 40 : release;
}

TEST (ExactPow, EdgeCasesGiveTheLibrarysBits)
{
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double tiny = 0x1p-20;
    const std::vector<Input> table {
        { 0.0, 0.25 }, { 0.0, 4.0 }, { -0.0, 1.0 }, { smallest, 0.25 }, { smallest, 4.0 },
        { 0x1p-1022, 0.25 }, { std::nextafter (tiny, 0.0), 0.25 }, { tiny, 0.25 }, { std::nextafter (tiny, 1.0), 4.0 },
        { 0.5, 0.25 }, { 0.5, 1.0 }, { 0.5, 4.0 }, { 0.5, 3.0 }, { 0.75, 2.0 }, { 0.375, 3.0 },
        { 1.0 - 0x1p-53, 0.25 }, { 1.0 - 0x1p-53, 4.0 }, { 1.0 - 0x1p-52, (double) 1.0000001f }, { 1.0, 2.5 },
        { 0.3, 1.0 }, { 0.3, (double) 1.0000001f }, { 0.3, (double) 0.99999994f }, { 0.7, 0x1p-149 }, { 0.7, -0x1p-149 },
        { 0.7, 0.0 }, { 0.7, -0.0 }, { 0.7, -4.0 }, { 0.7, 16.0 }, { 0.7, 16.5 }, { 0.7, -16.5 }, { 0x1p-1000, 4.0 },
        { 1e-300, 2.5 }, { 3.0, 4.0 }, { 1e300, 2.0 },
        { nan, 2.0 }, { 0.5, nan }, { inf, 2.0 }, { 0.5, inf }, { 0.5, -inf }, { -inf, 2.0 },
        { -0.5, 2.0 }, { -0.5, 0.25 }, { -1e-300, 0.5 },
        // powers found by the double-double within 1e-3 ulp of a midpoint, checked with libquadmath's powq;
        // the library rounds the first two down and the last two up
        { 0x1.3cb69463e63fap-2, 0x1.621a56p-1 }, { 0x1.98e18c5316cc3p-1, 0x1.8df03cp+1 },
        { 0x1.ec01869371771p-1, 0x1.eee46ep-2 }, { 0x1.0b4ce48f6f478p-3, 0x1.4b5276p-2 },
    };
    EXPECT_EQ (powMismatches (table), 0);
}

TEST (ExactPow, LanesThatDoNotBendKeepTheirPoints)
{
    alignas (32) double q[powLanes], exponent[powLanes];
    alignas (32) float bend[powLanes] { 0.5f, 0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.0f, 0.5f, 0.5f };
    for (int i = 0; i < powLanes; ++i)
    {
        q[i] = 0.1 + 0.1 * i;
        exponent[i] = 2.5;
    }
    const int used = 6; // lanes 6 and 7 bend but are not in use
    tesk::exact::bend (q, exponent, bend, used);
    for (int i = 0; i < powLanes; ++i)
    {
        const double point = 0.1 + 0.1 * i;
        const bool bends = i < used && bend[i] != 0.0f;
        EXPECT_EQ (std::bit_cast<uint64_t> (q[i]), std::bit_cast<uint64_t> (bends ? std::pow (point, 2.5) : point)) << i;
    }
}

TEST (ExactPow, SweepOfTheEnginesBendsGivesTheLibrarysBits)
{
    std::mt19937_64 random (20261214);
    std::vector<Input> inputs (sweepCount (3'000'000));
    for (size_t n = 0; n < inputs.size(); ++n)
    {
        // one input in eight with any exponent the lanes cover, and some beyond
        const double exponent = n % 8 == 0 ? std::uniform_real_distribution<double> (-17.0, 17.0) (random)
                                           : engineExponent (random);
        inputs[n] = { enginePoint (random), exponent };
    }
    EXPECT_EQ (powMismatches (inputs), 0);

    // On a machine with the lanes, they must decide nearly nine lanes in ten (the library's error bound leaves
    // about one in ten to it); fewer means the lanes stopped paying.
    size_t decided = 0;
    for (size_t start = 0; start + powprobe::width <= inputs.size(); start += powprobe::width)
    {
        double q[powprobe::width], exponent[powprobe::width], out[powprobe::width];
        for (int i = 0; i < powprobe::width; ++i)
        {
            q[i] = inputs[start + (size_t) i].q;
            exponent[i] = inputs[start + (size_t) i].exponent;
        }
        decided += (size_t) std::popcount (powprobe::trusted (q, exponent, out));
    }
    if (decided != 0)
    {
        EXPECT_GT ((double) decided / (double) inputs.size(), 0.85);
    }
}

TEST (ExactPow, PowersNearestAMidpointGiveTheLibrarysBits)
{
    // Where the true power lies within 0.01 ulp of a midpoint the library, within about 0.51 ulp, may round
    // either way: those are the lanes a too trusting decision gets wrong.
    std::mt19937_64 random (7);
    std::vector<Input> nearMidpoint;
    const size_t wanted = sweepCount (40'000);
    for (size_t tries = 0; nearMidpoint.size() < wanted && tries < 100 * wanted; ++tries)
    {
        double q[powprobe::width], exponent[powprobe::width], hi[powprobe::width], lo[powprobe::width];
        for (int i = 0; i < powprobe::width; ++i)
        {
            q[i] = enginePoint (random);
            exponent[i] = engineExponent (random);
        }
        const uint32_t covered = powprobe::estimate (q, exponent, hi, lo);
        if (covered == 0)
            GTEST_SKIP() << "no AVX2 and FMA: every lane calls the library";
        for (int i = 0; i < powprobe::width; ++i)
        {
            int e = 0;
            std::frexp (hi[i], &e);
            const double ulps = std::abs (lo[i]) / std::ldexp (1.0, e - 53);
            if ((covered >> i & 1) != 0 && std::abs (ulps - 0.5) < 0.01 && nearMidpoint.size() < wanted)
                nearMidpoint.push_back ({ q[i], exponent[i] });
        }
    }
    ASSERT_EQ (nearMidpoint.size(), wanted);
    EXPECT_EQ (powMismatches (nearMidpoint), 0);
}
} // namespace
