#pragma once

// What the shaped A/B pair keeps from one oversampled step to the next, lane by lane, for each of its two
// oscillators: the band-limited level worked out from a lane's frequency and sync ratio, the bend exponent
// worked out from its bend, and the rows and weights of its table read. Each held value stands only while the
// bits it came from stand (and, for a level, the oscillator's own rate), so a lane whose voice moves its pitch,
// its shaping, falls idle, is stolen or changes places in the step's voice list takes what its inputs give now:
// lanes are keyed by their contents, never by the voice that sat in them. The carrier's levels, which reach no
// phase, come from the lanes' log2 and never stand for the oscillator once it modulates.
// Also the modulator's and the carrier's render over such lanes: renderStaged's and renderStagedCarriers'
// operations, lane for lane, with the exponents and levels handed in instead of looked up voice by voice.
//
// Threads: the audio thread's, through the engine that owns it; never allocates, locks or waits.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/blocks/Curve.h"
#include "engine/blocks/OscillatorCore.h"
#include "engine/maths/ExactPow.h"
#include "engine/maths/LaneMath.h"

namespace tesk::detail
{
struct ShapedPairHold
{
    double rate[2] {}; // the oversampled rate each oscillator's levels were worked out at; 0: no level held
    // Whether the oscillator's levels came from the lanes' log2 as the carrier's: a modulator works its own
    // out again through the library, since its output reaches the carrier's phase.
    bool levelsApproximate[2] { false, false };
    bool bendsHeld[2] { false, false };
    alignas (32) double frequency[2][readLanes] {}; // A's lanes, then B's
    alignas (32) float ratio[2][readLanes] {};
    alignas (32) float level[2][readLanes] {};
    alignas (32) float bend[2][readLanes] {};
    alignas (32) double exponent[2][readLanes] {}; // curveExponent (bend), widened as the pow takes it
    HeldRows rows[2];

    /** True while every lane's bend in `bends` has the bits oscillator `o`'s exponents came from. */
    [[gnu::always_inline]] bool bendsStand (int o, const float* bends) const noexcept
    {
        uint32_t moved = bendsHeld[o] ? 0u : 1u;
        for (int i = 0; i < readLanes; ++i)
            moved |= std::bit_cast<uint32_t> (bends[i]) ^ std::bit_cast<uint32_t> (bend[o][i]);
        return moved == 0;
    }

    /** Works out oscillator `o`'s exponents afresh for the lanes whose bend moved (BendExponent::of's value). */
    void holdBends (int o, const float* bends) noexcept
    {
        for (int i = 0; i < readLanes; ++i)
            if (! bendsHeld[o] || std::bit_cast<uint32_t> (bends[i]) != std::bit_cast<uint32_t> (bend[o][i]))
            {
                bend[o][i] = bends[i];
                exponent[o][i] = recentExponent (o, bends[i]);
            }
        bendsHeld[o] = true;
    }

    // A route moves a bend every step, but the voices of a chord struck together mostly move it alike: the
    // exponent is a pure function of the bend's bits, so the last few pairs worked out stand for any lane.
    // They start as a bend of 0 and its exponent, 2^0 = 1 exactly.
    static constexpr int recentBends = 4;
    float recentBend[2][recentBends] {};
    double recentExponents[2][recentBends] { { 1.0, 1.0, 1.0, 1.0 }, { 1.0, 1.0, 1.0, 1.0 } };
    int nextRecent[2] {};

    /** curveExponent (b) widened, from the recent pairs of oscillator `o` when one has b's bits. */
    double recentExponent (int o, float b) noexcept
    {
        const uint32_t bits = std::bit_cast<uint32_t> (b);
        for (int k = 0; k < recentBends; ++k)
            if (std::bit_cast<uint32_t> (recentBend[o][k]) == bits)
                return recentExponents[o][k];
        const int k = nextRecent[o];
        nextRecent[o] = (k + 1) % recentBends;
        recentBend[o][k] = b;
        recentExponents[o][k] = (double) curveExponent (b);
        return recentExponents[o][k];
    }

