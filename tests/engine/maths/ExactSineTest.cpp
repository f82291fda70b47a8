// exact::sines against the library bit for bit: a sweep over the angles the modulators' distortion takes
// (2 pi q for q in [0, 1)) and far beyond the range the lanes cover, then a table of the edges: zeros, tiny
// and huge inputs, every multiple of pi/128 and its neighbours, the coverage limit, non-finite values,
// angles whose sine lies within 1e-3 ulp of a midpoint between two doubles, and angles where the library
// itself does not round to nearest (found against a 113-bit sin).

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/maths/ExactSine.h"
#include "engine/support/Numbers.h"

namespace
{
using tesk::exact::sineLanes;
using tesk::testing::inf;
using tesk::testing::twoPi;

#ifdef NDEBUG
constexpr int sineSweepCount = 4'000'000;
#else
constexpr int sineSweepCount = 100'000; // the sanitizer tree runs unoptimised
#endif

/** Every value of `x` through sines() in groups of sineLanes; returns how many differ from std::sin's bits
    (reporting the first few). */
int sineMismatches (const std::vector<double>& x)
{
    int count = 0;
    for (size_t start = 0; start < x.size(); start += sineLanes)
    {
        double in[sineLanes], out[sineLanes];
        for (int i = 0; i < sineLanes; ++i)
            in[i] = x[std::min (start + (size_t) i, x.size() - 1)];
        tesk::exact::sines (in, (1u << sineLanes) - 1, out);
        for (int i = 0; i < sineLanes; ++i)
        {
            const double expected = std::sin (in[i]);
            if (std::bit_cast<uint64_t> (out[i]) == std::bit_cast<uint64_t> (expected))
                continue;
            if (++count <= 5)
                ADD_FAILURE() << std::hexfloat << "sin " << in[i] << ": " << out[i] << ", library " << expected;
        }
    }
    return count;
}

TEST (ExactSine, MatchesTheLibraryOverTheDistortionAnglesAndBeyond)
{
    std::mt19937_64 random (20261214);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::vector<double> x;
    x.reserve (sineSweepCount);
    for (int n = 0; n < sineSweepCount; ++n)
    {
        const double q = unit (random);
        switch (n % 8)
        {
            case 0: x.push_back (twoPi * (3.0 * q - 1.0)); break;               // a pulled-back or pushed phase
            case 1: x.push_back ((2.0 * q - 1.0) * 1100.0); break;              // across the coverage limit
            case 2: x.push_back (std::ldexp (1.0 + q, (int) (n % 80) - 40)); break; // binades, tiny to huge
            default: x.push_back (twoPi * q); break;                            // the usual phase
        }
    }
    EXPECT_EQ (sineMismatches (x), 0);
}

TEST (ExactSine, MatchesTheLibraryAtTheEdges)
{
    std::vector<double> x { 0.0, -0.0, 0x1p-1074, -0x1p-1074, 0x1p-1022, 1e-300, 0x1p-30, -0x1p-27, 0x1p-10,
                            -0x1p-10, 0x1.0000000000001p-10, 1024.0, -1024.0, std::nextafter (1024.0, 2048.0),
                            std::nextafter (-1024.0, -2048.0), 1025.0, 0x1p20, -0x1p30, 1e15, 1e22, 0x1p60,
                            1e300, std::numeric_limits<double>::max(), inf, -inf,
                            std::numeric_limits<double>::quiet_NaN(),
                            // sin within 1e-3 ulp of a midpoint
                            0x1.0109d79cf8ed8p+2, 0x1.878812caa8e59p+2, 0x1.30c1c32161795p+2, 0x1.77868428c2e44p-4,
                            0x1.9ad5d7c75c8e5p+1, 0x1.6f45d32bbbe7cp+2, 0x1.cbeb80d61733cp+1, 0x1.35c958c1cd9abp+0,
                            -0x1.e86f0eacfdb8ep+9, 0x1.62817c61fd15ap+9,
                            // the library's result more than half an ulp from the true sine
                            0x1.acc9e4e752a1bp+1, 0x1.aca1470c51d5p+1, 0x1.05c591063cfdfp-3, 0x1.a4d26adbaca46p+1,
                            0x1.8459797ede4eap+2, 0x1.65177fa80e7e7p-3, 0x1.3452cc07ddee7p-3, 0x1.e3ef4511a28f8p+8 };
    // Every multiple of pi/128 over two turns either way (pi and 2 pi among them) and a few doubles either side.
    for (int k = -512; k <= 512; ++k)
    {
        const double centre = k * (twoPi / 256.0);
        double below = centre, above = centre;
        x.push_back (centre);
        for (int n = 0; n < 4; ++n)
        {
            below = std::nextafter (below, -inf);
            above = std::nextafter (above, inf);
            x.push_back (below);
            x.push_back (above);
        }
    }
    EXPECT_EQ (sineMismatches (x), 0);
}

TEST (ExactSine, WritesOnlyTheWantedLanes)
{
    const double x[sineLanes] { 0.5, 1.0, -2.0, 3.0, 1e22, 0.0, 6.0, std::numeric_limits<double>::quiet_NaN() };
    struct Case
    {
        unsigned wanted;
        bool library;
    };
    for (const Case& c : { Case { 0x00, false }, Case { 0xff, false }, Case { 0x5a, false }, Case { 0x81, false },
                           Case { 0x3c, true }, Case { 0xff, true } })
    {
        double out[sineLanes];
        std::fill (out, out + sineLanes, 42.0);
        if (c.library)
            tesk::exact::librarySines (x, c.wanted, out);
        else
            tesk::exact::sines (x, c.wanted, out);
        for (int i = 0; i < sineLanes; ++i)
        {
            const double expected = (c.wanted >> i & 1u) != 0 ? std::sin (x[i]) : 42.0;
            EXPECT_EQ (std::bit_cast<uint64_t> (out[i]), std::bit_cast<uint64_t> (expected))
                << "lanes " << c.wanted << (c.library ? " (library)" : "") << ", lane " << i;
        }
    }
}
TEST (ExactSine, DistortsAsOneOscillatorDoes)
{
    // Amounts that distort, that do not (0) and a NaN, over points from pulled-back to pushed phases, with every
    // count of lanes in use; the lanes from `used` on must stay whatever their amount.
    const float amounts[] { 0.0f, 0.3f, -1.0f, 1.0f, 1e-30f, std::numeric_limits<float>::quiet_NaN(), 0.7f, -0.05f };
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> phase (-1.0, 2.0);
    int differing = 0;
    for (int n = 0; n < sineSweepCount / sineLanes; ++n)
    {
        const int used = n % (sineLanes + 1);
        double point[sineLanes], expected[sineLanes];
        float amount[sineLanes];
        for (int i = 0; i < sineLanes; ++i)
        {
            point[i] = phase (random);
            amount[i] = amounts[(size_t) (n + 3 * i) % std::size (amounts)];
            expected[i] = i < used && amount[i] != 0.0f ? point[i] + 0.45 * (double) amount[i] * std::sin (twoPi * point[i])
                                                        : point[i];
        }
        double plain[sineLanes];
        std::copy (point, point + sineLanes, plain);
        tesk::exact::distort (point, amount, used);
        tesk::exact::libraryDistort (plain, amount, used);
        for (int i = 0; i < sineLanes; ++i)
            for (const double got : { point[i], plain[i] })
                if (std::bit_cast<uint64_t> (got) != std::bit_cast<uint64_t> (expected[i]) && ++differing <= 5)
                    ADD_FAILURE() << std::hexfloat << "lane " << i << " of " << used << ", amount " << amount[i] << ": "
                                  << got << ", one oscillator " << expected[i];
    }
    EXPECT_EQ (differing, 0);
}
} // namespace
