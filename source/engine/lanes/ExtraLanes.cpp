#include "engine/lanes/ExtraLanes.h"

#include "engine/blocks/Bank.h"
#include "engine/blocks/OscillatorCore.h"
#include "engine/lanes/PhaseWarpLanes.h"
#include "engine/maths/LaneMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <immintrin.h>

// The vectors never cross a call boundary by value (every helper is inlined): no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
static_assert (extraSlots == 8 && extraSlots == readLanes && extraSlots == warpLanes);

ExtraState::ExtraState() noexcept
{
    for (int v = 0; v < extraSlots; ++v)
        reset (v);
}

void ExtraState::reset (int v) noexcept
{
    for (int j = 0; j < extraOscillators; ++j)
    {
        phase[j][v] = dcSum[j][v] = 0.0;
        dcCount[j][v] = 0;
        dcMean[j][v] = 0.0f;
        keep (j, v, OscillatorCache {});
        bends[j][v] = BendExponent {};
        heldBend[j][v] = 0.0f;
        heldExponent[j][v] = 1.0; // what a bend of 0 stages
    }
}

void ExtraState::keep (int j, int v, const OscillatorCache& c) noexcept
{
    levelFrequency[j][v] = c.frequency;
    levelRatio[j][v] = c.syncRatio;
    level[j][v] = c.mipLevel;
}

namespace
{
/** The moves that run across the slots side by side: AVX2 lanes where the machine has them, else one slot
    after another. Each lane runs the same IEEE operations either way. */
struct WideMoves
{
    using Floor = WideFloor;

    __attribute__ ((target ("avx2"))) static __m256i slotMask (uint32_t bits, int h) noexcept
    {
        const __m256i lane = _mm256_set_epi64x (8, 4, 2, 1);
        const __m256i b = _mm256_set1_epi64x ((long long) (bits >> h));
        return _mm256_cmpeq_epi64 (_mm256_and_si256 (b, lane), lane);
    }

    /** (0 + phase) - floor (0 + phase): what unitFraction gives for every phase. */
    __attribute__ ((target ("avx2"))) static void points (const double* phase, double* q) noexcept
    {
        for (int h = 0; h < extraSlots; h += 4)
        {
            const __m256d x = _mm256_add_pd (_mm256_setzero_pd(), _mm256_load_pd (phase + h));
            _mm256_store_pd (q + h, _mm256_sub_pd (x, _mm256_floor_pd (x)));
        }
    }

    /** The slots whose held frequency or sync ratio differs from the step's (a NaN differs). */
    __attribute__ ((target ("avx2"))) static uint32_t staleLevels (const double* heldHz, const float* heldRatio,
                                                                   const double* hz, const float* ratio) noexcept
    {
        const uint32_t sameRatio = (uint32_t) _mm256_movemask_ps (
            _mm256_cmp_ps (_mm256_load_ps (heldRatio), _mm256_load_ps (ratio), _CMP_EQ_OQ));
        return ~(sameRatio & (sameHz (heldHz, hz) | sameHz (heldHz + 4, hz + 4) << 4)) & 0xFFu;
    }

    __attribute__ ((target ("avx2"))) static uint32_t sameHz (const double* a, const double* b) noexcept
    {
        return (uint32_t) _mm256_movemask_pd (_mm256_cmp_pd (_mm256_load_pd (a), _mm256_load_pd (b), _CMP_EQ_OQ));
    }

    /** Each live slot's count goes up by one. */
    __attribute__ ((target ("avx2"))) static void count (int* counts, uint32_t live) noexcept
    {
        const __m256i lane = _mm256_setr_epi32 (1, 2, 4, 8, 16, 32, 64, 128);
        const __m256i on = _mm256_cmpeq_epi32 (_mm256_and_si256 (_mm256_set1_epi32 ((int) live), lane), lane);
        _mm256_store_si256 ((__m256i*) counts, _mm256_sub_epi32 (_mm256_load_si256 ((const __m256i*) counts), on));
    }

