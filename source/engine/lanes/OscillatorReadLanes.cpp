#include "engine/lanes/OscillatorReadLanes.h"

#include "engine/blocks/OscillatorCore.h"

#include <algorithm>
#include <cstdint>
#include <immintrin.h>

// The vectors never cross a call boundary by value (every helper is inlined into readWide): no call depends
// on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
namespace
{
static_assert (Bank::frameSize == 1024); // the row offset is a shift by 10

/** A staged lane array, loaded as two halves. The callers fill the lanes with stores of at most 16 bytes, often
    just before the read; a 32-byte load spanning two of them cannot take its bytes from the stores still on
    their way to the cache and waits for them to land, while a 16-byte load of what one store wrote does not. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256d stagedLanes (const double* values) noexcept
{
    return _mm256_set_m128d (_mm_load_pd (values + 2), _mm_load_pd (values));
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 stagedLanes (const float* values) noexcept
{
    return _mm256_set_m128 (_mm_load_ps (values + 4), _mm_load_ps (values));
}

/** A staged lane array whose values the caller stores one at a time (the levels, each from its voice's cache
    just before the read), loaded one value a load, so that each load takes its value from the store that
    wrote it. */
__attribute__ ((target ("avx2"), always_inline)) inline __m128 laneByLane (const float* values) noexcept
{
    __m128 four = _mm_load_ss (values);
    four = _mm_insert_ps (four, _mm_load_ss (values + 1), 0x10);
    four = _mm_insert_ps (four, _mm_load_ss (values + 2), 0x20);
    return _mm_insert_ps (four, _mm_load_ss (values + 3), 0x30);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 levelsOf (const ReadLanes& lanes) noexcept
{
    return _mm256_set_m128 (laneByLane (lanes.level + 4), laneByLane (lanes.level));
}

/** unitFraction and the range test of the bank read on four phases, then the point's place along a row,
    p * frameSize: x - floor (x) is what unitFraction gives for every x, and a point outside [0, 1) (NaN
    included) reads the cycle's start. */
__attribute__ ((target ("avx2"))) inline __m256d rowPositions (__m256d q) noexcept
{
    // x - floor (x) is never below 0: it is NaN (from a non-finite x) or in [0, 1], and the ordered compare
    // fails for NaN, so this one test is the plain read's two.
    const __m256d p = _mm256_sub_pd (q, _mm256_floor_pd (q));
    const __m256d inside = _mm256_cmp_pd (p, _mm256_set1_pd (1.0), _CMP_LT_OQ);
    // +0.0 where outside, as the plain read sets (0 * frameSize); cleared after the product, which then
    // need not wait for the compare.
    return _mm256_and_pd (_mm256_mul_pd (p, _mm256_set1_pd ((double) Bank::frameSize)), inside);
}

/** The point's place along a row as rowPositions works it out, before the range test: in [0, frameSize]
    or NaN. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256d untestedPositions (__m256d q) noexcept
{
    return _mm256_mul_pd (_mm256_sub_pd (q, _mm256_floor_pd (q)), _mm256_set1_pd ((double) Bank::frameSize));
}

/** Whether every lane's untested place lies before its row's last sample, so that the lane's point is in
    [0, 1) and its next sample follows it in its row: the ordered compare fails for NaN, and a point that
    rounded up to a whole cycle lies beyond the last sample too. The one test stands for the range test and
    the row-end test of the common read. */
__attribute__ ((target ("avx2"), always_inline)) inline bool beforeRowEnds (__m256d xLow, __m256d xHigh) noexcept
{
    const __m256d last = _mm256_set1_pd ((double) (Bank::frameSize - 1));
    return _mm256_movemask_pd (_mm256_and_pd (_mm256_cmp_pd (xLow, last, _CMP_LT_OQ),
                                              _mm256_cmp_pd (xHigh, last, _CMP_LT_OQ)))
           == 0xf;
}

/** The sample index of eight points and the fraction between it and the next, as readRows works them out;
    the indices also by halves, lanes 0-3 and 4-7, as they come out of the conversions. */
struct SamplePositions
{
    __m128i iLow, iHigh;
    __m256i i0;
    __m256 t;
};

/** The index and fraction of places x = p * frameSize of lanes 0-3 and 4-7. */
__attribute__ ((target ("avx2"), always_inline)) inline SamplePositions splitPositions (__m256d xLow,
                                                                                       __m256d xHigh) noexcept
{
    const __m128i iLow = _mm256_cvttpd_epi32 (xLow); // in [0, 1024): truncation as the (int) cast
    const __m128i iHigh = _mm256_cvttpd_epi32 (xHigh);
    // x less its truncation is x - i0 to the bit (x is whole up to 1024), without waiting for the conversions
    // to and from integers.
    constexpr int truncation = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
    const __m128 tLow = _mm256_cvtpd_ps (_mm256_sub_pd (xLow, _mm256_round_pd (xLow, truncation)));
    const __m128 tHigh = _mm256_cvtpd_ps (_mm256_sub_pd (xHigh, _mm256_round_pd (xHigh, truncation)));
    return { iLow, iHigh, _mm256_set_m128i (iHigh, iLow), _mm256_set_m128 (tHigh, tLow) };
}

__attribute__ ((target ("avx2"), always_inline)) inline SamplePositions samplePositions (const double* q) noexcept
{
    return splitPositions (rowPositions (stagedLanes (q)), rowPositions (stagedLanes (q + 4)));
}

/** Two adjacent samples of two lanes' rows: row[i0], row[i0 + 1] of the first, then of the second. */
__attribute__ ((target ("avx2"), always_inline)) inline __m128 samplePairs (const float* first, const float* second) noexcept
{
    const __m128 low = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (first));
    return _mm_loadh_pi (low, reinterpret_cast<const __m64*> (second));
}

/** One row's two-point interpolation in every lane from its two samples, row[i0] (1 - t) + row[i1] t. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256 interpolate (__m256 s0, __m256 s1, __m256 t,
                                                                           __m256 oneMinusT) noexcept
{
    return _mm256_add_ps (_mm256_mul_ps (s0, oneMinusT), _mm256_mul_ps (s1, t));
}

/** The two adjacent samples of eight lanes, lane k's from `base` + at[k] + shift bytes: first samples, then
    second ones. */
__attribute__ ((target ("avx2"), always_inline)) inline void adjacentPairs (const float* base, const uint32_t* at,
                                                                           uint32_t shift, __m256& s0,
                                                                           __m256& s1) noexcept
{
    const auto* bytes = reinterpret_cast<const char*> (base) + shift;
    const auto pair = [bytes, at] (int k) { return reinterpret_cast<const float*> (bytes + at[k]); };
    // Lanes 0, 1 | 4, 5 and 2, 3 | 6, 7, so that one shuffle within each half puts the lanes in order.
    const __m256 x = _mm256_set_m128 (samplePairs (pair (4), pair (5)), samplePairs (pair (0), pair (1)));
    const __m256 y = _mm256_set_m128 (samplePairs (pair (6), pair (7)), samplePairs (pair (2), pair (3)));
    s0 = _mm256_shuffle_ps (x, y, _MM_SHUFFLE (2, 0, 2, 0));
    s1 = _mm256_shuffle_ps (x, y, _MM_SHUFFLE (3, 1, 3, 1));
}

/** Each lane's samples as byte offsets from the bank's first band-limited sample, out of the vector into
    registers: unsigned, they index the bank without a sign extension each. */
__attribute__ ((target ("avx2"), always_inline)) inline void byteOffsets (__m256i floats, uint32_t* at) noexcept
{
    _mm256_store_si256 (reinterpret_cast<__m256i*> (at), _mm256_slli_epi32 (floats, 2));
}

/** The same from the two halves of the offsets, each taken out of the register its indices came in. */
__attribute__ ((target ("avx2"), always_inline)) inline void byteOffsets (__m128i low, __m128i high,
                                                                         uint32_t* at) noexcept
{
    _mm_store_si128 (reinterpret_cast<__m128i*> (at), _mm_slli_epi32 (low, 2));
    _mm_store_si128 (reinterpret_cast<__m128i*> (at + 4), _mm_slli_epi32 (high, 2));
}

/** The ways to read row r (0-3, as RowLanes::rows) of every lane at its point. Where some lane sits at its
    row's last sample, whose next one is the row's first, both samples come in by gathers. */
struct GatheredRows
{
    const float* base;
    const __m256i* rows;
    __m256i i0, i1;
    __m256 t, oneMinusT;

