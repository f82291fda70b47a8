#pragma once

// Four doubles side by side, one AVX register (two SSE2 halves on a plain x86-64 build), and the few moves
// every lane-parallel pass of the engine needs. Each operation on a vector is the same IEEE operation on
// every lane, so a lane's result is what the scalar code would give.
//
// Threads: types and pure functions; callable anywhere. They never allocate, lock or wait.

#include <cstdint>
#include <cstring>

namespace tesk::detail
{
inline constexpr int doubleLanes = 4;
using DoubleLanes = double __attribute__ ((vector_size (doubleLanes * sizeof (double))));
using BitLanes = std::uint64_t __attribute__ ((vector_size (doubleLanes * sizeof (double)))); // bit patterns
using MaskLanes = decltype (DoubleLanes {} < DoubleLanes {}); // all ones where a comparison holds

// Lanes pass by value only between always-inlined functions, so no call ever depends on their ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

[[gnu::always_inline]] inline DoubleLanes loadLanes (const double* source) noexcept
{
    DoubleLanes x;
    std::memcpy (&x, source, sizeof (x));
    return x;
}

[[gnu::always_inline]] inline void storeLanes (double* target, DoubleLanes x) noexcept
{
    std::memcpy (target, &x, sizeof (x));
}

[[gnu::always_inline]] inline DoubleLanes broadcast (double value) noexcept
{
    static_assert (doubleLanes == 4);
    return DoubleLanes { value, value, value, value }; // keeps the sign of a zero, unlike 0 + value
}

#pragma GCC diagnostic pop
} // namespace tesk::detail