    /** In the live slots: the DC sums take the outputs and the phases move by their increments (frequency /
        rate4), wrapped. Returns the live slots whose phase reached 1 before its wrap. */
    __attribute__ ((target ("avx2"))) static uint32_t advance (double* phase, double* sum, const double* increment,
                                                               const float* output, uint32_t live) noexcept
    {
        uint32_t wrapped = 0;
        for (int h = 0; h < extraSlots; h += 4)
        {
            const __m256d on = _mm256_castsi256_pd (slotMask (live, h));
            const __m256d before = _mm256_load_pd (phase + h);
            const __m256d next = _mm256_add_pd (before, _mm256_load_pd (increment + h));
            const __m256d sums = _mm256_load_pd (sum + h);
            _mm256_store_pd (sum + h, _mm256_blendv_pd (sums, _mm256_add_pd (sums, _mm256_cvtps_pd (_mm_load_ps (output + h))), on));
            _mm256_store_pd (phase + h, _mm256_blendv_pd (before, _mm256_sub_pd (next, _mm256_floor_pd (next)), on));
            const __m256d ends = _mm256_and_pd (on, _mm256_cmp_pd (next, _mm256_set1_pd (1.0), _CMP_GE_OQ));
            wrapped |= (uint32_t) _mm256_movemask_pd (ends) << h;
        }
        return wrapped;
    }
};

struct PlainMoves
{
    using Floor = LibraryFloor;

    static uint32_t staleLevels (const double* heldHz, const float* heldRatio, const double* hz,
                                 const float* ratio) noexcept
    {
        uint32_t stale = 0;
        for (int v = 0; v < extraSlots; ++v)
            stale |= (uint32_t) (! (heldHz[v] == hz[v] && heldRatio[v] == ratio[v])) << v;
        return stale;
    }

    static void count (int* counts, uint32_t live) noexcept
    {
        for (int v = 0; v < extraSlots; ++v)
            counts[v] += (int) ((live >> v) & 1);
    }

    static void points (const double* phase, double* q) noexcept
    {
        for (int v = 0; v < extraSlots; ++v)
            q[v] = unitFraction (0.0 + phase[v]);
    }

    static uint32_t advance (double* phase, double* sum, const double* increment, const float* output,
                             uint32_t live) noexcept
    {
        uint32_t wrapped = 0;
        for (uint32_t bits = live; bits != 0; bits &= bits - 1)
        {
            const int v = std::countr_zero (bits);
            const double next = phase[v] + increment[v];
            sum[v] += (double) output[v];
            phase[v] = unitFraction (next);
            wrapped |= (uint32_t) (next >= 1.0) << v;
        }
        return wrapped;
    }
};

/** Each slot's exponent for its live bend (BendExponent::of's value, 1 for a bend of 0), held with the bends
    it was found for and found afresh only when one moves: a standing bend's memory already holds it. */
[[gnu::always_inline]] inline const double* heldExponents (ExtraState& state, int j, const ExtraStep& step) noexcept
{
    static_assert (extraSlots == 8);
    const float* amount = step.liveBend;
    const __m128i low = _mm_cmpeq_epi32 (_mm_loadu_si128 ((const __m128i*) amount),
                                         _mm_loadu_si128 ((const __m128i*) state.heldBend[j]));
    const __m128i high = _mm_cmpeq_epi32 (_mm_loadu_si128 ((const __m128i*) (amount + 4)),
                                          _mm_loadu_si128 ((const __m128i*) (state.heldBend[j] + 4)));
    if (_mm_movemask_epi8 (_mm_and_si128 (low, high)) != 0xFFFF)
        for (int v = 0; v < extraSlots; ++v)
        {
            const bool bent = amount[v] != 0.0f; // a NaN bends
            state.heldExponent[j][v] = bent ? (double) state.bends[j][v].of (amount[v]) : 1.0;
            state.heldBend[j][v] = amount[v];
        }
    return state.heldExponent[j];
}

/** The bend and distortion with the library's bits, in lanes where they can be proved: what a carrier's phase
    takes must keep its bits. Silent slots take an amount of 0, which leaves them and their memory alone. */
struct LibraryShaping
{
    static_assert (extraSlots == exact::powLanes && extraSlots == exact::sineLanes);

    /** Bends in the live slots, of which one at least is not 0 (the step's settled `bends`). */
    [[gnu::always_inline]] static void bend (ExtraState& state, int j, const ExtraStep& step, double* q) noexcept
    {
        exact::bend (q, heldExponents (state, j, step), step.liveBend, extraSlots);
    }

    [[gnu::always_inline]] static void distort (const ExtraStep& step, double* q) noexcept
    {
        exact::distort (q, step.liveDistortion, extraSlots);
    }
};

/** The lanes' bend and distortion (within 1e-12 of the library's), for an oscillator no phase takes: its
    outputs reach only the sound (and read points, which accumulate nowhere), so rounding-level error there
    stays rounding-level error. Silent slots take an amount of 0, which leaves them and their memory alone. */
struct LaneShaping
{
    static_assert (extraSlots == lanes::width);

