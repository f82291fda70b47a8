#pragma once

// The arithmetic of one oscillator sample, inline so that the voice render pays no call per oscillator and
// step: the phase shaping, the band-limited level and the bank read. Engine::osc (the drawn curves) and the
// voice render both come here, so what is drawn is what is played to the bit, with one exception: the
// carrier of the A/B pair, whose phase feeds nothing else, takes its bend and phase distortion from the
// batched pow and sin of LaneMath.h, within about 1e-13 of the library's.
//
// Threads: pure functions over read-only banks; safe on any thread, never allocate, lock or wait.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

#include "engine/blocks/Bank.h"
#include "engine/blocks/Curve.h"
#include "engine/blocks/Oscillator.h"
#include "engine/lanes/OscillatorReadLanes.h"
#include "engine/lanes/PhaseWarpLanes.h"
#include "engine/maths/ExactPow.h"
#include "engine/maths/ExactSine.h"
#include "engine/maths/LaneMath.h"

namespace tesk::detail
{
/** x - floor(x), with the common cases of a running phase (0 < x < 2) taken without the library call.
    Equal to the plain expression to the bit, signed zeros and non-finite values included. */
inline double unitFraction (double x) noexcept
{
    if (x > 0.0 && x < 1.0)
        return x;
    if (x >= 1.0 && x < 2.0)
        return x - 1.0;
    // A phase pulled back by phase modulation: floor is -1, and x - (-1) is x + 1 to the bit (rounding to
    // 1 where x is tiny, as the plain expression does).
    if (x < 0.0 && x > -1.0)
        return x + 1.0;
    return x - std::floor (x);
}

/** floor(x) without the library call for moderate finite values; equal to std::floor to the bit. */
inline double floorOf (double x) noexcept
{
    if (! (std::abs (x) < 4503599627370496.0) || x == 0.0) // 2^52: beyond it every double is whole
        return std::floor (x);
    const auto whole = (double) (int64_t) x;
    return whole > x ? whole - 1.0 : whole;
}

/** A frame position or level from an untrusted float: NaN counts as the low end. */
inline float clampOrLow (float value, float high) noexcept
{
    return value > 0.0f ? std::min (value, high) : 0.0f;
}

/** Bank::read, operation for operation: one sample interpolated across phase, frames and band-limited
    levels. */
inline float readBank (const Bank& bank, double phase, float position, float level, bool fast) noexcept
{
    // A tiny negative phase rounds p up to exactly 1.0, which is the same point as 0.0 (and would index one
    // past the row); a non-finite phase has no point at all and reads 0.0 too.
    double p = unitFraction (phase);
    if (! (p >= 0.0 && p < 1.0))
        p = 0.0;
    const double x = p * Bank::frameSize;
    const int i0 = (int) x;
    const int i1 = (i0 + 1) & (Bank::frameSize - 1);
    const float t = (float) (x - i0);

    const int lastFrame = std::clamp (bank.frames, 1, Bank::maxFrames) - 1;
    const float fp = (float) lastFrame * clampOrLow (position, 1.0f);
    const int f0 = (int) fp;
    const float u = fp - (float) f0;
    const int f1 = std::min (f0 + 1, lastFrame);

    const float lv = clampOrLow (level, 9.0f);
    const int l0 = (int) lv;
    const int l1 = std::min (l0, 8) + 1;
    const float v = lv - (float) l0;

    auto s = [&] (int f, int l)
    {
        const float* row = bank.mips[f][l];
        return row[i0] * (1.0f - t) + row[i1] * t;
    };

    if (fast)
    {
        const bool oneFrame = (u == 0.0f);
        const float a = oneFrame ? s (f0, l0) : s (f0, l0) * (1.0f - u) + s (f1, l0) * u;
        if (v == 0.0f)
            return a;
        const float b = oneFrame ? s (f0, l1) : s (f0, l1) * (1.0f - u) + s (f1, l1) * u;
        return a * (1.0f - v) + b * v;
    }

    const float a = s (f0, l0) * (1.0f - u) + s (f1, l0) * u;
    const float b = s (f0, l1) * (1.0f - u) + s (f1, l1) * u;
    return a * (1.0f - v) + b * v;
}

/** Points a voice's TableRead at the rows and weights of this bank, position and level, unless it already
    holds them. */
inline void refreshTableRead (const Bank& bank, float position, float level, TableRead& read) noexcept
{
    if (&bank != read.bank || bank.frames != read.frames || std::bit_cast<uint32_t> (position) != read.positionBits
        || std::bit_cast<uint32_t> (level) != read.levelBits)
    {
        const int lastFrame = std::clamp (bank.frames, 1, Bank::maxFrames) - 1;
        const float fp = (float) lastFrame * clampOrLow (position, 1.0f);
        const int f0 = (int) fp;
        const int f1 = std::min (f0 + 1, lastFrame);
        const float lv = clampOrLow (level, 9.0f);
        const int l0 = (int) lv;
        const int l1 = std::min (l0, 8) + 1;
        read.bank = &bank;
        read.frames = bank.frames;
        read.positionBits = std::bit_cast<uint32_t> (position);
        read.levelBits = std::bit_cast<uint32_t> (level);
        read.rows[0] = bank.mips[f0][l0];
        read.rows[1] = bank.mips[f1][l0];
        read.rows[2] = bank.mips[f0][l1];
        read.rows[3] = bank.mips[f1][l1];
        read.frameWeight = fp - (float) f0;
        read.levelWeight = lv - (float) l0;
        read.oneFrame = read.frameWeight == 0.0f;
    }
}

/** The interpolated read of a current TableRead at a point 0 <= p < 1 of the cycle. */
inline float readRows (const TableRead& read, double p) noexcept
{
    const double x = p * Bank::frameSize;
    const int i0 = (int) x;
    const int i1 = (i0 + 1) & (Bank::frameSize - 1);
    const float t = (float) (x - i0);
    const float u = read.frameWeight;
    const float v = read.levelWeight;

    auto s = [i0, i1, t] (const float* row) { return row[i0] * (1.0f - t) + row[i1] * t; };
    const float a = read.oneFrame ? s (read.rows[0]) : s (read.rows[0]) * (1.0f - u) + s (read.rows[1]) * u;
    if (v == 0.0f)
        return a;
    const float b = read.oneFrame ? s (read.rows[2]) : s (read.rows[2]) * (1.0f - u) + s (read.rows[3]) * u;
    return a * (1.0f - v) + b * v;
}

/** The point of the cycle a bank read takes a phase at: a tiny negative phase wraps to exactly 1.0 and a
    non-finite one to NaN, and both read the cycle's start. */
[[gnu::always_inline]] inline double readPoint (double phase) noexcept
{
    const double p = unitFraction (phase);
    return p >= 0.0 && p < 1.0 ? p : 0.0;
}

/** readBank with `fast` set, through a voice's TableRead: the same arithmetic on the same rows. */
inline float readBankFast (const Bank& bank, double phase, float position, float level, TableRead& read) noexcept
{
    refreshTableRead (bank, position, level, read);
    return readRows (read, readPoint (phase));
}

// Below this a sample goes through the folder even at fold 0, which flushes near-silent values to zero.
inline constexpr float smallestPassedSample = 0x1p-29f;

/** Triangle folder: the identity on [-1, 1] at fold 0, reflecting anything beyond back into range. */
inline float wavefold (float sample, float fold) noexcept
{
    const float magnitude = std::abs (sample);
    if (fold == 0.0f && magnitude >= smallestPassedSample && magnitude <= 1.0f)
        return sample;

    double y = ((1.0 + (double) fold) * (double) sample + 1.0) * 0.25;
    y -= floorOf (y);
    return (float) (1.0 - 4.0 * std::abs (y - 0.5));
}

inline float bandLimitedLevel (double tableStepsPerSample, bool fast) noexcept
{
    if (fast && tableStepsPerSample <= 1.0)
        return 0.0f;
    return (float) std::max (0.0, std::log2 (std::max (tableStepsPerSample, 1.0)));
}

/** One oscillator sample; `shaping` points at the six shaping values (scan, bend, asymmetry, sync, fold,
    distortion). `bendCache` may be null. */
inline float oscillate (const Bank& bank, double phase, const float* shaping, double frequency, double sampleRate,
                        float phaseOffset, bool fast, OscillatorCache* cache, BendExponent* bendCache) noexcept
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    const float scan = shaping[0];
    const float bendAmount = shaping[1];
    const float asymmetry = shaping[2];
    const float sync = shaping[3];
    const float fold = shaping[4];
    const float distortion = shaping[5];

