#pragma once

// Voice filters side by side, gathered from their records: each filter joins with its settings for the step
// (gliding them, or handing its input straight on while it is bypassed) and takes a slot of the batch's
// bank with its settings and states, then every slot is filtered at once, the states go back to their
// filters and each output lands where its caller reads it. A filter's arithmetic is what tick() runs for it
// alone. The engine's own pass keeps its voices' filters in a bank of its own instead (VoiceFilterPass.cpp).
//
// Threads: a plain record on the stack of the audio thread (VoiceFilter::tickAll); it never allocates, locks
// or waits.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/blocks/VoiceFilter.h"
#include "engine/lanes/VoiceFilterLanes.h"

namespace tesk
{
class VoiceFilterBatch
{
public:
    static constexpr int capacity = detail::FilterBank::slots;

    /** Glides the filter's settings one step and gives it the next slot, or writes `input` to `*output` at
        once when the filter passes it through. At most `capacity` filters join, each at most once. */
    void join (VoiceFilter& filter, float* output, float input, float enable, int type, float cutoffHz,
               float resonance, float driveDb, float mix, double cutoffCeilingHz, float smoothing) noexcept;

    /** Filters every filter that joined, writes their states and outputs and empties the batch. */
    void run (double sampleRate) noexcept;

private:
    // Uninitialised but for the rate that voids every kept coefficient and the drive's kept tanh pairs: join()
    // fills every slot it uses.
    detail::FilterBank bank;
    VoiceFilter* filters[capacity];
    float* outputs[capacity];
    int used = 0;
};

namespace detail::voiceFilter
{
inline constexpr float minimumCutoffHz = 20.0f;
inline constexpr double maximumCutoffHz = 20000.0;
inline constexpr double maximumCutoffPerRate = 0.1125; // 0.45 of the host rate at four times oversampling
inline constexpr double butterworthQ = 0.70710678;
inline constexpr double resonanceQRange = 7.29289322; // q reaches 8 at full resonance
inline constexpr float minimumDriveDb = 1.0e-5f;
inline constexpr double dbPerDoubling = 6.0206;

// The resonance's part of the coefficients (the cutoff's part is computed with the stages, side by side).
inline void updateResonance (VoiceFilter::Derived& d, float resonance) noexcept
{
    if (d.resonanceValid && d.resonance == resonance)
        return;

    const double q = butterworthQ + resonanceQRange * resonance;
    d.k = 1.0 / q;
    d.compensation = 1.0 / std::sqrt (q / butterworthQ);
    d.resonance = resonance;
    d.resonanceValid = true;
}

inline void updateDrive (VoiceFilter::Derived& d, float driveDb) noexcept
{
    if (d.driveValid && d.driveDb == driveDb)
        return;

    d.driveGain = std::exp2 (driveDb / dbPerDoubling);
    // Divided once here, so every step multiplies by it instead of dividing.
    d.driveInverseRootGain = 1.0 / std::sqrt (d.driveGain);
    d.driveDb = driveDb;
    d.driveValid = true;
}
} // namespace detail::voiceFilter

[[gnu::always_inline]] inline double VoiceFilter::cutoffCeilingHz (double sampleRate) noexcept
{
    using namespace detail::voiceFilter;
    return std::min (maximumCutoffPerRate * sampleRate, maximumCutoffHz);
}

[[gnu::always_inline]] inline float VoiceFilter::cutoffTargetHz (float cutoffHz, double cutoffCeilingHz) noexcept
{
    using namespace detail::voiceFilter;
    return cutoffHz < minimumCutoffHz ? minimumCutoffHz : (float) std::min ((double) cutoffHz, cutoffCeilingHz);
}

[[gnu::always_inline]] inline void VoiceFilter::glideRestingCutoff (float cutoffTarget, float smoothing) noexcept
{
    cutoff += (cutoffTarget - cutoff) * smoothing;
}

[[gnu::always_inline]] inline bool VoiceFilter::glideRestingWet (float wetTarget, float smoothing) noexcept
{
    // The one-pole step the side-by-side glide in glide() gives the wet amount.
    const float nextWet = wet + (wetTarget - wet) * smoothing;
    if (std::bit_cast<uint32_t> (nextWet) == std::bit_cast<uint32_t> (wet))
    {
        wetMoving = false;
        return false;
    }
    wet = nextWet;
    lane.wet = wet;
    return true;
}

[[gnu::always_inline]] inline VoiceFilter::Glided VoiceFilter::glide (const Job& job, double cutoffCeilingHz, float smoothing) noexcept
{
    using namespace detail::voiceFilter;
    const float wetTarget = job.enable * job.mix;
    const int type = std::clamp (job.type, 0, numTypes - 1);
    const float cutoffTarget = cutoffTargetHz (job.cutoffHz, cutoffCeilingHz);

    const bool priming = ! primed;
    bool moved = priming;
    if (priming)
    {
        // Settings jump to their targets; the wet amount does not, so a filter coming out of bypass fades in.
        cutoff = cutoffTarget;
        resonance = job.resonance;
        drive = job.driveDb;
        for (int i = 0; i < numTypes; ++i)
            weights[i] = i == type ? 1.0f : 0.0f;
        primed = true;
    }

    // Weights, wet, cutoff, resonance and drive take the same one-pole step side by side, four at a time. A
    // setting at its resting point stays there to the bit, so while none but the cutoff moves, `lane` stays,
    // and while the targets that left them resting stand, only the cutoff needs its step.
    static_assert (offsetof (VoiceFilter, drive) == offsetof (VoiceFilter, weights) + 9 * sizeof (float));
    using Floats = float __attribute__ ((vector_size (16)));
    using Bits = int32_t __attribute__ ((vector_size (16)));
    const Floats targets { job.resonance, job.driveDb, wetTarget, smoothing };
    // Bit patterns: -0 and 0 are different targets.
    if (! moved && restingType == type && std::memcmp (&targets, restingTargets, sizeof (targets)) == 0)
    {
        glideRestingCutoff (cutoffTarget, smoothing);
        lane.cutoffHz = cutoff;
        return wetMoving && glideRestingWet (wetTarget, smoothing) ? Glided::wet : Glided::cutoff;
    }

    auto* const settings = reinterpret_cast<unsigned char*> (this) + offsetof (VoiceFilter, weights);
    Floats now[3] {};
    std::memcpy (now, settings, 10 * sizeof (float));
    const Bits index[2] { { 0, 1, 2, 3 }, { 4, 5, -1, -1 } };
    const Floats one { 1.0f, 1.0f, 1.0f, 1.0f };
    const Floats oneHot0 = (Floats) ((Bits) one & (index[0] == type));
    const Floats oneHot1 = (Floats) ((Bits) one & (index[1] == type));
    const Floats target[3] { oneHot0,
                             { oneHot1[0], oneHot1[1], wetTarget, cutoffTarget },
                             { job.resonance, job.driveDb, 0.0f, 0.0f } };
    Floats next[3];
    for (int v = 0; v < 3; ++v)
        next[v] = now[v] + (target[v] - now[v]) * smoothing;
    std::memcpy (settings, next, 10 * sizeof (float));
    // Every setting but the wet amount and the cutoff (lanes 2 and 3 of the second vector) and the two
    // unused lanes; the wet amount apart, as it alone moves while a filter fades in or out.
    const Bits watched[3] { { -1, -1, -1, -1 }, { -1, -1, 0, 0 }, { -1, -1, 0, 0 } };
    Bits changed {};
    for (int v = 0; v < 3; ++v)
        changed |= ((Bits) next[v] ^ (Bits) now[v]) & watched[v];
    const bool othersStand = (changed[0] | changed[1] | changed[2] | changed[3]) == 0;
    const bool wetStands = ((Bits) next[1])[2] == ((Bits) now[1])[2];
    std::memcpy (restingTargets, &targets, sizeof (targets));
    restingType = othersStand ? type : -1;
    wetMoving = ! wetStands;
    moved = moved || ! othersStand || ! wetStands;

    lane.cutoffHz = cutoff;
    if (! moved)
        return Glided::cutoff; // resonance, drive, weights and wet stand where the last glide left them, and so does `lane`
    if (! priming && othersStand)
    {
        lane.wet = wet; // the rest of `lane` follows resonance, drive and weights, which stand
        return Glided::wet;
    }

    updateResonance (derived, resonance);
    const bool driven = drive >= minimumDriveDb;
    if (driven)
        updateDrive (derived, drive);
    lane.k = derived.k;
    lane.compensation = derived.compensation;
    lane.wet = wet;
    for (int i = 0; i < numTypes; ++i)
        lane.weights[i] = weights[i];
    lane.driven = driven ? 1.0 : 0.0;
    lane.driveGain = driven ? derived.driveGain : 1.0;
    lane.driveInverseRootGain = driven ? derived.driveInverseRootGain : 1.0;
    return priming ? Glided::primed : Glided::settings;
}

[[gnu::always_inline]] inline void VoiceFilterBatch::join (VoiceFilter& f, float* output, float input, float enable,
                                                            int type, float cutoffHz, float resonance, float driveDb,
                                                            float mix, double cutoffCeilingHz, float smoothing) noexcept
{
    if (f.passesThrough (enable, mix))
    {
        *output = input;
        return;
    }

    f.glide ({ &f, input, enable, type, cutoffHz, resonance, driveDb, mix, 0.0f }, cutoffCeilingHz, smoothing);
    const int n = used++;
    filters[n] = &f;
    outputs[n] = output;
    bank.setSettings (n, f.lane);
    for (int i = 0; i < 6; ++i)
        bank.states[i][n] = f.state[i];
    bank.input[n] = input;
}
} // namespace tesk
