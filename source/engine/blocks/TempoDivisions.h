#pragma once

// Beat lengths (quarter notes) of the tempo-synced clocks. LFO, modulation-effect and delay clocks use
// values 1-9 (0 means free: the rate or time parameter applies); the sequencer clock uses the same nine
// lengths for its values 0-8. The editor names them 2 bars, 1 bar, 1/2, 1/4, 1/8 dot, 1/8, 1/8 trip, 1/16, 1/32.
//
// Threads: constant data, safe anywhere.

#include <algorithm>
#include <array>

namespace tesk
{
inline constexpr std::array<double, 9> tempoDivisionBeats { 8.0, 4.0, 2.0, 1.0, 0.75, 0.5, 1.0 / 3.0, 0.25, 0.125 };

/** Cycle length in beats of clock value 1-9 (LFO, modulation effect, delay); values outside are clamped. */
inline constexpr double clockBeats (int clock) noexcept
{
    return tempoDivisionBeats[(size_t) (std::clamp (clock, 1, 9) - 1)];
}

/** Step length in beats of sequencer clock value 0-8; values outside are clamped. */
inline constexpr double sequencerStepBeats (int clock) noexcept
{
    return tempoDivisionBeats[(size_t) std::clamp (clock, 0, 8)];
}
} // namespace tesk
