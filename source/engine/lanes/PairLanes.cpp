/*
 * Steps up to eight oscillator-pair voices side by side: the carrier's phase moves by its
 * modulator's output less that modulator's DC mean, the modulator's phase moves and retakes its
 * mean at each cycle start, then the voice is mixed, scaled by its gain, faded from its declick
 * start and its sub phase advances. Each step exists twice, a scalar loop and an AVX2 version that
 * does the same float and double operations in the same order, so both give the same bits. The
 * public entries call target-multiversioned helpers, so the AVX2 versions run only on machines
 * that have it. The noise draws follow the same split: one xorshift chain, either scalar or held
 * in a vector register.
 */
#include "engine/lanes/PairLanes.h"

#include <cmath>
#include <cstdint>
#include <immintrin.h>

// The vectors never cross a call boundary by value (every helper is inlined into stepWide): no call depends
// on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
namespace
{
// The wide code loads eight floats in one vector and walks the doubles in two halves of four (h =
// 0, 4), so it holds only for exactly eight lanes.
static_assert (pairLanes == 8);

/** The carrier's phase: moved by the modulator's output less its DC mean of the last whole cycle. */
void moveCarrier (double* phase, const double* frequency, const float* modulator, const float* mean, const float* fm,
                  const float* fmAmount, double rate4) noexcept
{
    for (int i = 0; i < pairLanes; ++i)
    {
        // The FM offset is a float product widened to double, then summed as (1 + offset) + fm,
        // multiplied by frequency and divided by rate4; the wide version keeps this grouping to
        // match bit for bit.
        const double p
            = phase[i] + frequency[i] * (1.0 + (double) ((modulator[i] - mean[i]) * fmAmount[i]) + fm[i]) / rate4;
        // A wrap into [0, 1) that also handles backward steps: p = 1.05 gives 0.05, p = -0.25
        // gives 0.75.
        phase[i] = p - std::floor (p);
    }
}

/** The modulator's phase, and its DC mean taken anew whenever it starts a cycle. */
void moveModulator (PairLaneState& state, double* phase, const double* frequency, const float* output, const float* fm,
                    double rate4) noexcept
{
    for (int i = 0; i < pairLanes; ++i)
    {
        // The sample of the step that crosses the cycle boundary still counts toward the finishing
        // cycle: outputs 0.2, 0.4, 0.6 with the crossing on the third give a mean of 0.4.
        state.modulatorDcSum[i] += output[i];
        state.modulatorDcCount[i] += 1;
        const double p = phase[i] + frequency[i] * (1.0 + fm[i]) / rate4;
        // Only a forward crossing retakes the mean; a phase that steps below 0 wraps through floor
        // with its sum still growing, and a NaN p fails the test just as in the wide version.
        if (p >= 1.0)
        {
            // The count was just incremented, so it is at least 1 here.
            state.modulatorDcMean[i] = (float) (state.modulatorDcSum[i] / state.modulatorDcCount[i]);
            state.modulatorDcSum[i] = 0.0;
            state.modulatorDcCount[i] = 0;
        }
        phase[i] = p - std::floor (p);
    }
}

void mixAndFinish (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings,
                   const PairLaneMix& mix) noexcept
{
    // In ring mode the product is scaled by the carrier's level: A's when B modulates A, else B's.
    const float* carrierLevel = settings.bModulatesA ? mix.levelA : mix.levelB;
    for (int i = 0; i < pairLanes; ++i)
    {
        const float oA = lanes.oA[i], oB = lanes.oB[i], ring = mix.ring[i];
        // A crossfade between modes: ring 0 gives oA x levelA + oB x levelB, ring 1 gives oA x oB
        // x carrierLevel, and ring 0.25 gives a quarter of the first plus three quarters of the
        // second.
        const float ab = ring * (oA * oB * carrierLevel[i]) + (1.0f - ring) * (oA * mix.levelA[i] + oB * mix.levelB[i]);
        lanes.x[i] = ab + lanes.sub[i] + lanes.noise[i] * mix.noiseLevel[i] + lanes.extras[i];
        const float w = lanes.gain[i] * lanes.x[i];
        const int r = state.declickRemaining[i];
        // The fade runs from declickStart toward the new output as r counts down: with length 4
        // and r = 3, q = 0.75 gives 0.25 w + 0.75 start, and the next step has r = 2. When r is 0
        // the output is w and r stays 0.
        const float q = (float) r / (float) settings.declickLength;
        lanes.output[i] = r > 0 ? w * (1.0f - q) + q * state.declickStart[i] : w;
        state.declickRemaining[i] = r > 0 ? r - 1 : r;

        // The sub phase moves after the mix, which used this step's sub sample from lanes.sub.
        const double s = state.subPhase[i] + lanes.subStep[i];
        state.subPhase[i] = s - std::floor (s);
    }
}

// 2^-31: a draw in [0, 2^32) becomes [0, 2) in double, and subtracting 1 centres it.
constexpr double noiseScale = 1.0 / 2147483648.0;

uint32_t xorshift (uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

uint32_t drawOneByOne (uint32_t state, float* noise, int count) noexcept
{
    for (int i = 0; i < pairLanes; ++i)
    {
        // Lanes past count take 0 and do not advance the chain, so the returned state is exactly
        // count draws on.
        if (i < count)
        {
            state = xorshift (state);
            noise[i] = (float) ((double) state * noiseScale - 1.0);
        }
        else
        {
            noise[i] = 0.0f;
        }
    }
    return state;
}

void stepOneByOne (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings,
                   const PairLaneMix& mix) noexcept
{
    // The carrier reads the mean its modulator held before this step.
    if (settings.bModulatesA)
    {
        moveCarrier (state.phaseA, lanes.frequencyA, lanes.oB, state.modulatorDcMean, lanes.fmA, mix.fmAmount,
                     settings.rate4);
        // The modulator's own output feeds both the carrier's move above and its DC sum here.
        moveModulator (state, state.phaseB, lanes.frequencyB, lanes.oB, lanes.fmB, settings.rate4);
    }
    else
    {
        moveCarrier (state.phaseB, lanes.frequencyB, lanes.oA, state.modulatorDcMean, lanes.fmB, mix.fmAmount,
                     settings.rate4);
        moveModulator (state, state.phaseA, lanes.frequencyA, lanes.oA, lanes.fmA, settings.rate4);
    }
    mixAndFinish (state, lanes, settings, mix);
}

/** The settings' mix values in every lane. */
PairLaneMix sharedMix (const PairStepSettings& settings) noexcept
{
    // Every field is filled in all eight lanes before it is read.
    PairLaneMix mix;
    for (int i = 0; i < pairLanes; ++i)
    {
        mix.fmAmount[i] = settings.fmAmount;
        mix.ring[i] = settings.ring;
        mix.levelA[i] = settings.levelA;
        mix.levelB[i] = settings.levelB;
        mix.noiseLevel[i] = settings.noiseLevel;
    }
    return mix;
}

void stepOneByOne (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings) noexcept
{
    // The shared mix goes through the per-lane scalar path, so both kinds of step share one code
    // path.
    stepOneByOne (state, lanes, settings, sharedMix (settings));
}

// ---- the same operations four doubles or eight floats at a time ---------------------------------------

/** Where the wide step reads its five mix values: with `perLane`, eight lanes' own values from each pointer;
    without, each pointer's one value in every lane (the settings' own). */
struct MixValues
{
    const float* fmAmount;
    const float* ring;
    const float* levelA;
    const float* levelB;
    const float* noiseLevel;
};

// These pointers lead into `s` and are only valid for the step that receives them.
MixValues mixValues (const PairStepSettings& s) noexcept
{
    return { &s.fmAmount, &s.ring, &s.levelA, &s.levelB, &s.noiseLevel };
}

MixValues mixValues (const PairLaneMix& m) noexcept
{
    return { m.fmAmount, m.ring, m.levelA, m.levelB, m.noiseLevel };
}

template <bool perLane>
__attribute__ ((target ("avx2"))) inline __m256 eightLanes (const float* value) noexcept
{
    // The aligned load needs 32-byte alignment, which PairLaneMix's alignas provides.
    if constexpr (perLane)
        return _mm256_load_ps (value);
    else
        return _mm256_set1_ps (*value);
}

/** Lanes h to h + 3. */
template <bool perLane>
__attribute__ ((target ("avx2"))) inline __m128 fourLanes (const float* value, int h) noexcept
{
    // With h of 0 or 4 on a 32-byte-aligned array, value + h is 16-byte aligned, as _mm_load_ps
    // needs.
    if constexpr (perLane)
        return _mm_load_ps (value + h);
    else
        return _mm_set1_ps (*value);
}

/** x - floor (x): unitFraction's bits for every x. */
__attribute__ ((target ("avx2"))) inline __m256d wrapLanes (__m256d x) noexcept
{
    // floor is exact and the subtraction rounds as in the scalar version, so each lane matches p -
    // std::floor (p).
    return _mm256_sub_pd (x, _mm256_floor_pd (x));
}

template <bool perLane>
__attribute__ ((target ("avx2"))) inline void moveCarrierWide (double* phase, const double* frequency,
                                                              const float* modulator, const float* mean,
                                                              const float* fm, const float* fmAmount,
                                                              double rate4) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0), rate = _mm256_set1_pd (rate4);
    for (int h = 0; h < pairLanes; h += 4)
    {
        // The offset stays in float, as in the scalar (modulator - mean) x fmAmount, and is only
        // widened afterwards.
        const __m128 offset = _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (modulator + h), _mm_loadu_ps (mean + h)),
                                          fourLanes<perLane> (fmAmount, h));
        const __m256d factor = _mm256_add_pd (_mm256_add_pd (one, _mm256_cvtps_pd (offset)),
                                              _mm256_cvtps_pd (_mm_loadu_ps (fm + h)));
        // (frequency x factor) / rate, the scalar grouping.
        const __m256d step = _mm256_div_pd (_mm256_mul_pd (_mm256_load_pd (frequency + h), factor), rate);
        _mm256_store_pd (phase + h, wrapLanes (_mm256_add_pd (_mm256_load_pd (phase + h), step)));
    }
}