    [[gnu::always_inline]] static void bend (ExtraState& state, int j, const ExtraStep& step, double* q) noexcept
    {
        lanes::bend (q, step.liveBend, heldExponents (state, j, step));
    }

    [[gnu::always_inline]] static void distort (const ExtraStep& step, double* q) noexcept
    {
        lanes::distort (q, step.liveDistortion);
    }
};

/** The shaping before the read: the bend, knee and sync, and the distortion, in the live slots. */
template <typename Moves, typename Shaping>
[[gnu::always_inline]] inline void shapeWith (ExtraState& state, int j, const ExtraStep& step, double* q) noexcept
{
    Moves::points (state.phase[j], q);
    if (step.bends)
        Shaping::bend (state, j, step, q);
    if (step.warps)
        warpWithKnees (q, step.knees, typename Moves::Floor {});
    if (step.distorts)
        Shaping::distort (step, q);
}

template <typename Moves>
[[gnu::always_inline]] inline void shapePoints (ExtraState& state, int j, const ExtraStep& step, double* q) noexcept
{
    if (step.reachesPhase)
        shapeWith<Moves, LibraryShaping> (state, j, step, q);
    else
        shapeWith<Moves, LaneShaping> (state, j, step, q);
}

/** Each live slot's band-limited level for the sync ratio it took, through its memory, staged with its
    scan and fold; the other slots read as idle lanes do. */
template <typename Moves>
[[gnu::always_inline]] inline void stageRead (ExtraState& state, int j, const ExtraStep& step, double rate4,
                                              ReadLanes& read) noexcept
{
    // A sync ratio taken is the sync value itself (syncRatio's 1 for 1 is the same value), so the held ratios
    // compare with the sync values as they stand.
    const uint32_t stale = Moves::staleLevels (state.levelFrequency[j], state.levelRatio[j], step.frequency, step.sync);
    for (uint32_t bits = stale & step.live; bits != 0; bits &= bits - 1)
    {
        const int v = std::countr_zero (bits);
        OscillatorCache cache = state.cache (j, v);
        cachedLevel (cache, step.frequency[v], step.sync[v] != 1.0f ? step.sync[v] : 1.0f, rate4);
        state.keep (j, v, cache);
    }
    for (int v = 0; v < extraSlots; ++v)
    {
        read.scan[v] = step.scan[v];
        read.level[v] = state.level[j][v];
        read.fold[v] = step.fold[v];
    }
    if (step.live != (1u << extraSlots) - 1)
        for (int v = 0; v < extraSlots; ++v)
            if (((step.live >> v) & 1) == 0)
                read.idle (v);
}

/** Each slot's phase increment at `rate4`, kept with the rate. */
inline void holdIncrements (ExtraStep& step, double rate4) noexcept
{
    for (int v = 0; v < extraSlots; ++v)
        step.increment[v] = step.frequency[v] / rate4;
    step.incrementRate = rate4;
}

/** The outputs' terms, the DC sums, counts and means, and the phases' moves, in the live slots. */
template <typename Moves>
[[gnu::always_inline]] inline void finish (ExtraState& state, int j, ExtraStep& step, const float* output,
                                           double rate4) noexcept
{
    for (int v = 0; v < extraSlots; ++v)
    {
        const float o = output[v];
        const float enabled = o * step.enable[v];
        step.pm[v] = enabled;
        step.fm[v] = (o - state.dcMean[j][v]) * step.enable[v];
        step.term[v] = enabled * step.level[v];
    }
    double* sum = state.dcSum[j];
    if (std::bit_cast<uint64_t> (rate4) != std::bit_cast<uint64_t> (step.incrementRate))
        holdIncrements (step, rate4);
    uint32_t wrapped = Moves::advance (state.phase[j], sum, step.increment, output, step.live);
    int* count = state.dcCount[j];
    Moves::count (count, step.live);
    for (; wrapped != 0; wrapped &= wrapped - 1)
    {
        const int v = std::countr_zero (wrapped);
        state.dcMean[j][v] = (float) (sum[v] / count[v]);
        sum[v] = 0.0;
        count[v] = 0;
    }
}

template <typename Moves>
[[gnu::always_inline]] inline void step (ExtraState& state, int j, const Bank& bank, ExtraStep& step,
                                         double rate4) noexcept
{
    ReadLanes read;
    shapePoints<Moves> (state, j, step, read.q);
    stageRead<Moves> (state, j, step, rate4, read);
    readInLanes (bank, read, state.rows[j]);
    finish<Moves> (state, j, step, read.output, rate4);
}

template <typename Moves>
[[gnu::always_inline]] inline void stepEach (ExtraState& state, const Bank* const* banks, ExtraStep* const* steps,
                                             const int* which, int count, double rate4) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        const int j = which[k];
        step<Moves> (state, j, *banks[j], *steps[j], rate4);
    }
}

