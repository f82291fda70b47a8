// The polynomial stand-ins for pow, sin and tanh against the library over the ranges the engine feeds them
// and beyond: they must stay within 1e-9 relative (the budget for approximations is 1e-6), keep the exact
// points exact and hand non-finite or out-of-range inputs to the library.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/FastMath.h"
#include "engine/ModulationSources.h"

namespace tesk::testing
{
namespace
{
constexpr double tolerance = 1.0e-9;

double relativeError (double got, double want, double scale)
{
    return std::abs (got - want) / std::max (std::abs (want), scale);
}

/** A dense sweep plus the ends of the range. */
std::vector<double> sweep (double from, double to, int points)
{
    std::vector<double> xs;
    for (int i = 0; i <= points; ++i)
        xs.push_back (from + (to - from) * i / points);
    return xs;
}

TEST (FastMath, PowMatchesTheLibraryForCurveAndBendBases)
{
    struct Case
    {
        const char* name;
        std::vector<double> bases;
    };
    std::vector<double> tiny;
    for (double b = 1.0e-300; b < 1.0; b *= 3.7)
        tiny.push_back (b);
    const Case cases[] {
        { "progress 0 to 1", sweep (0.0, 1.0, 20000) },
        { "tiny bases down to 1e-300", tiny },
        { "bases above 1", sweep (1.0, 50.0, 2000) },
    };
    const double exponents[] { 0.25, 0.3789, 0.5, 0.87, 1.0, 1.5, 2.0, 3.3, 4.0 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double worst = 0.0;
        for (double base : c.bases)
            for (double e : exponents)
                worst = std::max (worst, relativeError (fast::pow (base, e), std::pow (base, e), 1e-300));
        EXPECT_LT (worst, tolerance);
    }
    EXPECT_EQ (fast::pow (0.0, 2.0), 0.0);
    EXPECT_EQ (fast::pow (1.0, 3.3), 1.0);
    EXPECT_EQ (fast::pow (0.7, 0.0), 1.0);
    EXPECT_EQ (fast::pow (4.9e-324, 0.5), std::pow (4.9e-324, 0.5)); // subnormal: the library's answer
    EXPECT_TRUE (std::isnan (fast::pow (std::numeric_limits<double>::quiet_NaN(), 2.0)));
}

TEST (FastMath, SineOfCyclesMatchesTheLibrary)
{
    double worst = 0.0;
    for (double q : sweep (-3.0, 4.0, 700001))
        worst = std::max (worst, std::abs (fast::sinCycles (q) - std::sin (fast::twoPi * q)));
    EXPECT_LT (worst, tolerance); // relative to the amplitude 1

    EXPECT_EQ (fast::sinCycles (0.0), 0.0);
    EXPECT_NEAR (fast::sinCycles (0.25), 1.0, 1.0e-15);
    EXPECT_NEAR (fast::sinCycles (-0.75), 1.0, 1.0e-15);
    EXPECT_NEAR (fast::sinCycles (1.0e-9), std::sin (fast::twoPi * 1.0e-9), 1.0e-22); // relative near zero too
    EXPECT_TRUE (std::isnan (fast::sinCycles (std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE (std::isnan (fast::sinCycles (std::numeric_limits<double>::infinity())));
}

TEST (FastMath, TanhMatchesTheLibraryFromTinyToSaturated)
{
    struct Case
    {
        const char* name;
        std::vector<double> xs;
    };
    const Case cases[] {
        { "around zero, where the series takes over", sweep (-0.2, 0.2, 40001) },
        { "the driven range", sweep (-64.0, 64.0, 256001) },
        { "tiny", { 1.0e-300, -1.0e-20, 3.0e-9, 0.0624999, 0.0625, 0.0625001 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double worst = 0.0;
        for (double x : c.xs)
            worst = std::max (worst, relativeError (fast::tanh (x), std::tanh (x), 1e-300));
        EXPECT_LT (worst, tolerance);
    }
    EXPECT_EQ (fast::tanh (0.0), 0.0);
    EXPECT_EQ (fast::tanh (30.0), 1.0);
    EXPECT_EQ (fast::tanh (-std::numeric_limits<double>::infinity()), -1.0);
    EXPECT_TRUE (std::isnan (fast::tanh (std::numeric_limits<double>::quiet_NaN())));
}
TEST (FastMath, SemitoneQuantiserRoundsExactlyLikeTheLibrary)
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
