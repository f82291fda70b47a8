#pragma once

// What the A/B pair's table reads keep from one oversampled step to the next, lane by lane: each lane's
// frequencies with the band-limited levels worked out from them, and the rows and weights of both reads.
// A held value stands only while the bits it came from stand (frequency, rate, and for the rows the frame
// count, scan and level), so a lane whose voice moves its pitch, changes, falls idle or comes back takes
// the values its inputs give now; lanes are keyed by their contents, never by the voice that sat in them.
//
// The step's lanes themselves stay here too. While every voice sounds, most steps change only the points
// and what follows from them, so the scans, folds and levels staged by an earlier step stand while the
// shaping bits and frequencies they came from stand, and zero modulation lanes stay zero.
//
// Threads: the audio thread's, through the engine that owns it; never allocates, locks or waits.

#include "engine/lanes/OscillatorReadLanes.h"
#include "engine/lanes/PairLanes.h"

#include <cstdint>

namespace tesk::detail
{
struct PairReadHold
{
    double rate = 0.0; // the oversampled rate the levels were worked out at; 0: nothing held
    alignas (32) double frequency[2][readLanes] {}; // A, then B
    alignas (32) float level[2][readLanes] {};
    HeldRows rows[2];

    // The lanes of the last step: both reads (A, then B) and the pair's.
    ReadLanes reads[2] {};
    PairLanes lanes {};
    alignas (32) float pm[2][readLanes] {}; // the extra oscillators' phase modulation of A and B, scaled
    // While `staged`, lane i is slot i in every lane; the reads hold the scans and folds whose bits are in
    // `shaping` (A's scan, B's scan, A's fold, B's fold) and the levels of the frequencies in `lanes`, at `rate`.
    uint32_t shaping[4] {};
    // The voices' velocities, lane i slot i, beside the frequencies and sub steps in `lanes`: while the
    // step before ran every voice through the lanes in this sample (`current`) and this step's begin kept
    // the same voices holding their pitch, all three stand.
    alignas (32) float velocity[readLanes] {};
    PairStepSettings settings {}; // the lanes' step of the current sample
    bool current = false;
    bool staged = false;
    bool modulationClear = false; // pm and both fm lanes hold zeros in every lane
};
} // namespace tesk::detail
