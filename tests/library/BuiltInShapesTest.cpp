/*
 * Checks the two built-in shape lists, waveShapes and motionShapes. Each list is called as (shape
 * index, phase) and returns a float. The tests cover the names by position, values at chosen
 * phases, the exact partials of the additive wave shapes measured over one 1024-sample cycle,
 * phase wrapping, and silence for shape indices outside 0–9.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LibraryTestSupport.h"
#include "library/BuiltInShapes.h"

namespace
{
using tesk::motionShapes;
using tesk::waveShapes;
} // namespace

TEST (BuiltInShapes, NamesAreInListOrder)
{
    // The names are compared position by position, because a shape's position in its list is the
    // shape number passed to the call operator.
    const std::vector<std::string> waves { "Sine", "Triangle", "Saw", "Square", "Pulse 25%", "Pulse 12.5%", "Organ", "Metallic", "Bell", "Hollow" };
    const std::vector<std::string> motions { "Sine", "Triangle", "Ramp up", "Ramp down", "Square", "Steps 4", "Steps 8", "Pulse 25%", "Curve up", "Curve down" };
    for (int s = 0; s < 10; ++s)
    {
        EXPECT_EQ (waveShapes.names[(size_t) s], waves[(size_t) s]);
        EXPECT_EQ (motionShapes.names[(size_t) s], motions[(size_t) s]);
    }
}

TEST (BuiltInShapes, ValuesAtLandmarkPhases)
{
    // Each case refers to one of the two lists, so a single table can check both.
    struct Case
    {
        const tesk::BuiltInShapes& list;
        int shape;
        double phase;
        float expected;
    };
    // Several phases sit just either side of a jump, and they show that each jump point belongs to
    // the low half. For example, Square gives +1 at 0.499 and −1 at 0.5. Organ at 0.25 gives
    // 1/1.8, which is what sine partials 1, 2 and 4 give, since the second and fourth are zero
    // there. Steps 4 at 0.3 falls on the second of the levels −1, −1/3, 1/3, 1.
    const Case cases[] {
        { waveShapes, 0, 0.25, 1.0f },    { waveShapes, 1, 0.0, -1.0f },     { waveShapes, 1, 0.5, 1.0f },
        { waveShapes, 2, 0.0, -1.0f },    { waveShapes, 2, 0.75, 0.5f },     { waveShapes, 3, 0.499, 1.0f },
        { waveShapes, 3, 0.5, -1.0f },    { waveShapes, 4, 0.249, 1.0f },    { waveShapes, 4, 0.25, -1.0f },
        { waveShapes, 5, 0.124, 1.0f },   { waveShapes, 5, 0.125, -1.0f },   { waveShapes, 6, 0.25, 1.0f / 1.8f },
        { motionShapes, 2, 0.25, -0.5f }, { motionShapes, 3, 0.0, 1.0f },    { motionShapes, 3, 0.75, -0.5f },
        { motionShapes, 4, 0.5, -1.0f },  { motionShapes, 5, 0.3, -1.0f / 3.0f }, { motionShapes, 5, 0.99, 1.0f },
        { motionShapes, 6, 0.0, -1.0f },  { motionShapes, 6, 31.0 / 32.0, 1.0f }, { motionShapes, 7, 0.25, -1.0f },
        { motionShapes, 8, 0.5, -0.5f },  { motionShapes, 9, 0.5, -0.5f },   { motionShapes, 9, 0.0, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.list (c.shape, c.phase), c.expected, 1e-6f) << c.list.names[(size_t) c.shape] << " at " << c.phase;
}

TEST (BuiltInShapes, AdditiveFrameShapesHoldTheirPartials)
{
    struct Case
    {
        int shape;
        std::vector<std::pair<int, double>> partials;
    };
    // Each amplitude is divided by the sum of its shape's partial weights, so the peak can reach
    // at most 1. For example, 1.8 = 1 + 0.5 + 0.3 and 2.2 = 1 + 0.7 + 0.5.
    const Case cases[] {
        { 0, { { 1, 1.0 } } },
        { 6, { { 1, 1 / 1.8 }, { 2, 0.5 / 1.8 }, { 4, 0.3 / 1.8 } } },
        { 7, { { 1, 1 / 2.2 }, { 7, 0.7 / 2.2 }, { 13, 0.5 / 2.2 } } },
        { 8, { { 1, 1 / 1.9 }, { 3, 0.6 / 1.9 }, { 8, 0.3 / 1.9 } } },
        { 9, { { 1, 1 / 1.95 }, { 3, 0.6 / 1.95 }, { 5, 0.35 / 1.95 } } },
    };
    for (const auto& c : cases)
    {
        std::array<float, 1024> cycle {};
        for (int i = 0; i < 1024; ++i)
            cycle[(size_t) i] = waveShapes (c.shape, i / 1024.0);
        const auto spectrum = librarytest::spectrumOf (cycle.data());
        // Every bin from 0 to 512 is checked, so DC and any harmonic not listed must be within
        // 1e-6 of zero.
        for (int h = 0; h <= 512; ++h)
        {
            double expected = 0.0;
            for (const auto& [harmonic, amplitude] : c.partials)
                if (harmonic == h)
                    expected = amplitude;
            EXPECT_NEAR (std::abs (spectrum[(size_t) h]), expected, 1e-6) << waveShapes.names[(size_t) c.shape] << " harmonic " << h;
        }
    }
}

TEST (BuiltInShapes, PhaseWrapsAndUnknownShapesAreSilent)
{
    for (int s = 0; s < 10; ++s)
        for (double p : { 0.1, 0.3, 0.62, 0.9 })
        {
            // Wave shapes must repeat exactly after a whole-number phase shift, while motion
            // shapes only need to agree within 1e-6.
            EXPECT_EQ (waveShapes (s, p + 3.0), waveShapes (s, p)) << s;
            EXPECT_NEAR (motionShapes (s, p - 2.0), motionShapes (s, p), 1e-6f) << s;
        }
    EXPECT_EQ (waveShapes (2, 1.0), waveShapes (2, 0.0));
    // A phase just below zero must wrap to the value at phase 0 rather than to the value at the
    // end of the cycle.
    EXPECT_EQ (motionShapes (4, -1e-20), motionShapes (4, 0.0));
    for (int s : { -1, 10, 1000 })
        for (double p : { 0.0, 0.3, 0.8 })
        {
            EXPECT_EQ (waveShapes (s, p), 0.0f);
            EXPECT_EQ (motionShapes (s, p), 0.0f);
        }
}
