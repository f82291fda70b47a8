// The two whole-number helpers every phase goes through stand in for library expressions, so they must give
// those expressions' bits for any value a phase or a fold can produce: both signs of zero, values either side
// of every whole number, the edge where doubles stop having fractions, huge and non-finite values.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/blocks/OscillatorCore.h"

namespace
{
std::vector<double> edgeValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values { 0.0, -0.0, std::numeric_limits<double>::denorm_min(), 1e-300, 0.5, 1.0, 2.0, 3.0,
                                 4503599627370496.0, 4503599627370497.0, 9007199254740993.0, 1e300, inf,
                                 std::numeric_limits<double>::quiet_NaN() };
    for (double whole = -3.0; whole <= 3.0; whole += 1.0)
        for (double step : { -1.0, 1.0 })
            values.push_back (std::nextafter (whole, whole + step));
    const size_t count = values.size();
    for (size_t i = 0; i < count; ++i)
        values.push_back (-values[i]);

    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> fold (-4.0, 4.0);
    for (int i = 0; i < 4000; ++i)
        values.push_back (fold (random));
    return values;
}
} // namespace

TEST (PhaseArithmetic, FloorAndFractionGiveTheLibraryBits)
{
    for (double x : edgeValues())
    {
        EXPECT_EQ (std::bit_cast<uint64_t> (tesk::detail::floorOf (x)), std::bit_cast<uint64_t> (std::floor (x))) << x;
        EXPECT_EQ (std::bit_cast<uint64_t> (tesk::detail::unitFraction (x)), std::bit_cast<uint64_t> (x - std::floor (x)))
            << x;
    }
}