    __attribute__ ((target ("avx2"), always_inline)) __m256 operator() (int r) const noexcept
    {
        const __m256 s0 = _mm256_i32gather_ps (base, _mm256_add_epi32 (rows[r], i0), 4);
        const __m256 s1 = _mm256_i32gather_ps (base, _mm256_add_epi32 (rows[r], i1), 4);
        return interpolate (s0, s1, t, oneMinusT);
    }
};

/** Otherwise each lane's two samples come in by one 8-byte load, from where the lane's row lies. */
struct AdjacentRows
{
    const float* base;
    const __m256i* rows;
    __m256i i0;
    __m256 t, oneMinusT;

    __attribute__ ((target ("avx2"), always_inline)) __m256 operator() (int r) const noexcept
    {
        alignas (32) uint32_t at[readLanes];
        byteOffsets (_mm256_add_epi32 (rows[r], i0), at);
        __m256 s0, s1;
        adjacentPairs (base, at, 0, s0, s1);
        return interpolate (s0, s1, t, oneMinusT);
    }
};

/** Where every lane's rows lie in the bank (RowLanes::rowsInStep), its other rows lie a fixed distance from
    its first: the next frame's ten rows on, the next level's one row on. One offset per lane then serves all
    four rows, the distances riding in the loads' displacements. A lane that reads one frame or one level
    reads the row at that distance too, which is then not its row but lies in the bank, and its blend throws
    that row's value away. */
struct SteppedRows
{
    static constexpr uint32_t frameStep = Bank::levels * Bank::frameSize * sizeof (float);
    static constexpr uint32_t levelStep = Bank::frameSize * sizeof (float);
    static constexpr uint32_t steps[4] { 0, frameStep, levelStep, frameStep + levelStep };
    const float* base;
    alignas (32) uint32_t at[readLanes];
    __m256 t, oneMinusT;

