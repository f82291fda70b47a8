/*
 * Checks presetLfo's six drawn shapes of 32 float points each. The tests pin exact values at the
 * points that define each drawing, monotonic and mirrored runs, and the range -1 to 1. Any other
 * number must yield sineMotionShape.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "processor/PresetLfo.h"

TEST (PresetLfo, DrawingsPassThroughTheirDefiningPoints)
{
    struct Case
    {
        int drawing, point;
        double value;
    };
    const Case cases[] {
        { 1, 0, -1.0 }, { 1, 8, 0.0 }, { 1, 16, 1.0 }, { 1, 24, 0.0 }, { 1, 31, -0.875 },
        { 2, 0, 1.0 }, { 2, 16, 0.0 }, { 2, 31, -0.9375 },
        { 3, 0, -1.0 }, { 3, 3, -1.0 }, { 3, 4, 0.2 }, { 3, 8, 0.8 }, { 3, 12, -0.3 }, { 3, 16, 0.5 },
        { 3, 20, -0.8 }, { 3, 24, 1.0 }, { 3, 27, 1.0 }, { 3, 28, 0.0 }, { 3, 31, 0.0 },
        { 4, 0, -1.0 }, { 4, 8, -0.5 }, { 4, 16, 1.0 }, { 4, 24, -0.5 },
        { 5, 0, 1.0 }, { 5, 15, 1.0 }, { 5, 16, -1.0 }, { 5, 31, -1.0 },
        { 6, 0, 1.0 }, { 6, 16, 2.0 * std::exp (-3.0) - 1.0 }, { 6, 31, 2.0 * std::exp (-6.0 * 31.0 / 32.0) - 1.0 },
    };
    for (const auto& c : cases)
    {
        // Values are computed in double and stored as float: the float nearest the exact value, give or
        // take the last bit of a transcendental function.
        const float got = tesk::presetLfo (c.drawing)[(size_t) c.point];
        // An absolute 1e-7 covers the values at 0, and the relative part covers the rest.
        EXPECT_NEAR (got, c.value, 1e-7 + std::abs (c.value) * 1e-7) << "drawing " << c.drawing << " point " << c.point;
    }
}

TEST (PresetLfo, DrawingsHaveTheirShapes)
{
    const auto triangle = tesk::presetLfo (1);
    const auto ramp = tesk::presetLfo (2);
    const auto smooth = tesk::presetLfo (4);
    const auto decay = tesk::presetLfo (6);
    for (size_t i = 1; i < 32; ++i)
    {
        EXPECT_LT (ramp[i], ramp[i - 1]) << i;
        EXPECT_LT (decay[i], decay[i - 1]) << i;
        // Triangle and smooth rise through point 16 and fall after it; i <= 16 marks the rising
        // comparisons.
        EXPECT_EQ (triangle[i] > triangle[i - 1], i <= 16) << i;
        EXPECT_EQ (smooth[i] > smooth[i - 1], i <= 16) << i;
        // Both rise-and-fall drawings mirror around point 16.
        EXPECT_NEAR (triangle[i], triangle[32 - i], 1e-7) << i;
        EXPECT_NEAR (smooth[i], smooth[32 - i], 1e-6) << i;
    }
    for (int drawing = 1; drawing <= 6; ++drawing)
        for (float v : tesk::presetLfo (drawing))
            EXPECT_TRUE (v >= -1.0f && v <= 1.0f) << drawing;
}

TEST (PresetLfo, EveryOtherNumberIsTheSine)
{
    const auto sine = tesk::sineMotionShape();
    // Points 8 and 24, a quarter and three quarters of the way through 32 points, are the sine's
    // peak and trough.
    EXPECT_NEAR (sine[8], 1.0f, 1e-7);
    EXPECT_NEAR (sine[24], -1.0f, 1e-7);
    // Zero, negatives, 7 and above, and both int extremes all fall back to the sine.
    for (int number : { 0, -1, 7, 9, INT_MIN, INT_MAX })
        EXPECT_EQ (tesk::presetLfo (number), sine) << number;
    for (int number = 1; number <= 6; ++number)
        EXPECT_NE (tesk::presetLfo (number), sine) << number;
}
