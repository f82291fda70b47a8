/*
 * Tests encodeBreakpoints and decodeBreakpoints. A contour is encoded as a "Breakpoints" ValueTree
 * with one "Point" child per used point, and it must decode bit for bit, also after a trip through
 * XML text. Malformed elements must be refused and leave the output contour exactly as it was. On
 * success, every point beyond the decoded count must be reset to zero.
 */
#include <gtest/gtest.h>

#include <functional>

#include "processor/BreakpointsXml.h"

namespace
{
// The contour uses values with no short decimal form, a hold curve and the extremes of x and y,
// which tests exact round-tripping.
tesk::Breakpoints shapedContour()
{
    tesk::Breakpoints c;
    c.enabled = true;
    c.count = 4;
    c.points[0] = { 0.0f, -0.3f, 0.1f };
    c.points[1] = { 0.123456789f, 1.0f, tesk::Breakpoints::holdCurve };
    c.points[2] = { 0.7f, -1.0f, -1.0f };
    c.points[3] = { 1.0f, 0.333333343f, 0.0f };
    return c;
}

// memcmp compares every slot in points, including those beyond count, so any rounding or
// sign-of-zero change counts as a difference.
bool sameContourBits (const tesk::Breakpoints& a, const tesk::Breakpoints& b)
{
    if (a.enabled != b.enabled || a.count != b.count)
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (std::memcmp (&a.points[i], &b.points[i], sizeof (a.points[i])) != 0)
            return false;
    return true;
}
} // namespace

TEST (BreakpointsXml, EncodesEveryPointAndReadsItBackBitForBit)
{
    const auto contour = shapedContour();
    const auto element = tesk::encodeBreakpoints (contour);
    EXPECT_TRUE (element.hasType ("Breakpoints"));
    EXPECT_FALSE (element.hasProperty ("index"));
    EXPECT_EQ ((int) element.getProperty ("enabled"), 1);
    ASSERT_EQ (element.getNumChildren(), 4);
    // x is stored as a double property rather than as text.
    EXPECT_TRUE (element.getChild (1).getProperty ("x").isDouble());

    // Through XML text too, as a saved file carries it.
    const auto reparsed = juce::ValueTree::fromXml (element.toXmlString());
    tesk::Breakpoints back;
    ASSERT_TRUE (tesk::decodeBreakpoints (reparsed, back));
    EXPECT_TRUE (sameContourBits (back, contour));

    // A default-constructed contour must also come back unchanged.
    tesk::Breakpoints defaults;
    ASSERT_TRUE (tesk::decodeBreakpoints (tesk::encodeBreakpoints (defaults), back));
    EXPECT_TRUE (sameContourBits (back, defaults));
}