__attribute__ ((target ("avx2"))) inline void moveModulatorWide (PairLaneState& state, double* phase,
                                                                const double* frequency, const float* output,
                                                                const float* fm, double rate4) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0), rate = _mm256_set1_pd (rate4);
    for (int h = 0; h < pairLanes; h += 4)
    {
        // The sum and count are updated before the cycle test, in the same order as the scalar
        // step.
        const __m256d sum = _mm256_add_pd (_mm256_load_pd (state.modulatorDcSum + h),
                                           _mm256_cvtps_pd (_mm_loadu_ps (output + h)));
        _mm256_store_pd (state.modulatorDcSum + h, sum);
        // The four int counts are read and written with unaligned 128-bit accesses and raised by 1
        // together.
        auto* counts = reinterpret_cast<__m128i*> (state.modulatorDcCount + h);
        _mm_storeu_si128 (counts, _mm_add_epi32 (_mm_loadu_si128 (counts), _mm_set1_epi32 (1)));
        const __m256d factor = _mm256_add_pd (one, _mm256_cvtps_pd (_mm_loadu_ps (fm + h)));
        const __m256d p = _mm256_add_pd (_mm256_load_pd (phase + h),
                                         _mm256_div_pd (_mm256_mul_pd (_mm256_load_pd (frequency + h), factor), rate));
        _mm256_store_pd (phase + h, wrapLanes (p));
        // A modulator starts a cycle a few times a second: the lanes that do take their new mean one by one.
        int starts = _mm256_movemask_pd (_mm256_cmp_pd (p, one, _CMP_GE_OQ));
        // Each pass clears the lowest set bit: starts = 0b0101 visits lanes h and h + 2.
        for (; starts != 0; starts &= starts - 1)
        {
            const int i = h + __builtin_ctz ((unsigned) starts);
            state.modulatorDcMean[i] = (float) (state.modulatorDcSum[i] / state.modulatorDcCount[i]);
            state.modulatorDcSum[i] = 0.0;
            state.modulatorDcCount[i] = 0;
        }
    }
}