    // Phase arithmetic stays in double: a float would lose the tiny per-step increments of low notes at the
    // oversampled rate.
    double q = unitFraction ((double) phaseOffset + phase);

    if (! (fast && bendAmount == 0.0f))
    {
        const float exponent = bendCache != nullptr ? bendCache->of (bendAmount) : curveExponent (bendAmount);
        q = std::pow (q, (double) exponent);
    }

    if (! (fast && asymmetry == 0.0f))
    {
        const double knee = 0.5 + 0.49 * (double) asymmetry;
        q = q < knee ? 0.5 * q / knee : 0.5 + 0.5 * (q - knee) / (1.0 - knee);
    }

    float ratio = 1.0f;
    if (! (fast && sync == 1.0f))
    {
        ratio = sync;
        q *= (double) ratio;
        q -= floorOf (q);
    }

    // Left unwrapped: a strong negative warp near the cycle start dips below 0, and the bank read wraps it.
    if (! (fast && distortion == 0.0f))
        q += 0.45 * (double) distortion * std::sin (twoPi * q);

    float level;
    if (cache != nullptr && cache->frequency == frequency && cache->syncRatio == ratio)
    {
        level = cache->mipLevel;
    }
    else
    {
        // Sync multiplies the pitch the table is swept at, so it also sets how much must be band-limited.
        level = bandLimitedLevel ((double) ratio * frequency * (double) Bank::frameSize / sampleRate, fast);
        if (cache != nullptr)
            *cache = { frequency, ratio, level };
    }

