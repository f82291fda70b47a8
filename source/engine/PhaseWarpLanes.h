#pragma once

// The asymmetry knee and the hard-sync wrap of an oscillator's phase, eight voices side by side. Every lane
// runs exactly the operations oscillate() runs on one phase, so the results are the same to the bit and may
// feed any phase: what changes is that no lane waits on a division or a mispredicted branch of another.
//
// Threads: a pure function on caller-owned arrays; safe on any thread, never allocates, locks or waits.

namespace tesk::detail
{
inline constexpr int warpLanes = 8;

/** For each of `warpLanes` lanes: q bent at the knee 0.5 + 0.49 asymmetry unless the asymmetry is 0, then
    multiplied by the sync ratio and wrapped into [0, 1) unless the ratio is 1. */
void kneeAndSyncLanes (double* q, const float* asymmetry, const float* sync) noexcept;
} // namespace tesk::detail