template <bool perLane>
__attribute__ ((target ("avx2"))) inline void mixAndFinishWide (PairLaneState& state, PairLanes& lanes,
                                                               const PairStepSettings& settings,
                                                               const MixValues& mix) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    // unringed is 1 - ring per lane, as in the scalar (1.0f - ring).
    const __m256 ring = eightLanes<perLane> (mix.ring), unringed = _mm256_sub_ps (one, ring);
    const __m256 levelA = eightLanes<perLane> (mix.levelA), levelB = eightLanes<perLane> (mix.levelB);
    const __m256 carrierLevel = settings.bModulatesA ? levelA : levelB;
    const __m256 oA = _mm256_load_ps (lanes.oA), oB = _mm256_load_ps (lanes.oB);
    // The scalar grouping: ring x ((oA x oB) x carrierLevel) + unringed x (oA x levelA + oB x
    // levelB).
    const __m256 ab = _mm256_add_ps (_mm256_mul_ps (ring, _mm256_mul_ps (_mm256_mul_ps (oA, oB), carrierLevel)),
                                     _mm256_mul_ps (unringed, _mm256_add_ps (_mm256_mul_ps (oA, levelA),
                                                                             _mm256_mul_ps (oB, levelB))));
    const __m256 noise = _mm256_mul_ps (_mm256_load_ps (lanes.noise), eightLanes<perLane> (mix.noiseLevel));
    // The sums go ((ab + sub) + noise) + extras, the scalar order.
    const __m256 x = _mm256_add_ps (_mm256_add_ps (_mm256_add_ps (ab, _mm256_load_ps (lanes.sub)), noise),
                                    _mm256_load_ps (lanes.extras));
    _mm256_store_ps (lanes.x, x);
    const __m256 w = _mm256_mul_ps (_mm256_load_ps (lanes.gain), x);

    auto* remaining = reinterpret_cast<__m256i*> (state.declickRemaining);
    const __m256i r = _mm256_load_si256 (remaining);
    const __m256i fading = _mm256_cmpgt_epi32 (r, _mm256_setzero_si256());
    // If no lane is fading (r <= 0 in every lane), the output is w and the fade work is skipped;
    // the scalar step also gives w there.
    if (_mm256_movemask_epi8 (fading) == 0)
    {
        _mm256_store_ps (lanes.output, w);
    }
    else
    {
        const __m256 q = _mm256_div_ps (_mm256_cvtepi32_ps (r), _mm256_set1_ps ((float) settings.declickLength));
        const __m256 faded = _mm256_add_ps (_mm256_mul_ps (w, _mm256_sub_ps (one, q)),
                                            _mm256_mul_ps (q, _mm256_load_ps (state.declickStart)));
        _mm256_store_ps (lanes.output, _mm256_blendv_ps (w, faded, _mm256_castsi256_ps (fading)));
        // Non-fading lanes add 0, so r > 0 becomes r - 1 and anything else is left unchanged.
        _mm256_store_si256 (remaining, _mm256_add_epi32 (r, fading)); // a fading lane's mask is -1
    }

    // The sub phases advance as two vectors of four doubles.
    for (int h = 0; h < pairLanes; h += 4)
        _mm256_store_pd (state.subPhase + h, wrapLanes (_mm256_add_pd (_mm256_load_pd (state.subPhase + h),
                                                                       _mm256_load_pd (lanes.subStep + h))));
}

