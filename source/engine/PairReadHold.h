#pragma once

// What the A/B pair's table reads keep from one oversampled step to the next, lane by lane: each lane's
// frequencies with the band-limited levels worked out from them, and the rows and weights of both reads.
// A held value stands only while the bits it came from stand (frequency, rate, and for the rows the frame
// count, scan and level), so a lane whose voice moves its pitch, changes, falls idle or comes back takes
// the values its inputs give now; lanes are keyed by their contents, never by the voice that sat in them.
//
// Threads: the audio thread's, through the engine that owns it; never allocates, locks or waits.

#include "engine/OscillatorReadLanes.h"

namespace tesk::detail
{
struct PairReadHold
{
    double rate = 0.0; // the oversampled rate the levels were worked out at; 0: nothing held
    alignas (32) double frequency[2][readLanes] {}; // A, then B
    alignas (32) float level[2][readLanes] {};
    HeldRows rows[2];

    /** Forgets everything held: the next step works it all out again. */
    void clear() noexcept { rate = 0.0; rows[0].held = rows[1].held = false; }
};
} // namespace tesk::detail
