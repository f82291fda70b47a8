#include "engine/maths/DriveTanh.h"

#include <cstring>

// The lanes never cross a call boundary by value: no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
__attribute__ ((target_clones ("avx2", "default"))) void driveTanh (const double* in, double* out) noexcept
{
    DoubleLanes x;
    std::memcpy (&x, in, sizeof (x));
    x = tanhLanes (x);
    std::memcpy (out, &x, sizeof (x));
}
} // namespace tesk::detail
