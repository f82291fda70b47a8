// The batched pow, sin and log2 against the library (sin against its true value) over every input the sounding
// oscillators can hand them: bend exponents 2^(2c) on phases in [0, 1), phase-distortion turns q around [-1, 2], a fine grid
// of mantissas and exponents, and the edges where the library's own answer (zero, NaN, infinities, signed
// zeros) must come back unchanged. The AVX2 and plain versions must agree to the bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/maths/LaneMath.h"
#include "engine/support/Numbers.h"

namespace
{
constexpr double allowedRelativeError = 1e-9;
using tesk::testing::inf;
using tesk::testing::nan;
using tesk::testing::twoPi;

/** Runs `batch` over the inputs in groups of eight and returns the worst relative error against `library`;
    where the library gives zero, a non-finite value or a subnormal, the batch must give the same bits. */
template <typename Batch, typename Library>
double worstRelativeError (const std::vector<double>& a, const std::vector<double>& b, Batch batch, Library library)
{
    constexpr int width = tesk::lanes::width;
    double worst = 0.0;
    for (size_t start = 0; start < a.size(); start += width)
    {
        double x[width], y[width], out[width];
        for (int i = 0; i < width; ++i)
        {
            const size_t n = std::min (start + (size_t) i, a.size() - 1);
            x[i] = a[n];
            y[i] = b[n];
        }
        batch (x, y, out);
        for (int i = 0; i < width; ++i)
        {
            const double expected = library (x[i], y[i]);
            if (expected == 0.0 || ! std::isnormal (expected))
            {
                if (std::isnan (expected))
                    EXPECT_TRUE (std::isnan (out[i])) << x[i] << ", " << y[i];
                else
                    EXPECT_EQ (std::bit_cast<uint64_t> (out[i]), std::bit_cast<uint64_t> (expected)) << x[i] << ", " << y[i];
                continue;
            }
            const double error = std::abs (out[i] - expected) / std::abs (expected);
            EXPECT_LT (error, allowedRelativeError) << std::hexfloat << x[i] << ", " << y[i];
            worst = std::max (worst, error);
        }
    }
    return worst;
}

double libraryPow (double q, double e) { return std::pow (q, e); }
void lanePow (const double* q, const double* e, double* out) { tesk::lanes::power (q, e, out); }

/** sin (2 pi q) to within 2^-63 relative: q less the nearest multiple of a half is exact in doubles, and what
    is left is at most a quarter turn, where the long double sin has no reduction to lose bits in. Outside the
    range sineOfTurns covers (zero, subnormal, 2^17 and beyond, non-finite), the library's std::sin (2 pi q). */
double sineOfTurnsReference (double q, double)
{
    const double magnitude = std::abs (q);
    if (! (magnitude >= 0x1p-1022 && magnitude < 0x1p17))
        return std::sin (twoPi * q);
    const double halves = std::nearbyint (2.0 * q);
    const long double sine = std::sin (6.283185307179586476925286766559L * (long double) (q - 0.5 * halves));
    return (double) (std::fmod (halves, 2.0) == 0.0 ? sine : -sine);
}

void laneSineOfTurns (const double* q, const double*, double* out) { tesk::lanes::sineOfTurns (q, out); }

TEST (LaneMath, PowerFollowsTheLibraryForEveryBendOfAPhase)
{
    // Phases: the edges of [0, 1), the smallest positives, steps across the binary exponents and a uniform
    // spread; exponents: every bend from -2 to 2 in steps of 1/64 (a route holds the bend to [-1, 1]), as
    // the single-precision 2^(2c) the oscillator computes.
    std::vector<double> phases { 0.0, std::numeric_limits<double>::denorm_min(), 1e-310, 0x1p-1022, 1e-300,
                                 1e-200, 1e-30, 1e-9, 0.5, std::nextafter (1.0, 0.0), 1.0 - 1e-12, 0.7071067811865476 };
    for (int k = 1; k <= 1074; k += 7)
        phases.push_back (std::ldexp (1.37, -k));
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    for (int i = 0; i < 4000; ++i)
        phases.push_back (unit (random));

    std::vector<double> q, e;
    for (int c = -128; c <= 128; ++c)
    {
        const double exponent = (double) std::exp2 (2.0f * ((float) c / 64.0f));
        for (double phase : phases)
        {
            q.push_back (phase);
            e.push_back (exponent);
        }
    }
    const double worst = worstRelativeError (q, e, lanePow, libraryPow);
    EXPECT_LT (worst, 1e-12);
}

TEST (LaneMath, PowerGivesTheLibrarysAnswerOutsideThePhaseRange)
{
    const std::vector<double> q { nan, inf, -inf, -0.0, -0.5, 1.0, 2.0, 1e300, 0.5, 0.5, 0.5, 0.0, 1e-300, 0.25, 0.3, 0.0 };
    const std::vector<double> e { 2.0, 2.0, 2.0, 3.0, 2.0, nan, 1e4, 4.0, nan, inf, -inf, -1.0, 4.0, 0.0, 1.0, 0.0 };
    worstRelativeError (q, e, lanePow, libraryPow);
}

TEST (LaneMath, SineOfTurnsHoldsAcrossTheDistortionRangeAndNextToItsZeros)
{
    std::vector<double> q;
    for (int i = -3000000; i <= 6000000; i += 7)
        q.push_back ((double) i / 3000000.0);
    // Turns within a few hundred ulps of the zeros and peaks, where the reduction must not lose bits.
    for (int k = -8; k <= 8; ++k)
    {
        double a = (double) k / 4.0;
        for (int n = 0; n < 300; ++n)
            a = std::nextafter (a, -inf);
        for (int n = 0; n < 600; ++n, a = std::nextafter (a, inf))
            q.push_back (a);
    }
    for (double edge : { 0.0, -0.0, std::numeric_limits<double>::denorm_min(), -1e-310, 1e-300, 1e-9, 0x1p17,
                         std::nextafter (0x1p17, 0.0), -0x1p17, 1e300, inf, -inf, nan })
        q.push_back (edge);

    const double worst = worstRelativeError (q, q, laneSineOfTurns, sineOfTurnsReference);
    EXPECT_LT (worst, 1e-15);
}

/** The same bits, or both NaN: which NaN an operation on two of them gives depends on the order the
    compiler puts its operands in. */
bool sameValue (double a, double b)
{
    return std::bit_cast<uint64_t> (a) == std::bit_cast<uint64_t> (b) || (std::isnan (a) && std::isnan (b));
}

double libraryLog (double x, double) { return std::log2 (x); }
void laneLog (const double* x, const double*, double* out) { tesk::lanes::binaryLog (x, out); }

/** `count` doubles either side of `centre`, and `centre` itself. */
void addNeighbours (std::vector<double>& values, double centre, int count)
{
    values.push_back (centre);
    double below = centre, above = centre;
    for (int n = 0; n < count; ++n)
    {
        below = std::nextafter (below, -inf);
        above = std::nextafter (above, inf);
        values.push_back (below);
        values.push_back (above);
    }
}

/** Mantissas on and next to a grid across [0.6875, 1.375] (1/256 apart above 1, 1/512 below; the square
    root of 2, where the log's series folds, lies among them), in binades far and near 1, and next to the
    powers of two. */
std::vector<double> mantissaEdges()
{
    std::vector<double> x;
    for (int step = 0; step <= 2 * 128; ++step)
    {
        const double z = step <= 2 * 80 ? 0.6875 + step / 512.0 : 1.0 + (step - 2 * 80) / 256.0;
        for (int k : { -1000, -30, -1, 0, 1, 12, 1000 })
            addNeighbours (x, std::ldexp (z, k), 2);
    }
    for (int k = -1022; k <= 1023; k += 11)
        addNeighbours (x, std::ldexp (1.0, k), 3);
    return x;
}

TEST (LaneMath, BinaryLogHoldsAcrossTheMantissasAndNextToOne)
{
    std::vector<double> x = mantissaEdges();
    addNeighbours (x, 1.0, 2000); // where log2 is smallest and every bit of it counts
    // The library's answers where the polynomial does not reach, to the bit.
    for (double edge : { 0.0, -0.0, -1.0, inf, -inf, nan, std::numeric_limits<double>::denorm_min(), 1e-310,
                         std::nextafter (0x1p-1022, 0.0) })
        x.push_back (edge);
    std::mt19937_64 random (5);
    std::uniform_real_distribution<double> unit (0.5, 2.0);
    for (int i = 0; i < 100000; ++i)
        x.push_back (std::ldexp (unit (random), (int) (random() % 2045) - 1022));
    EXPECT_LT (worstRelativeError (x, x, laneLog, libraryLog), 1e-13);
}

TEST (LaneMath, PowerHoldsAcrossTheMantissasForExponentsNearAndFarFromOne)
{
    // Bases across the mantissas for exponents from far below to far above one, and halves raised so that
    // y = -exponent falls on and next to every 1/256 and every half-integer, where the rounding of y flips.
    std::vector<double> q, e;
    const std::vector<double> bases = mantissaEdges();
    for (double exponent : { 1.0, std::nextafter (1.0, 0.0), std::nextafter (1.0, 2.0), 1.0 + 1e-9, 0.999, 0.25,
                             4.0, 1e-3, 17.0, 0.5 })
        for (double base : bases)
        {
            q.push_back (base);
            e.push_back (exponent);
        }
    EXPECT_LT (worstRelativeError (q, e, lanePow, libraryPow), 1e-12);

    // log2 0.5 and the product with it are exact, so these hold 2^y to its own accuracy.
    std::vector<double> exponents, halves;
    for (int step = -2 * 128 * 9; step <= 2 * 128 * 9; ++step)
        addNeighbours (exponents, (double) step / 256.0, 1);
    halves.assign (exponents.size(), 0.5);
    EXPECT_LT (worstRelativeError (halves, exponents, lanePow, libraryPow), 1e-13);
}

TEST (LaneMath, PowerHoldsToTheEndsOfTheNormalRangeAndHandsOverBeyondThem)
{
    // Powers of a half and of two with y = log2 of the result from 2^10 inside the normal range to well past
    // its ends, on and next to every 1/8: the polynomials must hold up to where the exponent field runs out,
    // and the subnormal and infinite results beyond must be the library's to the bit.
    std::vector<double> bases, exponents;
    for (double base : { 0.5, 2.0 })
        for (int step = 8 * 1010; step <= 8 * 1080; ++step)
        {
            std::vector<double> near;
            addNeighbours (near, (double) step / 8.0, 1);
            for (double e : near)
            {
                bases.push_back (base);
                exponents.push_back (e);
            }
        }
    EXPECT_LT (worstRelativeError (bases, exponents, lanePow, libraryPow), 1e-13);
}

TEST (LaneMath, SineOfTurnsHoldsTheTrueValueNextToItsZerosAndHandsOverOutsideItsRange)
{
    // Turns on and next to every 1/256 across [-1.5, 2.5], where a product by a rounded 2 pi would lose the
    // zeros' relative accuracy, a uniform spread, halves and quarters far out to the edge of 2^17, and the
    // smallest normals; past those ends (zero, subnormal, 2^17 and beyond, non-finite) the library's
    // std::sin (2 pi q) to the bit.
    std::vector<double> q;
    for (int step = -2 * 192; step <= 2 * 320; ++step)
        addNeighbours (q, (double) step / 256.0, 3);
    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> spread (-1.5, 2.5);
    for (int i = 0; i < 100000; ++i)
        q.push_back (spread (random));
    for (double k = 3.0; k < 1.3e5; k *= 1.37)
        for (double edge : { std::round (k) / 2.0, std::round (k) / 4.0 })
            addNeighbours (q, edge, 8);
    addNeighbours (q, std::nextafter (0x1p17, 0.0), 8);
    addNeighbours (q, 0x1p-1022, 8);
    for (double edge : { 0.0, -0.0, 1e-310, -1e-310, -0x1p17, 1e300, inf, -inf, nan })
        q.push_back (edge);
    EXPECT_LT (worstRelativeError (q, q, laneSineOfTurns, sineOfTurnsReference), 1e-15);
}

TEST (LaneMath, TheAvx2AndPlainVersionsGiveTheSameBits)
{
    // Every lane does the same IEEE operations in both versions: the dispatched one (AVX2 where the
    // machine has it) and the one built for any x86-64 must agree to the bit on every input, edges included.
    std::vector<double> x = mantissaEdges();
    for (double v : { 0.0, -0.0, -1.0, inf, -inf, nan, 1e-310, 1e300, 0x1p20, 3.0e5 })
        x.push_back (v);
    std::mt19937_64 random (13);
    std::uniform_real_distribution<double> spread (-1.5, 2.5);
    for (int i = 0; i < 20000; ++i)
        x.push_back (spread (random));
    const float amounts[tesk::lanes::width] { 0.3f, 0.0f, -0.7f, std::numeric_limits<float>::quiet_NaN(), 1.0f, -0.0f, 0.05f, -1.0f };
    const int width = tesk::lanes::width;
    for (size_t start = 0; start + width <= x.size(); start += width)
    {
        const double* in = x.data() + start;
        double exponent[width];
        for (int i = 0; i < width; ++i)
            exponent[i] = std::exp2 (in[(i + 3) % width] - 0.5);
        double wide[5][width], plain[5][width];
        tesk::lanes::power (in, exponent, wide[0]);
        tesk::lanes::plain::power (in, exponent, plain[0]);
        tesk::lanes::sineOfTurns (in, wide[1]);
        tesk::lanes::plain::sineOfTurns (in, plain[1]);
        tesk::lanes::binaryLog (in, wide[2]);
        tesk::lanes::plain::binaryLog (in, plain[2]);
        std::copy (in, in + width, wide[3]);
        std::copy (in, in + width, plain[3]);
        tesk::lanes::bend (wide[3], amounts, exponent);
        tesk::lanes::plain::bend (plain[3], amounts, exponent);
        std::copy (in, in + width, wide[4]);
        std::copy (in, in + width, plain[4]);
        tesk::lanes::distort (wide[4], amounts);
        tesk::lanes::plain::distort (plain[4], amounts);
        for (int f = 0; f < 5; ++f)
            for (int i = 0; i < width; ++i)
                ASSERT_TRUE (sameValue (wide[f][i], plain[f][i]))
                    << "function " << f << " at " << std::hexfloat << in[i] << ": " << wide[f][i] << " against " << plain[f][i];
    }
}

TEST (LaneMath, BendAndDistortionTakeTheBatchedAnswerOnlyWhereTheyShape)
{
    // Each lane's amount decides alone whether its point moves: zero of either sign keeps it, a NaN or a
    // subnormal amount shapes it. Where it shapes, the bits are power()'s or 0.45 amount sineOfTurns()'s on the same
    // lane, the library's fallbacks included (0, a NaN or infinite point, a huge exponent, a point past 2^17).
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    const float amounts[][tesk::lanes::width] { { 0.0f, -0.0f, fnan, 0.25f, -1.0f, 1e-40f, 0.7f, 0.0f },
                                               { 0.3f, 0.0f, 0.0f, -0.0f, 0.0f, 0.9f, fnan, -0.6f } };
    const double points[][tesk::lanes::width] { { 0.37, 0.5, 0.999, 0.0, 1e-300, nan, 0.25, -0.4 },
                                               { 0.0, 1.5, inf, 0.73, 0.1, 1e-30, 0.6, 0.999999 },
                                               { 2.0e5, -3.0e5, 1.0e6, 0.5, -2.5e5, 0.75, 4.0e5, 0.1 },
                                               { 0x1p17, -0x1.fffffffffffffp16, 1e-310, -1e-300, 0.25, 1.0, 0x1p-1022, -0.0 } };
    const double exponents[tesk::lanes::width] { 0.7, 1e4, 2.0, 0.25, 3.5, 1.0, 0.5, 1.7 };
    for (const auto& amount : amounts)
        for (const auto& point : points)
        {
            double bent[tesk::lanes::width], distorted[tesk::lanes::width], raised[tesk::lanes::width],
                sines[tesk::lanes::width];
            std::copy (std::begin (point), std::end (point), bent);
            std::copy (std::begin (point), std::end (point), distorted);
            tesk::lanes::bend (bent, amount, exponents);
            tesk::lanes::distort (distorted, amount);
            tesk::lanes::power (point, exponents, raised);
            tesk::lanes::sineOfTurns (point, sines);
            for (int i = 0; i < tesk::lanes::width; ++i)
            {
                const bool shapes = amount[i] != 0.0f;
                const double expectedBend = shapes ? raised[i] : point[i];
                const double expectedDistortion = shapes ? point[i] + 0.45 * (double) amount[i] * sines[i] : point[i];
                EXPECT_TRUE (sameValue (bent[i], expectedBend)) << "lane " << i << ": " << point[i] << " bent by " << amount[i];
                EXPECT_TRUE (sameValue (distorted[i], expectedDistortion))
                    << "lane " << i << ": " << point[i] << " distorted by " << amount[i];
            }
        }
}
} // namespace