    /** True while every lane's frequency and sync ratio, and the rate, have the bits oscillator `o`'s levels
        came from. */
    [[gnu::always_inline]] bool levelsStand (int o, const double* hz, const float* ratios, double sampleRate) const noexcept
    {
        uint64_t moved = std::bit_cast<uint64_t> (sampleRate) ^ std::bit_cast<uint64_t> (rate[o]);
        for (int i = 0; i < readLanes; ++i)
            moved |= (std::bit_cast<uint64_t> (hz[i]) ^ std::bit_cast<uint64_t> (frequency[o][i]))
                     | (std::bit_cast<uint32_t> (ratios[i]) ^ std::bit_cast<uint32_t> (ratio[o][i]));
        return moved == 0;
    }

    /** levelsStand for the modulator: levels the carrier took from the lanes never stand for it. */
    [[gnu::always_inline]] bool modulatorLevelsStand (int o, const double* hz, const float* ratios,
                                                      double sampleRate) const noexcept
    {
        return ! levelsApproximate[o] && levelsStand (o, hz, ratios, sampleRate);
    }

    /** Holds every lane's carrier level for oscillator `o` afresh (carrierLevels), with the bits it came from. */
    void holdCarrierLevels (int o, const double* hz, const float* ratios, double sampleRate) noexcept;
};

/** The sync ratio a lane's level is worked out for, as the stages take it. */
[[gnu::always_inline]] inline float syncRatio (float sync) noexcept
{
    return sync != 1.0f ? sync : 1.0f;
}

/** The band-limited level bandLimitedLevel (`fast` set) gives each lane's frequency and sync ratio at
    `sampleRate`, the table steps per sample worked out as there and their log2 from the lanes, within
    1e-12 relative of the library's before it is rounded to a float: for the carrier alone, whose level
    reaches no phase. */
inline void carrierLevels (const double* hz, const float* ratios, double sampleRate, float* levels) noexcept
{
    static_assert (readLanes == lanes::width);
    alignas (32) double steps[readLanes], logs[readLanes];
    for (int i = 0; i < readLanes; ++i)
        steps[i] = std::max ((double) ratios[i] * hz[i] * (double) Bank::frameSize / sampleRate, 1.0);
    lanes::binaryLog (steps, logs);
    for (int i = 0; i < readLanes; ++i)
    {
        // std::max keeps a NaN step, whose level comes out 0 as the library's NaN log2 leaves it; 1 or
        // below reads level 0 as the fast path does.
        const double step = steps[i];
        levels[i] = step <= 1.0 ? 0.0f : (float) std::max (0.0, logs[i]);
    }
}

inline void ShapedPairHold::holdCarrierLevels (int o, const double* hz, const float* ratios, double sampleRate) noexcept
{
    rate[o] = sampleRate;
    std::copy (hz, hz + readLanes, frequency[o]);
    std::copy (ratios, ratios + readLanes, ratio[o]);
    carrierLevels (hz, ratios, sampleRate, level[o]);
    levelsApproximate[o] = true;
}

/** renderStaged's operations on closed lanes: the bend by the library's pow with the exponents given, the
    knee and sync, the distortion by the library's sin, then the read with its rows held in `rows`. The lanes'
    levels are set by the caller. The point stays exact: the modulator's output reaches the phases. */
inline void renderHeldModulators (const Bank& bank, ShapingLanes& lanes, const double* exponent, int used,
                                  HeldRows& rows) noexcept
{
    if (lanes.anyBend)
        exact::bend (lanes.read.q, exponent, lanes.bend, used);
    kneeAndSync (lanes);
    if (lanes.anyDistortion)
        distortExactly (lanes, used);
    readInLanes (bank, lanes.read, rows);
}

/** renderStagedCarriers' operations on closed lanes, with the exponents given and the rows held in `rows`. */
inline void renderHeldCarriers (const Bank& bank, ShapingLanes& lanes, const double* exponent, HeldRows& rows) noexcept
{
    if (lanes.anyBend)
        lanes::bend (lanes.read.q, lanes.bend, exponent);
    kneeAndSync (lanes);
    if (lanes.anyDistortion)
        lanes::distort (lanes.read.q, lanes.distortion);
    readInLanes (bank, lanes.read, rows);
}
} // namespace tesk::detail