    __attribute__ ((target ("avx2"), always_inline)) __m256 operator() (int r) const noexcept
    {
        __m256 s0, s1;
        adjacentPairs (base, at, steps[r], s0, s1);
        return interpolate (s0, s1, t, oneMinusT);
    }
};

/** wavefold on four samples that go through the folder, in double as the plain folder works. */
__attribute__ ((target ("avx2"))) inline __m128 foldFour (__m128 sample, __m128 fold) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    __m256d y = _mm256_mul_pd (_mm256_add_pd (_mm256_mul_pd (_mm256_add_pd (one, _mm256_cvtps_pd (fold)),
                                                             _mm256_cvtps_pd (sample)),
                                              one),
                               _mm256_set1_pd (0.25));
    y = _mm256_sub_pd (y, _mm256_floor_pd (y)); // floorOf gives std::floor's bits
    const __m256d distance = _mm256_andnot_pd (_mm256_set1_pd (-0.0), _mm256_sub_pd (y, _mm256_set1_pd (0.5)));
    return _mm256_cvtpd_ps (_mm256_sub_pd (one, _mm256_mul_pd (_mm256_set1_pd (4.0), distance)));
}

__attribute__ ((target ("avx2"))) inline __m256 wavefoldLanes (__m256 sample, __m256 fold) noexcept
{
    const __m256 magnitude = _mm256_andnot_ps (_mm256_set1_ps (-0.0f), sample);
    const __m256 passes = _mm256_and_ps (
        _mm256_cmp_ps (fold, _mm256_setzero_ps(), _CMP_EQ_OQ),
        _mm256_and_ps (_mm256_cmp_ps (magnitude, _mm256_set1_ps (smallestPassedSample), _CMP_GE_OQ),
                       _mm256_cmp_ps (magnitude, _mm256_set1_ps (1.0f), _CMP_LE_OQ)));
    if (_mm256_movemask_ps (passes) == 0xff)
        return sample;
    const __m128 low = foldFour (_mm256_castps256_ps128 (sample), _mm256_castps256_ps128 (fold));
    const __m128 high = foldFour (_mm256_extractf128_ps (sample, 1), _mm256_extractf128_ps (fold, 1));
    return _mm256_blendv_ps (_mm256_set_m128 (high, low), sample, passes);
}

/** clampOrLow in every lane: MINPS gives its second operand unless the first is lower, as std::min (value,
    high) does with its arguments the other way round, and a value not above 0 (NaN included) gives +0. */
__attribute__ ((target ("avx2"))) inline __m256 clampOrLowLanes (__m256 value, float high) noexcept
{
    const __m256 kept = _mm256_min_ps (_mm256_set1_ps (high), value);
    return _mm256_and_ps (kept, _mm256_cmp_ps (value, _mm256_setzero_ps(), _CMP_GT_OQ));
}

/** The rows and weights refreshTableRead picks for each lane's scan and level, the rows as offsets in
    floats from the bank's first band-limited sample. */
struct RowLanes
{
    __m256 scan, level; // as the lanes hold them, for holdRows to keep
    __m256i rows[4];    // frame 0 and 1 at the lower level, then at the upper level
    __m256i levelRows[2]; // the lower and upper level's row within a frame
    __m256 frameWeight, levelWeight, oneFrame, oneLevel;
    bool anyTwoFrames, anyTwoLevels;
    bool rowsInStep; // every lane's first row lies at least a frame and a level before the bank's last row
};

