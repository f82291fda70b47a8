/*
 * Holds Breakpoints::valid() to a table of contours. Each case starts from the same three-point
 * contour, makes one change and names the verdict it expects. A second test checks the default
 * contour. Taken together, the cases pin down what valid() accepts: a count of 2 to 65, x from
 * exactly 0 to exactly 1 and never going back, and only finite values among the points in use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/blocks/Breakpoints.h"
#include "engine/support/Numbers.h"

namespace
{
using tesk::Breakpoints;

// A valid base contour whose x runs 0, 0.4 and 1, with a curve on the middle point only; each case
// changes just what it names.
Breakpoints threePoints()
{
    Breakpoints b;
    b.count = 3;
    b.points[0] = { 0.0f, -0.5f, 0.0f };
    b.points[1] = { 0.4f, 1.0f, 0.5f };
    b.points[2] = { 1.0f, 0.0f, 0.0f };
    return b;
}

struct ValidityCase
{
    const char* what;
    std::function<void (Breakpoints&)> change;
    bool valid;
};

using tesk::testing::floatInf;
using tesk::testing::floatNan;

// Curve 1.5 and -2 fail while -1 and exactly 2 pass. Points beyond count and the enabled flag are
// not checked, so NaNs there still pass.
const ValidityCase validityCases[] {
    { "unchanged three-point contour", [] (Breakpoints&) {}, true },
    { "count 1", [] (Breakpoints& b) { b.count = 1; }, false },
    { "count 66", [] (Breakpoints& b) { b.count = 66; }, false },
    { "first x 0.001", [] (Breakpoints& b) { b.points[0].x = 0.001f; }, false },
    { "last x 0.999", [] (Breakpoints& b) { b.points[2].x = 0.999f; }, false },
    { "NaN y in use", [] (Breakpoints& b) { b.points[1].y = floatNan; }, false },
    { "infinite x in use", [] (Breakpoints& b) { b.points[1].x = floatInf; }, false },
    { "NaN curve in use", [] (Breakpoints& b) { b.points[1].curve = floatNan; }, false },
    { "y 1.01", [] (Breakpoints& b) { b.points[1].y = 1.01f; }, false },
    { "curve 1.5", [] (Breakpoints& b) { b.points[1].curve = 1.5f; }, false },
    { "curve -2", [] (Breakpoints& b) { b.points[1].curve = -2.0f; }, false },
    { "x going back", [] (Breakpoints& b) {
          b.count = 4;
          // 0.3 after 0.4 fails, whereas two points at the same x pass.
          b.points[2] = { 0.3f, 0.0f, 0.0f }; // after 0.4
          b.points[3] = { 1.0f, 0.0f, 0.0f };
      }, false },
    { "hold curve exactly 2", [] (Breakpoints& b) { b.points[1].curve = 2.0f; }, true },
    { "curve -1", [] (Breakpoints& b) { b.points[1].curve = -1.0f; }, true },
    { "two points at equal x", [] (Breakpoints& b) { b.points[1].x = 1.0f; }, true },
    { "NaN beyond count", [] (Breakpoints& b) { b.points[3] = { floatNan, floatNan, floatNan }; }, true },
    { "enabled is not checked", [] (Breakpoints& b) { b.enabled = true; }, true },
    { "65 points", [] (Breakpoints& b) {
          b.count = 65;
          for (int i = 0; i < 65; ++i)
              b.points[(size_t) i] = { (float) i / 64.0f, std::sin ((float) i), 0.0f };
          b.points[64].x = 1.0f;
      }, true },
};
} // namespace

TEST (Breakpoints, ValidityCases)
{
    for (const auto& c : validityCases)
    {
        // Each case gets a fresh copy, so no change carries over into the next case.
        auto b = threePoints();
        c.change (b);
        EXPECT_EQ (b.valid(), c.valid) << c.what;
    }
}

TEST (Breakpoints, DefaultContourIsFlatDisabledAndValid)
{
    // A default contour must already pass valid(): two flat points at x 0 and 1, and disabled.
    const Breakpoints b;
    EXPECT_TRUE (b.valid());
    EXPECT_FALSE (b.enabled);
    ASSERT_EQ (b.count, 2);
    EXPECT_EQ (b.points[0].x, 0.0f);
    EXPECT_EQ (b.points[1].x, 1.0f);
    for (const auto& p : b.points)
    {
        EXPECT_EQ (p.y, 0.0f);
        EXPECT_EQ (p.curve, 0.0f);
    }
}