    return wavefold (readBank (bank, q, scan, level, fast), fold);
}
} // namespace tesk::detail

namespace tesk::detail
{
/** The three stages of oscillate() with `fast` set, on one job: the bend, the rest of the phase shaping, and
    the band-limited table read with the fold. The same arithmetic to the bit. */
[[gnu::always_inline]] inline void bendStage (OscillatorJob& job) noexcept
{
    double q = unitFraction ((double) job.phaseOffset + job.phase);
    const float bendAmount = job.shaping[1];
    if (bendAmount != 0.0f)
        q = std::pow (q, (double) job.bend->of (bendAmount));
    job.q = q;
}

/** Asymmetry and hard sync: the part of the warp before the phase distortion. */
[[gnu::always_inline]] inline void kneeAndSyncStage (OscillatorJob& job) noexcept
{
    double q = job.q;
    const float asymmetry = job.shaping[2];
    if (asymmetry != 0.0f)
    {
        const double knee = 0.5 + 0.49 * (double) asymmetry;
        q = q < knee ? 0.5 * q / knee : 0.5 + 0.5 * (q - knee) / (1.0 - knee);
    }

    float ratio = 1.0f;
    const float sync = job.shaping[3];
    if (sync != 1.0f)
    {
        ratio = sync;
        q *= (double) ratio;
        q -= floorOf (q);
    }
    job.q = q;
    job.ratio = ratio;
}

/** The phase distortion: the part of the warp after the knee and the sync. */
[[gnu::always_inline]] inline void distortionStage (OscillatorJob& job) noexcept
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    const float distortion = job.shaping[5];
    if (distortion != 0.0f)
        job.q += 0.45 * (double) distortion * std::sin (twoPi * job.q);
}

[[gnu::always_inline]] inline void warpStage (OscillatorJob& job) noexcept
{
    kneeAndSyncStage (job);
    distortionStage (job);
}

/** The band-limited level for a frequency and sync ratio, through an oscillator's cache. */
[[gnu::always_inline]] inline float cachedLevel (OscillatorCache& cache, double frequency, float ratio,
                                                 double sampleRate) noexcept
{
    if (cache.frequency == frequency && cache.syncRatio == ratio)
        return cache.mipLevel;
    const float level = bandLimitedLevel ((double) ratio * frequency * (double) Bank::frameSize / sampleRate, true);
    cache = { frequency, ratio, level };
    return level;
}

/** The band-limited level of a job after its warp, through the voice's cache. */
[[gnu::always_inline]] inline float cachedLevel (const OscillatorJob& job, double sampleRate) noexcept
{
    return cachedLevel (*job.cache, job.frequency, job.ratio, sampleRate);
}

[[gnu::always_inline]] inline void readStage (OscillatorJob& job, double sampleRate) noexcept
{
    const float level = cachedLevel (job, sampleRate);
    job.output = wavefold (readBankFast (*job.bank, job.q, job.shaping[0], level, *job.read), job.shaping[4]);
}