/** Where the rows of frame f start, in floats from the bank's first band-limited sample: a level's row
    lies its own offset on. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256i frameOffset (__m256i f) noexcept
{
    return _mm256_slli_epi32 (_mm256_mullo_epi32 (f, _mm256_set1_epi32 (Bank::levels)), 10);
}

/** The frame part of the rows, given the offsets of each lane's two levels: the frames, their weights and
    whether the rows lie in step. */
__attribute__ ((target ("avx2"), always_inline)) inline void pickFrames (int frames, RowLanes& picked,
                                                                        __m256i lowerLevel, __m256i upperLevel) noexcept
{
    const int lastFrame = std::clamp (frames, 1, Bank::maxFrames) - 1;
    const __m256 fp = _mm256_mul_ps (_mm256_set1_ps ((float) lastFrame), clampOrLowLanes (picked.scan, 1.0f));
    const __m256i f0 = _mm256_cvttps_epi32 (fp); // in [0, 15]: truncation as the (int) cast
    const __m256i f1 = _mm256_min_epi32 (_mm256_add_epi32 (f0, _mm256_set1_epi32 (1)), _mm256_set1_epi32 (lastFrame));
    const __m256i frame0 = frameOffset (f0), frame1 = frameOffset (f1);
    // (f x levels + l) x frameSize, the row's offset, is the frame's offset plus the level's, in exact integers.
    picked.rows[0] = _mm256_add_epi32 (frame0, lowerLevel);
    picked.rows[1] = _mm256_add_epi32 (frame1, lowerLevel);
    picked.rows[2] = _mm256_add_epi32 (frame0, upperLevel);
    picked.rows[3] = _mm256_add_epi32 (frame1, upperLevel);
    picked.frameWeight = _mm256_sub_ps (fp, _mm256_cvtepi32_ps (f0));
    picked.oneFrame = _mm256_cmp_ps (picked.frameWeight, _mm256_setzero_ps(), _CMP_EQ_OQ);
    picked.anyTwoFrames = _mm256_movemask_ps (picked.oneFrame) != 0xff;
    constexpr int lastRow = Bank::maxFrames * Bank::levels - 1;
    constexpr int lastFirstRow = lastRow - Bank::levels - 1; // a frame and a level before the last row
    const __m256i beyond = _mm256_cmpgt_epi32 (picked.rows[0], _mm256_set1_epi32 (lastFirstRow * Bank::frameSize));
    picked.rowsInStep = _mm256_movemask_epi8 (beyond) == 0;
}

__attribute__ ((target ("avx2"))) inline RowLanes pickRows (int frames, const ReadLanes& lanes) noexcept
{
    RowLanes picked;
    picked.scan = stagedLanes (lanes.scan);
    picked.level = levelsOf (lanes);
    const __m256 lv = clampOrLowLanes (picked.level, 9.0f);
    const __m256i l0 = _mm256_cvttps_epi32 (lv); // in [0, 9]
    const __m256i l1 = _mm256_add_epi32 (_mm256_min_epi32 (l0, _mm256_set1_epi32 (8)), _mm256_set1_epi32 (1));
    picked.levelWeight = _mm256_sub_ps (lv, _mm256_cvtepi32_ps (l0));
    picked.oneLevel = _mm256_cmp_ps (picked.levelWeight, _mm256_setzero_ps(), _CMP_EQ_OQ);
    picked.anyTwoLevels = _mm256_movemask_ps (picked.oneLevel) != 0xff;
    picked.levelRows[0] = _mm256_slli_epi32 (l0, 10);
    picked.levelRows[1] = _mm256_slli_epi32 (l1, 10);
    pickFrames (frames, picked, picked.levelRows[0], picked.levelRows[1]);
    return picked;
}

__attribute__ ((target ("avx2"))) inline __m256i bitsOf (const float* values) noexcept
{
    return _mm256_castps_si256 (stagedLanes (values));
}

/** A held lane array, written whole by holdRows: one load takes it. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256i heldBitsOf (const float* values) noexcept
{
    return _mm256_load_si256 (reinterpret_cast<const __m256i*> (values));
}

/** Whether `held` was worked out from this frame count and these lanes' scan and level bits. */
__attribute__ ((target ("avx2"))) inline bool stillHeld (const HeldRows& held, int frames,
                                                        const ReadLanes& lanes) noexcept
{
    const __m256i same = _mm256_and_si256 (_mm256_cmpeq_epi32 (heldBitsOf (held.scan), bitsOf (lanes.scan)),
                                           _mm256_cmpeq_epi32 (heldBitsOf (held.level), bitsOf (lanes.level)));
    return held.held && held.frames == frames && _mm256_movemask_epi8 (same) == -1;
}

