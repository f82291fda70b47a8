#pragma once

// Voice filters side by side, gathered straight from the voices: each filter joins with its settings for the
// step (gliding them, or handing its input straight on while it is bypassed), then every lane is filtered at
// once and each output lands where its voice reads it. A filter's arithmetic is what tick() runs for it alone.
//
// Threads: a plain record on the stack of the audio thread (the engine's filter pass, VoiceFilter::tickAll);
// it never allocates, locks or waits.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/VoiceFilter.h"
#include "engine/VoiceFilterLanes.h"

namespace tesk
{
class VoiceFilterBatch
{
public:
    static constexpr int capacity = detail::FilterLanes::width;

    /** Glides the filter's settings one step and gives it the next lane, or writes `input` to `*output` at
        once when the filter passes it through. At most `capacity` filters join, each at most once. */
    void join (VoiceFilter& filter, float* output, float input, float enable, int type, float cutoffHz,
               float resonance, float driveDb, float mix, double sampleRate, float smoothing) noexcept;

    /** Filters every filter that joined, writes their outputs and empties the batch. */
    void run (double sampleRate) noexcept;

private:
    detail::FilterLanes lanes; // left uninitialised: join() fills every lane it uses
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
    d.driveRootGain = std::sqrt (d.driveGain);
    d.driveDb = driveDb;
    d.driveValid = true;
}

// Compares bit patterns: -0 and 0 are different targets to a glide that must repeat its result exactly.
inline bool sameBits (const VoiceFilter::Holding& a, const VoiceFilter::Holding& b) noexcept
{
    return a.valid && b.valid && a.type == b.type && std::bit_cast<uint32_t> (a.resonance) == std::bit_cast<uint32_t> (b.resonance)
           && std::bit_cast<uint32_t> (a.driveDb) == std::bit_cast<uint32_t> (b.driveDb)
           && std::bit_cast<uint32_t> (a.wet) == std::bit_cast<uint32_t> (b.wet)
           && std::bit_cast<uint32_t> (a.smoothing) == std::bit_cast<uint32_t> (b.smoothing);
}
} // namespace detail::voiceFilter

[[gnu::always_inline]] inline void VoiceFilter::glide (const Job& job, double sampleRate, float smoothing) noexcept
{
    using namespace detail::voiceFilter;
    const float wetTarget = job.enable * job.mix;
    const int type = std::clamp (job.type, 0, numTypes - 1);
    const float cutoffHz = job.cutoffHz;
    const float cutoffTarget = cutoffHz < minimumCutoffHz
                                   ? minimumCutoffHz
                                   : (float) std::min ((double) cutoffHz,
                                                       std::min (maximumCutoffPerRate * sampleRate, maximumCutoffHz));

    bool moved = ! primed;
    if (! primed)
    {
        // Settings jump to their targets; the wet amount does not, so a filter coming out of bypass fades in.
        cutoff = cutoffTarget;
        resonance = job.resonance;
        drive = job.driveDb;
        for (int i = 0; i < numTypes; ++i)
            weights[i] = i == type ? 1.0f : 0.0f;
        primed = true;
        holding.valid = false;
    }

    const Holding targets { true, type, job.resonance, job.driveDb, wetTarget, smoothing };
    if (! sameBits (holding, targets))
    {
        moved = true;
        bool unchanged = true;
        const auto glideTo = [&unchanged, smoothing] (float& value, float target)
        {
            const float next = value + (target - value) * smoothing;
            unchanged = unchanged && std::bit_cast<uint32_t> (next) == std::bit_cast<uint32_t> (value);
            value = next;
        };
        glideTo (resonance, job.resonance);
        glideTo (drive, job.driveDb);
        for (int i = 0; i < numTypes; ++i)
            glideTo (weights[i], i == type ? 1.0f : 0.0f);
        glideTo (wet, wetTarget);
        holding = targets;
        holding.valid = unchanged;
    }
    cutoff += (cutoffTarget - cutoff) * smoothing;

    lane.cutoffHz = cutoff;
    if (! moved)
        return; // resonance, drive, weights and wet stand where the last glide left them, and so does `lane`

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
    lane.driveRootGain = driven ? derived.driveRootGain : 1.0;
}

[[gnu::always_inline]] inline void VoiceFilterBatch::join (VoiceFilter& f, float* output, float input, float enable,
                                                            int type, float cutoffHz, float resonance, float driveDb,
                                                            float mix, double sampleRate, float smoothing) noexcept
{
    if (f.passesThrough (enable, mix))
    {
        *output = input;
        return;
    }

    f.glide ({ &f, input, enable, type, cutoffHz, resonance, driveDb, mix, 0.0f }, sampleRate, smoothing);
    const int n = used++;
    outputs[n] = output;
    lanes.settings[n] = &f.lane;
    lanes.states[n] = f.state;
    lanes.input[n] = input;
}
} // namespace tesk