template <bool perLane>
__attribute__ ((target ("avx2"))) void stepWide (PairLaneState& state, PairLanes& lanes,
                                                 const PairStepSettings& settings, const MixValues& mix) noexcept
{
    // Same carrier and modulator roles as the scalar step, and the same order, so the carrier
    // reads the mean from before this step.
    if (settings.bModulatesA)
    {
        moveCarrierWide<perLane> (state.phaseA, lanes.frequencyA, lanes.oB, state.modulatorDcMean, lanes.fmA,
                                  mix.fmAmount, settings.rate4);
        moveModulatorWide (state, state.phaseB, lanes.frequencyB, lanes.oB, lanes.fmB, settings.rate4);
    }
    else
    {
        moveCarrierWide<perLane> (state.phaseB, lanes.frequencyB, lanes.oA, state.modulatorDcMean, lanes.fmB,
                                  mix.fmAmount, settings.rate4);
        moveModulatorWide (state, state.phaseA, lanes.frequencyA, lanes.oA, lanes.fmA, settings.rate4);
    }
    mixAndFinishWide<perLane> (state, lanes, settings, mix);
}

/** One xorshift of the draw in a vector register's first lane: two instructions a shift, none to move it. */
__attribute__ ((target ("avx2"))) inline __m128i xorshiftLane (__m128i x) noexcept
{
    // Only lane 0 carries the draw; the other lanes start at zero and stay zero through these
    // shifts and xors.
    x = _mm_xor_si128 (x, _mm_slli_epi32 (x, 13));
    x = _mm_xor_si128 (x, _mm_srli_epi32 (x, 17));
    return _mm_xor_si128 (x, _mm_slli_epi32 (x, 5));
}