/** Whether `held` was worked out from this frame count and these lanes' level bits, whatever their scans. */
__attribute__ ((target ("avx2"))) inline bool levelsHeld (const HeldRows& held, int frames, const ReadLanes& lanes) noexcept
{
    const __m256i same = _mm256_cmpeq_epi32 (heldBitsOf (held.level), bitsOf (lanes.level));
    return held.held && held.frames == frames && _mm256_movemask_epi8 (same) == -1;
}

/** The weights and masks of rows just picked, or of held ones read from where they are held only when the
    read needs them: a read of one level never loads the frame blend's weights. */
__attribute__ ((target ("avx2"), always_inline)) inline const __m256i* rowsOf (const RowLanes& picked) noexcept
{
    return picked.rows;
}

__attribute__ ((target ("avx2"), always_inline)) inline const __m256i* rowsOf (const HeldRows& held) noexcept
{
    return reinterpret_cast<const __m256i*> (held.rows);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 frameWeightOf (const RowLanes& picked) noexcept
{
    return picked.frameWeight;
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 frameWeightOf (const HeldRows& held) noexcept
{
    return _mm256_load_ps (held.frameWeight);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 levelWeightOf (const RowLanes& picked) noexcept
{
    return picked.levelWeight;
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 levelWeightOf (const HeldRows& held) noexcept
{
    return _mm256_load_ps (held.levelWeight);
}

/** 1 - weight, the lower row's share of a blend: worked out where the rows are picked, kept where they are
    held. */
__attribute__ ((target ("avx2"), always_inline)) inline __m256 restOf (__m256 weight) noexcept
{
    return _mm256_sub_ps (_mm256_set1_ps (1.0f), weight);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 frameRestOf (const RowLanes& picked) noexcept
{
    return restOf (picked.frameWeight);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 frameRestOf (const HeldRows& held) noexcept
{
    return _mm256_load_ps (held.frameRest);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 levelRestOf (const RowLanes& picked) noexcept
{
    return restOf (picked.levelWeight);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 levelRestOf (const HeldRows& held) noexcept
{
    return _mm256_load_ps (held.levelRest);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 oneFrameOf (const RowLanes& picked) noexcept
{
    return picked.oneFrame;
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 oneFrameOf (const HeldRows& held) noexcept
{
    return _mm256_load_ps (reinterpret_cast<const float*> (held.oneFrame));
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 oneLevelOf (const RowLanes& picked) noexcept
{
    return picked.oneLevel;
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256 oneLevelOf (const HeldRows& held) noexcept
{
    return _mm256_load_ps (reinterpret_cast<const float*> (held.oneLevel));
}

__attribute__ ((target ("avx2"))) inline void holdRows (HeldRows& held, const RowLanes& picked, int frames) noexcept
{
    held.held = true;
    held.frames = frames;
    _mm256_store_ps (held.scan, picked.scan);
    _mm256_store_ps (held.level, picked.level);
    for (int r = 0; r < 4; ++r)
        _mm256_store_si256 (reinterpret_cast<__m256i*> (held.rows[r]), picked.rows[r]);
    _mm256_store_ps (held.frameWeight, picked.frameWeight);
    _mm256_store_ps (held.levelWeight, picked.levelWeight);
    _mm256_store_ps (held.frameRest, restOf (picked.frameWeight));
    _mm256_store_ps (held.levelRest, restOf (picked.levelWeight));
    _mm256_store_si256 (reinterpret_cast<__m256i*> (held.oneFrame), _mm256_castps_si256 (picked.oneFrame));
    _mm256_store_si256 (reinterpret_cast<__m256i*> (held.oneLevel), _mm256_castps_si256 (picked.oneLevel));
    for (int k = 0; k < 2; ++k)
        _mm256_store_si256 (reinterpret_cast<__m256i*> (held.levelRows[k]), picked.levelRows[k]);
    held.anyTwoFrames = picked.anyTwoFrames;
    held.anyTwoLevels = picked.anyTwoLevels;
    held.rowsInStep = picked.rowsInStep;
}

/** holdRows with the levels' part already held. */
__attribute__ ((target ("avx2"))) inline void holdFrames (HeldRows& held, const RowLanes& picked) noexcept
{
    _mm256_store_ps (held.scan, picked.scan);
    for (int r = 0; r < 4; ++r)
        _mm256_store_si256 (reinterpret_cast<__m256i*> (held.rows[r]), picked.rows[r]);
    _mm256_store_ps (held.frameWeight, picked.frameWeight);
    _mm256_store_ps (held.frameRest, restOf (picked.frameWeight));
    _mm256_store_si256 (reinterpret_cast<__m256i*> (held.oneFrame), _mm256_castps_si256 (picked.oneFrame));
    held.anyTwoFrames = picked.anyTwoFrames;
    held.rowsInStep = picked.rowsInStep;
}

/** The blend of two frames' rows at one level; a lane reading one frame keeps its first row's value. */
template <typename Rows, typename Picked>
__attribute__ ((target ("avx2"), always_inline)) inline __m256 blendFrames (const Rows& row, int first,
                                                                           const Picked& picked) noexcept
{
    const __m256 a0 = row (first);
    if (! picked.anyTwoFrames)
        return a0;
    const __m256 a1 = row (first + 1);
    const __m256 u = frameWeightOf (picked);
    const __m256 blended = _mm256_add_ps (_mm256_mul_ps (a0, frameRestOf (picked)), _mm256_mul_ps (a1, u));
    return _mm256_blendv_ps (blended, a0, oneFrameOf (picked));
}

/** The samples of every lane's rows at its point, blended across frames and levels as readRows blends them. */
template <typename Rows, typename Picked>
__attribute__ ((target ("avx2"), always_inline)) inline __m256 readPicked (const Rows& row,
                                                                          const Picked& picked) noexcept
{
    const __m256 a = blendFrames (row, 0, picked);
    if (! picked.anyTwoLevels)
        return a;
    const __m256 b = blendFrames (row, 2, picked);
    const __m256 v = levelWeightOf (picked);
    const __m256 blended = _mm256_add_ps (_mm256_mul_ps (a, levelRestOf (picked)), _mm256_mul_ps (b, v));
    return _mm256_blendv_ps (blended, a, oneLevelOf (picked));
}

/** Whether some lane sits at its row's last sample, whose next one is the row's first. */
__attribute__ ((target ("avx2"), always_inline)) inline bool anyAtRowEnd (__m256i i0) noexcept
{
    return _mm256_movemask_epi8 (_mm256_cmpeq_epi32 (i0, _mm256_set1_epi32 (Bank::frameSize - 1))) != 0;
}

/** The fold of the read samples into the lanes' outputs. */
__attribute__ ((target ("avx2"), always_inline)) inline void foldInto (ReadLanes& lanes, __m256 sample) noexcept
{
    _mm256_store_ps (lanes.output, wavefoldLanes (sample, stagedLanes (lanes.fold)));
}

/** The first rows' offsets of lanes 0-3 and of lanes 4-7, each half loaded on its own where it is held. */
__attribute__ ((target ("avx2"), always_inline)) inline __m128i firstRowsLow (const RowLanes& picked) noexcept
{
    return _mm256_castsi256_si128 (picked.rows[0]);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m128i firstRowsHigh (const RowLanes& picked) noexcept
{
    return _mm256_extracti128_si256 (picked.rows[0], 1);
}

__attribute__ ((target ("avx2"), always_inline)) inline __m128i firstRowsLow (const HeldRows& held) noexcept
{
    return _mm_load_si128 (reinterpret_cast<const __m128i*> (held.rows[0]));
}

__attribute__ ((target ("avx2"), always_inline)) inline __m128i firstRowsHigh (const HeldRows& held) noexcept
{
    return _mm_load_si128 (reinterpret_cast<const __m128i*> (held.rows[0] + 4));
}

/** The read of rows in step (RowLanes::rowsInStep) at points before their rows' last samples. */
template <typename Picked>
__attribute__ ((target ("avx2"), always_inline)) inline void readStepped (const Bank& bank, ReadLanes& lanes,
                                                                         const Picked& picked,
                                                                         const SamplePositions& at) noexcept
{
    // The offsets by halves, so that no lane's offset waits for its indices to be joined into one register
    // and split out of it again.
    SteppedRows rows { bank.mips[0][0], {}, at.t, _mm256_sub_ps (_mm256_set1_ps (1.0f), at.t) };
    byteOffsets (_mm_add_epi32 (firstRowsLow (picked), at.iLow), _mm_add_epi32 (firstRowsHigh (picked), at.iHigh),
                 rows.at);
    foldInto (lanes, readPicked (rows, picked));
}

/** The read where some lane's point lies outside [0, 1) or at its row's last sample, or the rows are not all
    in step. */
template <typename Picked>
__attribute__ ((target ("avx2"), always_inline)) inline void readUnstepped (const Bank& bank, ReadLanes& lanes,
                                                                           const Picked& picked) noexcept
{
    const float* base = bank.mips[0][0];
    const SamplePositions at = samplePositions (lanes.q);
    const __m256 oneMinusT = _mm256_sub_ps (_mm256_set1_ps (1.0f), at.t);
    if (anyAtRowEnd (at.i0))
    {
        const __m256i last = _mm256_set1_epi32 (Bank::frameSize - 1);
        const __m256i i1 = _mm256_and_si256 (_mm256_add_epi32 (at.i0, _mm256_set1_epi32 (1)), last);
        foldInto (lanes, readPicked (GatheredRows { base, rowsOf (picked), at.i0, i1, at.t, oneMinusT }, picked));
        return;
    }
    if (picked.rowsInStep)
    {
        readStepped (bank, lanes, picked, at);
        return;
    }
    foldInto (lanes, readPicked (AdjacentRows { base, rowsOf (picked), at.i0, at.t, oneMinusT }, picked));
}

/** Points outside [0, 1), points at a row's last sample and rows out of step are all rare, so their reads
    lie out of line, working the sample positions (and rows not held) out again, and the common read's frame
    holds only what the stepped rows need. */
__attribute__ ((target ("avx2"), noinline, cold)) void readUnsteppedHeld (const Bank& bank, ReadLanes& lanes,
                                                                         const HeldRows& held) noexcept
{
    readUnstepped (bank, lanes, held);
}

__attribute__ ((target ("avx2"), noinline, cold)) void readUnsteppedAfresh (const Bank& bank, ReadLanes& lanes) noexcept
{
    readUnstepped (bank, lanes, pickRows (bank.frames, lanes));
}

__attribute__ ((target ("avx2"), always_inline)) inline void readRare (const Bank& bank, ReadLanes& lanes,
                                                                      const HeldRows& held) noexcept
{
    readUnsteppedHeld (bank, lanes, held);
}

__attribute__ ((target ("avx2"), always_inline)) inline void readRare (const Bank& bank, ReadLanes& lanes,
                                                                      const RowLanes&) noexcept
{
    readUnsteppedAfresh (bank, lanes);
}

/** The read after the rows are picked. */
template <typename Picked>
__attribute__ ((target ("avx2"), always_inline)) inline void readRowsWide (const Bank& bank, ReadLanes& lanes,
                                                                          const Picked& picked) noexcept
{
    const __m256d xLow = untestedPositions (stagedLanes (lanes.q));
    const __m256d xHigh = untestedPositions (stagedLanes (lanes.q + 4));
    if (! beforeRowEnds (xLow, xHigh) || ! picked.rowsInStep)
    {
        readRare (bank, lanes, picked);
        return;
    }
    readStepped (bank, lanes, picked, splitPositions (xLow, xHigh));
}

__attribute__ ((target ("avx2"))) void readWide (const Bank& bank, ReadLanes& lanes) noexcept
{
    readRowsWide (bank, lanes, pickRows (bank.frames, lanes));
}

/** readWideHeld where the held rows no longer stand: out of line, as the rows stand at most steps. */
__attribute__ ((target ("avx2"), noinline)) void readWideAfresh (const Bank& bank, ReadLanes& lanes,
                                                                HeldRows& held) noexcept
{
    const RowLanes picked = pickRows (bank.frames, lanes);
    holdRows (held, picked, bank.frames);
    readRowsWide (bank, lanes, picked);
}

/** readWideAfresh where only scans moved (a route sweeping the scan moves it at every step): the levels'
    rows, weights and masks stand, and only the frames are picked again. */
__attribute__ ((target ("avx2"), noinline)) void readWideNewScans (const Bank& bank, ReadLanes& lanes,
                                                                  HeldRows& held) noexcept
{
    RowLanes picked;
    picked.scan = stagedLanes (lanes.scan);
    picked.level = _mm256_load_ps (held.level);
    picked.levelWeight = _mm256_load_ps (held.levelWeight);
    picked.oneLevel = _mm256_load_ps (reinterpret_cast<const float*> (held.oneLevel));
    picked.anyTwoLevels = held.anyTwoLevels;
    for (int k = 0; k < 2; ++k)
        picked.levelRows[k] = _mm256_load_si256 (reinterpret_cast<const __m256i*> (held.levelRows[k]));
    pickFrames (bank.frames, picked, picked.levelRows[0], picked.levelRows[1]);
    holdFrames (held, picked);
    readRowsWide (bank, lanes, picked);
}

__attribute__ ((target ("avx2"))) void readWideHeld (const Bank& bank, ReadLanes& lanes, HeldRows& held) noexcept
{
    if (stillHeld (held, bank.frames, lanes))
        readRowsWide (bank, lanes, held);
    else if (levelsHeld (held, bank.frames, lanes))
        readWideNewScans (bank, lanes, held);
    else
        readWideAfresh (bank, lanes, held);
}

// Two versions, chosen once when the program loads.
__attribute__ ((target ("default"))) void readChosen (const Bank& bank, ReadLanes& lanes) noexcept
{
    readLanesOneByOne (bank, lanes);
}

__attribute__ ((target ("avx2"))) void readChosen (const Bank& bank, ReadLanes& lanes) noexcept
{
    readWide (bank, lanes);
}

__attribute__ ((target ("default"))) void wrapChosen (double* q) noexcept
{
    for (int i = 0; i < readLanes; ++i)
        q[i] = unitFraction (q[i]);
}

__attribute__ ((target ("avx2"))) void wrapChosen (double* q) noexcept
{
    for (int h = 0; h < readLanes; h += 4)
    {
        const __m256d x = _mm256_load_pd (q + h);
        _mm256_store_pd (q + h, _mm256_sub_pd (x, _mm256_floor_pd (x)));
    }
}

__attribute__ ((target ("default"))) void movedChosen (const float* modulator, float depth, const double* phase,
                                                     double* q) noexcept
{
    for (int i = 0; i < readLanes; ++i)
        q[i] = unitFraction ((double) (depth * modulator[i] + 0.0f) + phase[i]);
}

__attribute__ ((target ("avx2"))) void movedChosen (const float* modulator, float depth, const double* phase,
                                                  double* q) noexcept
{
    const __m256 offset = _mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (depth), _mm256_loadu_ps (modulator)),
                                         _mm256_setzero_ps());
    const __m256d low = _mm256_add_pd (_mm256_cvtps_pd (_mm256_castps256_ps128 (offset)), _mm256_loadu_pd (phase));
    const __m256d high = _mm256_add_pd (_mm256_cvtps_pd (_mm256_extractf128_ps (offset, 1)), _mm256_loadu_pd (phase + 4));
    _mm256_storeu_pd (q, _mm256_sub_pd (low, _mm256_floor_pd (low)));
    _mm256_storeu_pd (q + 4, _mm256_sub_pd (high, _mm256_floor_pd (high)));
}

__attribute__ ((target ("default"))) void restingChosen (const double* phase, double* q) noexcept
{
    for (int i = 0; i < readLanes; ++i)
        q[i] = unitFraction ((double) 0.0f + phase[i]);
}

__attribute__ ((target ("avx2"))) void restingChosen (const double* phase, double* q) noexcept
{
    for (int h = 0; h < readLanes; h += 4)
    {
        const __m256d x = _mm256_add_pd (_mm256_setzero_pd(), _mm256_loadu_pd (phase + h));
        _mm256_storeu_pd (q + h, _mm256_sub_pd (x, _mm256_floor_pd (x)));
    }
}

__attribute__ ((target ("default"))) void readHeldChosen (const Bank& bank, ReadLanes& lanes, HeldRows&) noexcept
{
    readLanesOneByOne (bank, lanes);
}

__attribute__ ((target ("avx2"))) void readHeldChosen (const Bank& bank, ReadLanes& lanes, HeldRows& held) noexcept
{
    readWideHeld (bank, lanes, held);
}
} // namespace

void readLanesOneByOne (const Bank& bank, ReadLanes& lanes) noexcept
{
    for (int i = 0; i < readLanes; ++i)
    {
        TableRead read;
        refreshTableRead (bank, lanes.scan[i], lanes.level[i], read);
        lanes.output[i] = wavefold (readRows (read, readPoint (lanes.q[i])), lanes.fold[i]);
    }
}

void wrapPoints (double* q) noexcept
{
    wrapChosen (q);
}

void movedPoints (const float* modulator, float depth, const double* phase, double* q) noexcept
{
    movedChosen (modulator, depth, phase, q);
}

void restingPoints (const double* phase, double* q) noexcept
{
    restingChosen (phase, q);
}

void readInLanes (const Bank& bank, ReadLanes& lanes) noexcept
{
    readChosen (bank, lanes);
}

void readInLanes (const Bank& bank, ReadLanes& lanes, HeldRows& held) noexcept
{
    readHeldChosen (bank, lanes, held);
}
} // namespace tesk::detail