// Two versions, chosen once when the program loads.
__attribute__ ((target ("default"))) void stepChosen (ExtraState& state, const Bank* const* banks, ExtraStep* const* steps,
                                                      const int* which, int count, double rate4) noexcept
{
    stepEach<PlainMoves> (state, banks, steps, which, count, rate4);
}

__attribute__ ((target ("avx2"))) void stepChosen (ExtraState& state, const Bank* const* banks, ExtraStep* const* steps,
                                                   const int* which, int count, double rate4) noexcept
{
    stepEach<WideMoves> (state, banks, steps, which, count, rate4);
}

/** One oscillator's step, settled first, through `stepping` (a settled steps' way). */
template <typename Stepping>
[[gnu::always_inline]] inline void stepOne (ExtraState& state, int j, const Bank& bank, ExtraStep& step, double rate4,
                                            Stepping stepping) noexcept
{
    settleExtraStep (step);
    const Bank* banks[extraOscillators] {};
    ExtraStep* steps[extraOscillators] {};
    banks[j] = &bank;
    steps[j] = &step;
    stepping (state, banks, steps, &j, 1, rate4);
}
} // namespace

void settleExtraStep (ExtraStep& step) noexcept
{
    for (int v = 0; v < extraSlots; ++v)
    {
        const uint32_t live = 0u - ((step.live >> v) & 1);
        step.liveBend[v] = std::bit_cast<float> (std::bit_cast<uint32_t> (step.bend[v]) & live);
        step.liveDistortion[v] = std::bit_cast<float> (std::bit_cast<uint32_t> (step.distortion[v]) & live);
    }
    step.bends = anyLane (step.liveBend, 0.0f);
    step.warps = anyLane (step.asymmetry, 0.0f) || anyLane (step.sync, 1.0f);
    step.knees.take (step.asymmetry, step.sync);
    step.incrementRate = 0.0; // no rate: the first step works the increments out
    step.distorts = anyLane (step.distortion, 0.0f);
}

uint32_t phasesTakingExtras (const ExtraInteraction& how) noexcept
{
    const auto moves = [&how] (float depth, uint32_t routed) { return depth != 0.0f || (how.routed & routed) != 0; };
    const bool pairMoves = moves (how.pairFm, ExtraInteraction::routedPairFm);
    const auto taken = [&] (float source, uint32_t sourceRouted, float pm, uint32_t pmRouted, float fm,
                            uint32_t fmRouted) -> uint32_t
    {
        if (! moves (fm, fmRouted) && ! (pairMoves && moves (pm, pmRouted)))
            return 0;
        if ((how.routed & sourceRouted) != 0)
            return (1u << extraOscillators) - 1;
        const int chosen = std::clamp ((int) source, 0, extraOscillators); // as the voice render reads it
        return chosen > 0 ? 1u << (chosen - 1) : 0;
    };
    return taken (how.sourceA, ExtraInteraction::routedSourceA, how.pmA, ExtraInteraction::routedPmA, how.fmA,
                  ExtraInteraction::routedFmA)
           | taken (how.sourceB, ExtraInteraction::routedSourceB, how.pmB, ExtraInteraction::routedPmB, how.fmB,
                    ExtraInteraction::routedFmB);
}

void stepExtraLanes (ExtraState& state, int j, const Bank& bank, ExtraStep& step, double rate4) noexcept
{
    stepOne (state, j, bank, step, rate4, stepSettledExtras);
}

void stepExtraLanesOneByOne (ExtraState& state, int j, const Bank& bank, ExtraStep& step, double rate4) noexcept
{
    stepOne (state, j, bank, step, rate4, stepSettledExtrasOneByOne);
}

void stepSettledExtras (ExtraState& state, const Bank* const* banks, ExtraStep* const* steps, const int* which,
                        int count, double rate4) noexcept
{
    stepChosen (state, banks, steps, which, count, rate4);
}

void stepSettledExtrasOneByOne (ExtraState& state, const Bank* const* banks, ExtraStep* const* steps,
                                const int* which, int count, double rate4) noexcept
{
    stepEach<PlainMoves> (state, banks, steps, which, count, rate4);
}
} // namespace tesk::detail