/** Reads and folds staged lanes (point, scan, level and fold) for `count` jobs, writing each job's output.
    Jobs over one bank read side by side, with rows and weights worked out afresh in the lanes: their
    TableReads stay as they were, still true to what they are keyed on. Jobs over different banks are read
    one by one through their TableReads. */
[[gnu::always_inline]] inline void readStaged (OscillatorJob* jobs, int count, ReadLanes& lanes) noexcept
{
    bool oneBank = true;
    for (int i = 1; i < count; ++i)
        oneBank = oneBank && jobs[i].bank == jobs[0].bank;
    if (! oneBank)
    {
        for (int i = 0; i < count; ++i)
        {
            OscillatorJob& job = jobs[i];
            refreshTableRead (*job.bank, lanes.scan[i], lanes.level[i], *job.read);
            job.output = wavefold (readRows (*job.read, readPoint (lanes.q[i])), lanes.fold[i]);
        }
        return;
    }
    for (int i = count; i < readLanes; ++i)
        lanes.idle (i);
    readInLanes (*jobs[0].bank, lanes);
    for (int i = 0; i < count; ++i)
        jobs[i].output = lanes.output[i];
}

/** readStage for several jobs: the level caches are consulted one job at a time (they rarely change
    anything) while each job's point, scan, level and fold are staged, then the reads and folds run side by
    side. */
inline void readStages (OscillatorJob* jobs, int count, double sampleRate) noexcept
{
    for (int first = 0; first < count; first += readLanes)
    {
        OscillatorJob* group = jobs + first;
        const int used = std::min (readLanes, count - first);
        ReadLanes lanes;
        for (int i = 0; i < used; ++i)
        {
            const OscillatorJob& job = group[i];
            lanes.stage (i, job.q, job.shaping[0], cachedLevel (job, sampleRate), job.shaping[4]);
        }
        readStaged (group, used, lanes);
    }
}

/** oscillate() with `fast` set on one job. */
[[gnu::always_inline]] inline void renderOscillator (OscillatorJob& job, double sampleRate) noexcept
{
    bendStage (job);
    warpStage (job);
    readStage (job, sampleRate);
}

/** True when the six shaping values leave the phase as it is: no bend, asymmetry or distortion, sync 1
    (a NaN in any of them shapes). */
[[gnu::always_inline]] inline bool leavesPhase (const float* shaping) noexcept
{
    return shaping[1] == 0.0f && shaping[2] == 0.0f && shaping[3] == 1.0f && shaping[5] == 0.0f;
}

/** The point of the cycle an unshaped oscillator reads at `phase` + `phaseOffset`, as the general path's
    wraps give it. */
[[gnu::always_inline]] inline double plainPoint (double phase, float phaseOffset) noexcept
{
    // A running phase (0 < x < 2) comes out of the oscillator's wrap in [0, 1), which the read's own wrap
    // and range test keep as it is; anything else takes both.
    const double x = (double) phaseOffset + phase;
    if (x > 0.0 && x < 2.0)
        return x >= 1.0 ? x - 1.0 : x;
    const double p = unitFraction (unitFraction (x));
    return p >= 0.0 && p < 1.0 ? p : 0.0;
}

/** renderOscillator for an oscillator whose shaping leaves its phase as it is, from its inputs and the
    voice's cache and rows, returning the output: the same operations without the stages' tests. */
[[gnu::always_inline]] inline float renderPlainOscillator (const Bank& bank, double phase, float phaseOffset,
                                                          const float* shaping, double frequency, OscillatorCache& cache,
                                                          TableRead& read, double sampleRate) noexcept
{
    const double p = plainPoint (phase, phaseOffset);
    refreshTableRead (bank, shaping[0], cachedLevel (cache, frequency, 1.0f, sampleRate), read);
    return wavefold (readRows (read, p), shaping[4]);
}

/** The same for a job. */
[[gnu::always_inline]] inline float renderPlainOscillator (const OscillatorJob& job, double sampleRate) noexcept
{
    return renderPlainOscillator (*job.bank, job.phase, job.phaseOffset, job.shaping, job.frequency, *job.cache,
                                  *job.read, sampleRate);
}

/** Up to readLanes jobs side by side on their way through the stages: the read's lanes carry the phase as
    it is shaped (q), the scan and the fold, and take the level once the sync ratio is known; the other
    shaping values lie beside them, so no stage goes back to the jobs for them. */
