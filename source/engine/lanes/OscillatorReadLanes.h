#pragma once

// The band-limited table read and the fold of up to eight oscillators of one bank at once, one per voice:
// the rows and weights for each scan and level, the point of the cycle, the two-point interpolation along
// each row, the blend across frames and levels, and the folder, each lane running exactly the operations
// refreshTableRead(), readRows() and wavefold() run on one job, so every output has the same bits. On an
// AVX2 machine the rows' samples come in by gathers; elsewhere the lanes are read one after another.
//
// Threads: pure functions over caller-owned lanes and read-only banks; safe on any thread, never allocate,
// lock or wait.

#include "engine/blocks/Oscillator.h"

#include <cstdint>

namespace tesk::detail
{
inline constexpr int readLanes = 8;

/** What each lane reads: the point before its wrap, its scan (frame position), band-limited level and fold;
    and, once read, its output. */
struct ReadLanes
{
    alignas (32) double q[readLanes];
    alignas (32) float scan[readLanes];
    alignas (32) float level[readLanes];
    alignas (32) float fold[readLanes];
    alignas (32) float output[readLanes];

    [[gnu::always_inline]] void stage (int lane, double point, float position, float bandLevel, float folding) noexcept
    {
        q[lane] = point;
        scan[lane] = position;
        level[lane] = bandLevel;
        fold[lane] = folding;
    }

    /** A lane without a job reads the first frame's middle at level 0, without a fold. */
    [[gnu::always_inline]] void idle (int lane) noexcept
    {
        stage (lane, 0.5, 0.0f, 0.0f, 0.0f);
    }
};

/** The rows and weights the lanes' read works out from the bank's frame count and each lane's scan and level,
    kept with the bits they came from. A caller whose lanes keep their scans and levels from one read to the
    next hands the same HeldRows back, and the read takes the held rows instead of working them out again;
    any change of frame count, or of any lane's scan or level bits (idle lanes too), works them out afresh,
    keeping the levels' part while only scans moved.
    The rows are offsets from the bank's first row, so they hold for any bank of that frame count. */
struct HeldRows
{
    bool held = false; // nothing held yet
    int frames = 0;
    alignas (32) float scan[readLanes] {};
    alignas (32) float level[readLanes] {};
    alignas (32) uint32_t rows[4][readLanes] {};    // frame 0 and 1 at the lower level, then at the upper level
    alignas (32) float frameWeight[readLanes] {};
    alignas (32) float levelWeight[readLanes] {};
    alignas (32) float frameRest[readLanes] {};     // 1 - frameWeight
    alignas (32) float levelRest[readLanes] {};     // 1 - levelWeight
    alignas (32) uint32_t oneFrame[readLanes] {};   // all ones where the lane reads one frame
    alignas (32) uint32_t oneLevel[readLanes] {};   // all ones where the lane reads one level
    alignas (32) uint32_t levelRows[2][readLanes] {}; // the lower and upper level's row within a frame
    bool anyTwoFrames = false, anyTwoLevels = false;
    bool rowsInStep = false; // every lane's other rows lie a fixed distance from its first, inside the bank
};

/** output = wavefold (readRows (rows, p), fold) in every lane, with the rows and weights refreshTableRead
    gives for the bank, scan and level, and p the point readBankFast takes q at: in AVX2 lanes where the
    machine has them, else one lane after another. */
void readInLanes (const Bank& bank, ReadLanes& lanes) noexcept;

/** The same read, taking the rows from `held` where they still stand and leaving there the ones it used. */
void readInLanes (const Bank& bank, ReadLanes& lanes, HeldRows& held) noexcept;

/** unitFraction of every lane's point, in place: x - floor (x) in AVX2 lanes where the machine has them, which
    gives unitFraction's bits for every x. */
void wrapPoints (double* q) noexcept;

/** Every lane's wrapped point, unitFraction ((double) (depth x modulator + 0) + phase): a carrier's point
    moved by its modulator's output, with no other phase modulation. */
void movedPoints (const float* modulator, float depth, const double* phase, double* q) noexcept;

/** Every lane's wrapped point without phase modulation, unitFraction ((double) 0.0f + phase). */
void restingPoints (const double* phase, double* q) noexcept;

/** The way a machine without AVX2 takes, one lane after another (tests hold both ways to the same bits). */
void readLanesOneByOne (const Bank& bank, ReadLanes& lanes) noexcept;
} // namespace tesk::detail
