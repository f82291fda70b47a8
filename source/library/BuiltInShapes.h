#pragma once

// The ten built-in oscillator frame shapes and the ten built-in motion shapes (LFO drawings and steps):
// their display names and their value at a phase. The generated workshop tables, the factory designs and
// the editor's shape boxes all draw from these two lists, so a shape means the same thing everywhere.
//
// Threads: constant data and pure functions; safe on any thread, never allocate.

#include <array>
#include <numbers>

namespace tesk
{
inline constexpr int numBuiltInShapes = 10;

/** One turn in radians, as every drawn shape and factory drawing measures its phase. */
inline constexpr double twoPi = 2.0 * std::numbers::pi;
static_assert (twoPi == 6.283185307179586476925286766559);

struct BuiltInShapes
{
    std::array<const char*, numBuiltInShapes> names;

    /** Value of shape `shape` (0-9) at `phase` (reduced into [0, 1)), computed in double precision and
        rounded to float; 0 for a shape number outside 0-9. */
    float (*evaluate) (int shape, double phase) noexcept;

    float operator() (int shape, double phase) const noexcept { return evaluate (shape, phase); }
};

/** Frame shapes: sine, triangle, saw, square, pulses, and four short additive spectra. */
extern const BuiltInShapes waveShapes;

/** Motion shapes: sine, triangle, ramps, square, stairs, pulse and two curves. */
extern const BuiltInShapes motionShapes;
} // namespace tesk