TEST (BreakpointsXml, RefusesMalformedElementsAndLeavesTheOutputAlone)
{
    // Properties are set as strings, so the decoder must parse text the way it would from a loaded
    // file.
    const auto point = [] (const char* x, const char* y, const char* curve)
    {
        juce::ValueTree p ("Point");
        p.setProperty ("x", x, nullptr);
        p.setProperty ("y", y, nullptr);
        p.setProperty ("curve", curve, nullptr);
        return p;
    };
    // The smallest valid element: enabled "1" and two points at x 0 and x 1.
    const auto base = [&]
    {
        juce::ValueTree e ("Breakpoints");
        e.setProperty ("enabled", "1", nullptr);
        e.appendChild (point ("0", "0.5", "0"), nullptr);
        e.appendChild (point ("1", "-0.5", "0"), nullptr);
        return e;
    };

    struct Case
    {
        const char* name;
        std::function<void (juce::ValueTree&)> change;
        bool accepted;
    } cases[] {
        { "well formed", [] (juce::ValueTree&) {}, true },
        { "index and extra properties ignored",
          [] (juce::ValueTree& e)
          {
              e.setProperty ("index", 7, nullptr);
              e.getChild (0).setProperty ("colour", "red", nullptr);
          },
          true },
        { "enabled 0", [] (juce::ValueTree& e) { e.setProperty ("enabled", "0", nullptr); }, true },
        { "enabled 0.5", [] (juce::ValueTree& e) { e.setProperty ("enabled", "0.5", nullptr); }, false },
        { "enabled 2", [] (juce::ValueTree& e) { e.setProperty ("enabled", "2", nullptr); }, false },
        { "enabled missing", [] (juce::ValueTree& e) { e.removeProperty ("enabled", nullptr); }, false },
        { "one point", [] (juce::ValueTree& e) { e.removeChild (1, nullptr); }, false },
        { "65 points",
          [&] (juce::ValueTree& e)
          {
              // Inserting at index 1 keeps the first point at x 0 and the last at x 1, giving 2 +
              // 63 = 65 points, which is still accepted.
              for (int i = 0; i < 63; ++i)
                  e.addChild (point ("0.5", "0", "0"), 1, nullptr);
          },
          true },
        { "66 points",
          [&] (juce::ValueTree& e)
          {
              for (int i = 0; i < 64; ++i)
                  e.addChild (point ("0.5", "0", "0"), 1, nullptr);
          },
          false },
        { "first x not 0", [] (juce::ValueTree& e) { e.getChild (0).setProperty ("x", "0.1", nullptr); }, false },
        { "x text with trailing blank", [] (juce::ValueTree& e) { e.getChild (1).setProperty ("x", "1 ", nullptr); }, false },
        { "y beyond 1", [] (juce::ValueTree& e) { e.getChild (1).setProperty ("y", "1.5", nullptr); }, false },
        { "y beyond the float range", [] (juce::ValueTree& e) { e.getChild (1).setProperty ("y", "1e300", nullptr); }, false },
        { "curve missing", [] (juce::ValueTree& e) { e.getChild (1).removeProperty ("curve", nullptr); }, false },
        { "hold curve", [] (juce::ValueTree& e) { e.getChild (0).setProperty ("curve", "2", nullptr); }, true },
        { "child of another type", [] (juce::ValueTree& e) { e.appendChild (juce::ValueTree ("Other"), nullptr); }, false },
        { "element of another type", [] (juce::ValueTree& e)
          {
              juce::ValueTree other ("Contour");
              other.copyPropertiesAndChildrenFrom (e, nullptr);
              e = other;
          }, false },
    };

    // previous is not the default, so a refused decode that wrote anything to out would show up as
    // a difference.
    const auto previous = shapedContour();
    for (const auto& c : cases)
    {
        auto element = base();
        c.change (element);
        auto out = previous;
        EXPECT_EQ (tesk::decodeBreakpoints (element, out), c.accepted) << c.name;
        // The output is compared only for refused cases; the contents of accepted ones are not
        // checked here.
        if (! c.accepted)
        {
            EXPECT_TRUE (sameContourBits (out, previous)) << c.name;
        }
    }
}

TEST (BreakpointsXml, DecodedPointsBeyondTheCountAreZero)
{
    juce::ValueTree e ("Breakpoints");
    // enabled is set as the integer 0 instead of text, and it must still decode.
    e.setProperty ("enabled", 0, nullptr);
    for (const char* x : { "0", "1" })
    {
        juce::ValueTree p ("Point");
        p.setProperty ("x", x, nullptr);
        p.setProperty ("y", "0.25", nullptr);
        p.setProperty ("curve", "0", nullptr);
        e.appendChild (p, nullptr);
    }
    // out starts as the four-point contour, so points 2 and 3 hold non-zero values the decode must
    // clear.
    auto out = shapedContour();
    ASSERT_TRUE (tesk::decodeBreakpoints (e, out));
    EXPECT_FALSE (out.enabled);
    EXPECT_EQ (out.count, 2);
    EXPECT_EQ (out.points[1].y, 0.25f);
    // Point 2's x was 0.7 and point 3's y was about 0.333, and both must now read 0.
    EXPECT_EQ (out.points[2].x, 0.0f);
    EXPECT_EQ (out.points[3].y, 0.0f);
}
