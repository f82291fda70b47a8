// The rounding decision the exact pow and sine share: a lane takes its high part only where the value, with
// its error, leaves the library no other double. A high part that is a power of two has a neighbour below at
// half its ulp, so no low part however small may decide it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/maths/ExactLanes.h"

namespace
{
namespace fused = tesk::exact::fused;

struct DecisionCase
{
    const char* what;
    double hi;
    double lowInUlps; // lo as a multiple of ulp (hi)
    bool decided;
};

/** Which of four lanes `decided` takes, bit i for lane i. */
__attribute__ ((target ("avx2,fma"))) unsigned decidedLanes (const double* hi, const double* lo, double trustedLow)
{
    const __m256d taken = fused::decided ({ _mm256_loadu_pd (hi), _mm256_loadu_pd (lo) }, trustedLow);
    return (unsigned) _mm256_movemask_pd (taken);
}

TEST (ExactDecision, TakesTheHighPartOnlyWhereNoOtherDoubleIsWithinTheLibrarysError)
{
    if (! fused::available)
        GTEST_SKIP() << "this processor lacks AVX2 or FMA; every lane calls the library";

    constexpr double trustedLow = 0.4; // a library within 0.6 ulp
    const DecisionCase cases[] = {
        { "a low part well inside the trusted band", 1.5, 0.1, true },
        { "a negative low part well inside the band", 1.5, -0.39, true },
        { "a low part on the band's edge", 1.5, 0.4, false },
        { "a low part near the midpoint", 1.5, -0.49, false },
        { "a power of two with no low part", 1.0, 0.0, false },
        { "a power of two with a tiny low part above", 0.5, 1e-6, false },
        { "a power of two with a tiny low part below", 0x1p-20, -1e-6, false },
        { "a negative power of two", -2.0, 1e-6, false },
        { "every fraction bit set", std::nextafter (2.0, 0.0), 0.1, true },
        { "a negative value inside the band", -0.75, 0.2, true },
        { "a small normal value inside the band", 0x1.8p-900, 0.2, true },
    };
    for (const auto& c : cases)
    {
        const double ulp = std::ldexp (1.0, std::ilogb (c.hi) - 52);
        double hi[4], lo[4];
        for (int i = 0; i < 4; ++i)
        {
            hi[i] = c.hi;
            lo[i] = c.lowInUlps * ulp;
        }
        EXPECT_EQ (decidedLanes (hi, lo, trustedLow), c.decided ? 0xFu : 0u) << c.what;
    }
}
} // namespace