struct ShapingLanes
{
    ReadLanes read;
    alignas (32) float bend[readLanes];
    alignas (32) float asymmetry[readLanes];
    alignas (32) float sync[readLanes];
    alignas (32) float distortion[readLanes];
    bool anyBend = false;
    bool anyWarp = false;
    bool anyDistortion = false;
};
static_assert (readLanes == warpLanes && readLanes == lanes::width);

/** True when any of the readLanes values differs from `neutral` (NaN included). */
[[gnu::always_inline]] inline bool anyLane (const float* values, float neutral) noexcept
{
    static_assert (readLanes == 8);
    const __m128 n = _mm_set1_ps (neutral);
    const __m128 differs = _mm_or_ps (_mm_cmpneq_ps (_mm_loadu_ps (values), n), // unordered: NaN differs
                                      _mm_cmpneq_ps (_mm_loadu_ps (values + 4), n));
    return _mm_movemask_ps (differs) != 0;
}

/** Lane `lane` takes `point` (the phase as bendStage wraps it) and the six shaping values. */
[[gnu::always_inline]] inline void stageShapingLane (ShapingLanes& lanes, int lane, double point, const float* shaping) noexcept
{
    lanes.read.q[lane] = point;
    lanes.read.scan[lane] = shaping[0];
    lanes.bend[lane] = shaping[1];
    lanes.asymmetry[lane] = shaping[2];
    lanes.sync[lane] = shaping[3];
    lanes.read.fold[lane] = shaping[4];
    lanes.distortion[lane] = shaping[5];
}

/** Idles the lanes from `used` on (they neither bend, warp nor distort, and read at level 0) and notes which
    stages any lane takes; a NaN counts as shaping, as != gives. */
[[gnu::always_inline]] inline void closeShaping (ShapingLanes& lanes, int used) noexcept
{
    for (int i = used; i < readLanes; ++i)
    {
        lanes.read.idle (i);
        lanes.bend[i] = lanes.asymmetry[i] = lanes.distortion[i] = 0.0f;
        lanes.sync[i] = 1.0f;
    }
    lanes.anyBend = anyLane (lanes.bend, 0.0f);
    lanes.anyWarp = anyLane (lanes.asymmetry, 0.0f) || anyLane (lanes.sync, 1.0f);
    lanes.anyDistortion = anyLane (lanes.distortion, 0.0f);
}

/** Stages `count` jobs (at most readLanes), each phase wrapped as bendStage wraps it; idle lanes neither
    bend, warp nor distort. */
[[gnu::always_inline]] inline void stageShaping (const OscillatorJob* jobs, int count, ShapingLanes& lanes) noexcept
{
    // The level is staged later, once the sync ratio is known.
    for (int i = 0; i < count; ++i)
        stageShapingLane (lanes, i, unitFraction ((double) jobs[i].phaseOffset + jobs[i].phase), jobs[i].shaping);
    closeShaping (lanes, count); // tested across the lanes at once rather than job by job
}

/** kneeAndSyncStage in every lane. */
[[gnu::always_inline]] inline void kneeAndSync (ShapingLanes& lanes) noexcept
{
    if (lanes.anyWarp)
        kneeAndSyncLanes (lanes.read.q, lanes.asymmetry, lanes.sync);
}

/** Each job's band-limited level for the sync ratio it took, then the reads and folds. */
[[gnu::always_inline]] inline void levelAndRead (OscillatorJob* jobs, int count, ShapingLanes& lanes,
                                                 double sampleRate) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const float ratio = lanes.sync[i] != 1.0f ? lanes.sync[i] : 1.0f;
        lanes.read.level[i] = cachedLevel (*jobs[i].cache, jobs[i].frequency, ratio, sampleRate);
        jobs[i].q = lanes.read.q[i]; // the jobs keep what the stages leave in them, as one job's stages do
        jobs[i].ratio = ratio;
    }
    readStaged (jobs, count, lanes.read);
}

/** distortionStage in the first `used` lanes with the library's sin to the bit, each lane the same operations
    as one job's: q + (0.45 distortion) sin. */
[[gnu::always_inline]] inline void distortExactly (ShapingLanes& lanes, int used) noexcept
{
    exact::distort (lanes.read.q, lanes.distortion, used);
}

/** bendStage in the first `used` lanes, each exponent from its lane's bend memory (`bends`, read only where
    the lane bends), with the library's bits: the point reaches the phases of the oscillators it modulates. */