__attribute__ ((target ("avx2"))) uint32_t drawWide (uint32_t state, float* noise, int count) noexcept
{
    // Zeroed, so lanes past count hold defined values before the mask clears them.
    alignas (32) uint32_t draws[pairLanes] {};
    __m128i x = _mm_cvtsi32_si128 ((int) state);
    // A fixed count of eight takes a constant trip count; either loop yields the same chain of
    // draws.
    if (count == pairLanes)
    {
        for (int i = 0; i < pairLanes; ++i)
        {
            x = xorshiftLane (x);
            draws[i] = (uint32_t) _mm_cvtsi128_si32 (x);
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            x = xorshiftLane (x);
            draws[i] = (uint32_t) _mm_cvtsi128_si32 (x);
        }
    }
    // (double) of an unsigned draw: the draw less 2^31 as a signed integer, plus 2^31, both exact.
    const __m256i biased = _mm256_xor_si256 (_mm256_load_si256 (reinterpret_cast<const __m256i*> (draws)),
                                             _mm256_set1_epi32 (INT32_MIN));
    const __m256d half = _mm256_set1_pd (2147483648.0), scale = _mm256_set1_pd (noiseScale), one = _mm256_set1_pd (1.0);
    // For example, a draw of 3 biases to 3 - 2^31 as a signed integer, converts exactly, and
    // adding 2^31 gives 3.0.
    const __m256d low = _mm256_add_pd (_mm256_cvtepi32_pd (_mm256_castsi256_si128 (biased)), half);
    const __m256d high = _mm256_add_pd (_mm256_cvtepi32_pd (_mm256_extracti128_si256 (biased, 1)), half);
    // Double to float conversion under the current rounding mode, the same as the scalar (float)
    // cast.
    const __m128 lowNoise = _mm256_cvtpd_ps (_mm256_sub_pd (_mm256_mul_pd (low, scale), one));
    const __m128 highNoise = _mm256_cvtpd_ps (_mm256_sub_pd (_mm256_mul_pd (high, scale), one));
    const __m256 all = _mm256_insertf128_ps (_mm256_castps128_ps256 (lowNoise), highNoise, 1);
    // Lanes past `count` take 0.
    const __m256i lane = _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7);
    // Lanes where count > lane get all ones: with count 5, lanes 0 to 4 keep their noise and lanes
    // 5 to 7 become +0.0, as in the scalar path.
    const __m256 drawn = _mm256_castsi256_ps (_mm256_cmpgt_epi32 (_mm256_set1_epi32 (count), lane));
    // An unaligned store, so noise does not need 32-byte alignment.
    _mm256_storeu_ps (noise, _mm256_and_ps (all, drawn));
    // Lane 0 holds the state after the last draw; with count 0 or below no draw runs and the input
    // state is returned.
    return (uint32_t) _mm_cvtsi128_si32 (x);
}

// Two versions, chosen once when the program loads.
__attribute__ ((target ("default"))) uint32_t drawChosen (uint32_t state, float* noise, int count) noexcept
{
    return drawOneByOne (state, noise, count);
}

__attribute__ ((target ("avx2"))) uint32_t drawChosen (uint32_t state, float* noise, int count) noexcept
{
    return drawWide (state, noise, count);
}

__attribute__ ((target ("default"))) void stepChosen (PairLaneState& state, PairLanes& lanes,
                                                     const PairStepSettings& settings) noexcept
{
    stepOneByOne (state, lanes, settings);
}

__attribute__ ((target ("avx2"))) void stepChosen (PairLaneState& state, PairLanes& lanes,
                                                  const PairStepSettings& settings) noexcept
{
    // perLane false: each of the settings' five values is broadcast to all eight lanes.
    stepWide<false> (state, lanes, settings, mixValues (settings));
}

__attribute__ ((target ("default"))) void stepChosen (PairLaneState& state, PairLanes& lanes,
                                                     const PairStepSettings& settings, const PairLaneMix& mix) noexcept
{
    stepOneByOne (state, lanes, settings, mix);
}

__attribute__ ((target ("avx2"))) void stepChosen (PairLaneState& state, PairLanes& lanes,
                                                  const PairStepSettings& settings, const PairLaneMix& mix) noexcept
{
    // perLane true: each mix value is an aligned load of eight lanes from PairLaneMix.
    stepWide<true> (state, lanes, settings, mixValues (mix));
}
} // namespace

uint32_t drawNoiseLanes (uint32_t state, float* noise, int count) noexcept
{
    // Runs the AVX2 or the default drawChosen, depending on the machine.
    return drawChosen (state, noise, count);
}

uint32_t drawNoiseLanesOneByOne (uint32_t state, float* noise, int count) noexcept
{
    // Always the scalar path, so both can be checked against each other on an AVX2 machine.
    return drawOneByOne (state, noise, count);
}

void stepPairLanes (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings) noexcept
{
    // Runs stepWide<false> on AVX2 machines, else the scalar step.
    stepChosen (state, lanes, settings);
}

void stepPairLanesOneByOne (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings) noexcept
{
    // The scalar step on any machine.
    stepOneByOne (state, lanes, settings);
}

void stepPairLanes (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings,
                    const PairLaneMix& mix) noexcept
{
    // Runs stepWide<true> with the per-lane mix on AVX2 machines, else the scalar step.
    stepChosen (state, lanes, settings, mix);
}

void stepPairLanesOneByOne (PairLaneState& state, PairLanes& lanes, const PairStepSettings& settings,
                            const PairLaneMix& mix) noexcept
{
    stepOneByOne (state, lanes, settings, mix);
}
} // namespace tesk::detail
