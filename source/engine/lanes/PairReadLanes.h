#pragma once

// The points of both of the A/B pair's reads for eight voices side by side, and the reads themselves: the
// modulator's point is its phase moved by the extra oscillators' phase modulation, the carrier's also by the
// modulator's output just read. Each lane runs the one-voice read's operations in its order:
// (double) pm + phase, and (double) (depth * modulator + pm) + phase.
//
// Threads: pure functions over caller-owned lanes and read-only banks; safe on any thread, never allocate,
// lock or wait.

#include "engine/lanes/OscillatorReadLanes.h"

namespace tesk::detail
{
/** One step's inputs to the points, each array a value per lane. */
struct PairReadPoints
{
    const double* modulatorPhase;
    const double* carrierPhase;
    const float* modulatorPm;
    const float* carrierPm;
    float phaseModulation; // how far the modulator's output moves the carrier's point
};

/** The modulator's points into `modulator`, its read (through readInLanes and its held rows), then the
    carrier's points and read: in AVX2 lanes where the machine has them, else one lane after another. */
void readPairInLanes (const Bank& modulatorBank, ReadLanes& modulator, HeldRows& modulatorRows,
                      const Bank& carrierBank, ReadLanes& carrier, HeldRows& carrierRows,
                      const PairReadPoints& points) noexcept;

/** The way a machine without AVX2 takes (tests hold both ways to the same bits). */
void readPairInLanesOneByOne (const Bank& modulatorBank, ReadLanes& modulator, HeldRows& modulatorRows,
                              const Bank& carrierBank, ReadLanes& carrier, HeldRows& carrierRows,
                              const PairReadPoints& points) noexcept;
} // namespace tesk::detail