[[gnu::always_inline]] inline void bendExactly (ShapingLanes& lanes, BendExponent* const* bends, int used) noexcept
{
    alignas (32) double exponent[readLanes];
    for (int i = 0; i < readLanes; ++i)
        exponent[i] = i < used && lanes.bend[i] != 0.0f ? (double) bends[i]->of (lanes.bend[i]) : 1.0;
    exact::bend (lanes.read.q, exponent, lanes.bend, used);
}

/** renderOscillator for several voices, each stage for every voice before the next, so the library's pow and
    sin of one voice overlap those of the next instead of waiting on them. */
inline void renderOscillators (OscillatorJob* jobs, int count, double sampleRate) noexcept
{
    for (int first = 0; first < count; first += readLanes)
    {
        OscillatorJob* group = jobs + first;
        const int used = std::min (readLanes, count - first);
        ShapingLanes lanes;
        stageShaping (group, used, lanes);
        if (lanes.anyBend)
        {
            BendExponent* bends[readLanes];
            for (int i = 0; i < used; ++i)
                bends[i] = group[i].bend;
            bendExactly (lanes, bends, used);
        }
        kneeAndSync (lanes);
        if (lanes.anyDistortion)
            distortExactly (lanes, used);
        levelAndRead (group, used, lanes, sampleRate);
    }
}

/** Up to readLanes oscillators over one bank, staged by their caller straight into the lanes (no jobs in
    between): each lane's wrapped phase and shaping values, its frequency and the voice's bend and level
    memories. */
struct StagedOscillators
{
    ShapingLanes lanes;
    alignas (32) double frequency[readLanes];
    BendExponent* bends[readLanes];
    OscillatorCache* caches[readLanes];

    /** `point` is the phase as bendStage wraps it; `shaping` the six shaping values. */
    [[gnu::always_inline]] void stage (int lane, double point, const float* shaping, double hz, BendExponent& bend,
                                       OscillatorCache& cache) noexcept
    {
        stageShapingLane (lanes, lane, point, shaping);
        frequency[lane] = hz;
        bends[lane] = &bend;
        caches[lane] = &cache;
    }

    /** Idles the lanes from `used` on (they neither bend, warp nor distort) and notes which stages any lane
        takes. */
    [[gnu::always_inline]] void close (int used) noexcept
    {
        closeShaping (lanes, used);
        for (int i = used; i < readLanes; ++i)
            frequency[i] = 0.0;
    }
};

/** renderOscillators on closed StagedOscillators of `used` lanes over `bank`: the same operations on every
    lane, the shaped point left in lanes.read.q and each output in lanes.read.output. */
inline void renderStaged (const Bank& bank, StagedOscillators& staged, int used, double sampleRate) noexcept
{
    ShapingLanes& lanes = staged.lanes;
    if (lanes.anyBend)
        bendExactly (lanes, staged.bends, used);
    kneeAndSync (lanes);
    if (lanes.anyDistortion)
        distortExactly (lanes, used);
    for (int i = 0; i < used; ++i)
    {
        const float ratio = lanes.sync[i] != 1.0f ? lanes.sync[i] : 1.0f;
        lanes.read.level[i] = cachedLevel (*staged.caches[i], staged.frequency[i], ratio, sampleRate);
    }
    readInLanes (bank, lanes.read);
}

/** renderOscillators for oscillators whose phase reaches nothing but their own output (the sounding
    oscillator of the A/B pair): the bend's pow and the distortion's sin run in lanes across the voices,
    every other operation as in oscillate(). At most lanes::width jobs. */
inline void renderCarriers (OscillatorJob* jobs, int count, double sampleRate) noexcept
{
    ShapingLanes lanes;
    stageShaping (jobs, count, lanes);
    if (lanes.anyBend)
    {
        alignas (32) double exponent[lanes::width];
        for (int i = 0; i < lanes::width; ++i)
            exponent[i] = lanes.bend[i] != 0.0f ? (double) jobs[i].bend->of (lanes.bend[i]) : 1.0;
        lanes::bend (lanes.read.q, lanes.bend, exponent);
    }
    kneeAndSync (lanes);
    if (lanes.anyDistortion)
        lanes::distort (lanes.read.q, lanes.distortion);
    levelAndRead (jobs, count, lanes, sampleRate);
}
} // namespace tesk::detail
