#include <gtest/gtest.h>

#include "engine/maths/DriveTanh.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace
{
// tanh through the batched drive function, one value at a time in a varying lane.
double batchedTanh (double x, int lane)
{
    double in[tesk::detail::driveLanes] {};
    double out[tesk::detail::driveLanes] {};
    in[lane] = x;
    tesk::detail::driveTanh (in, out);
    return out[lane];
}

double relativeError (double value, double expected)
{
    if (expected == 0.0)
        return value == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    return std::abs (value - expected) / std::abs (expected);
}
} // namespace

//==============================================================================
TEST (DriveTanh, MatchesTheLibraryOverEveryDouble)
{
    // Every binade of double (subnormals to the largest finite value) at 32 mantissas each, both signs, and a
    // dense walk through the range where tanh bends and where it rounds to 1.
    std::vector<double> inputs;
    for (int e = -1074; e <= 1023; ++e)
        for (int m = 0; m < 32; ++m)
            inputs.push_back (std::ldexp (1.0 + m / 32.0, e));
    for (double x = 0.0; x <= 25.0; x += 1.0 / 4096.0)
        inputs.push_back (x);
    for (double x : { std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                      std::numeric_limits<double>::max(), 0.5 * std::numbers::ln2, 19.0, 20.0, 22.0 })
        inputs.push_back (x);

    // Both signs side by side, so neighbouring lanes hold unlike values.
    std::vector<double> xs;
    for (double magnitude : inputs)
    {
        xs.push_back (magnitude);
        xs.push_back (-magnitude);
    }
    constexpr int lanes = tesk::detail::driveLanes;
    while (xs.size() % lanes != 0)
        xs.push_back (0.5);

    double worst = 0.0;
    double worstAt = 0.0;
    for (size_t i = 0; i < xs.size(); i += lanes)
    {
        double y[lanes];
        tesk::detail::driveTanh (&xs[i], y);
        for (int j = 0; j < lanes; ++j)
        {
            const double e = relativeError (y[j], std::tanh (xs[i + (size_t) j]));
            if (! (e <= worst))
            {
                worst = e;
                worstAt = xs[i + (size_t) j];
            }
        }
    }
    EXPECT_LT (worst, 1.0e-9) << "at " << worstAt;

    // What the library gives at the edges: exact zeros keep their sign, infinities saturate, NaN stays NaN.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ (batchedTanh (0.0, 1), 0.0);
    EXPECT_FALSE (std::signbit (batchedTanh (0.0, 1)));
    EXPECT_TRUE (std::signbit (batchedTanh (-0.0, 2)));
    EXPECT_EQ (batchedTanh (inf, 3), 1.0);
    EXPECT_EQ (batchedTanh (-inf, 0), -1.0);
    EXPECT_TRUE (std::isnan (batchedTanh (std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ (batchedTanh (std::numeric_limits<double>::denorm_min(), 1), std::numeric_limits<double>::denorm_min());
}
