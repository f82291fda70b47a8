/*
 * Steps voice filters: tickAll takes the filter jobs in chunks of the lane width, and glide moves
 * each joining filter's settings one step toward its targets and refreshes its cached
 * coefficients. It then packs the settings and six integrator states into lanes, runs
 * runFilterLanes once per chunk, and copies the states and outputs back. tickActive is a one-job
 * batch, and bypass makes the next glide jump its settings.
 */
#include "engine/VoiceFilter.h"

#include "engine/VoiceFilterLanes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <iterator>

namespace tesk
{
namespace
{
constexpr float minimumCutoffHz = 20.0f;
constexpr double maximumCutoffHz = 20000.0;
constexpr double maximumCutoffPerRate = 0.1125; // 0.45 of the host rate at four times oversampling
constexpr double butterworthQ = 0.70710678;
constexpr double resonanceQRange = 7.29289322; // q reaches 8 at full resonance
constexpr float minimumDriveDb = 1.0e-5f;
constexpr double dbPerDoubling = 6.0206;

// The resonance's part of the coefficients (the cutoff's part is computed with the stages, side by side).
void updateResonance (VoiceFilter::Derived& d, float resonance) noexcept
{
    // Recomputing is skipped while the resonance is unchanged; the valid flag makes the first call
    // always compute.
    if (d.resonanceValid && d.resonance == resonance)
        return;

    // Example: resonance 0 gives q = butterworthQ, so k ≈ 1.414 and compensation 1; resonance 1
    // gives q = 8, k = 0.125 and compensation ≈ 1 / sqrt (11.31) ≈ 0.297.
    const double q = butterworthQ + resonanceQRange * resonance;
    d.k = 1.0 / q;
    d.compensation = 1.0 / std::sqrt (q / butterworthQ);
    d.resonance = resonance;
    d.resonanceValid = true;
}

// Compares bit patterns: -0 and 0 are different targets to a glide that must repeat its result exactly.
bool sameBits (const VoiceFilter::Holding& a, const VoiceFilter::Holding& b) noexcept
{
    return a.valid && b.valid && a.type == b.type && std::bit_cast<uint32_t> (a.resonance) == std::bit_cast<uint32_t> (b.resonance)
           && std::bit_cast<uint32_t> (a.driveDb) == std::bit_cast<uint32_t> (b.driveDb)
           && std::bit_cast<uint32_t> (a.wet) == std::bit_cast<uint32_t> (b.wet)
           && std::bit_cast<uint32_t> (a.smoothing) == std::bit_cast<uint32_t> (b.smoothing);
}

void updateDrive (VoiceFilter::Derived& d, float driveDb) noexcept
{
    if (d.driveValid && d.driveDb == driveDb)
        return;

    // Doubling the amplitude takes 6.0206 dB, so 12.04 dB gives driveGain 4 and driveRootGain 2.
    d.driveGain = std::exp2 (driveDb / dbPerDoubling);
    d.driveRootGain = std::sqrt (d.driveGain);
    d.driveDb = driveDb;
    d.driveValid = true;
}
} // namespace

void VoiceFilter::bypass() noexcept
{
    // Clearing primed makes the next glide set cutoff, resonance, drive and weights straight to
    // their targets, while the zeroed states restart the stages from silence.
    primed = false;
    std::fill (std::begin (state), std::end (state), 0.0);
}

float VoiceFilter::tickActive (float input, float enable, int type, float cutoffHz, float resonanceTarget,
                               float driveDb, float mix, double sampleRate, float smoothing) noexcept
{
    Job job { this, input, enable, type, cutoffHz, resonanceTarget, driveDb, mix, 0.0f };
    tickAll (&job, 1, sampleRate, smoothing);
    return job.output;
}

[[gnu::always_inline]] inline void VoiceFilter::glide (const Job& job, double sampleRate, float smoothing) noexcept
{
    const float wetTarget = job.enable * job.mix;
    const int type = std::clamp (job.type, 0, numTypes - 1);
    const float cutoffHz = job.cutoffHz;
    // The cutoff is kept between 20 Hz and the lower of 0.1125 x rate and 20 kHz; at a 176400 Hz
    // rate the ceiling is 19845 Hz.
    const float cutoffTarget = cutoffHz < minimumCutoffHz
                                   ? minimumCutoffHz
                                   : (float) std::min ((double) cutoffHz,
                                                       std::min (maximumCutoffPerRate * sampleRate, maximumCutoffHz));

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
    // Holding stays valid only after a glide that changed no bit, so repeating the same targets
    // skips the settings' glide from then on; the cutoff glides every step regardless.
    if (! sameBits (holding, targets))
    {
        bool unchanged = true;
        const auto glideTo = [&unchanged, smoothing] (float& value, float target)
        {
            const float next = value + (target - value) * smoothing;
            // One value whose next step differs from its current bits leaves unchanged false for
            // the whole glide.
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

    updateResonance (derived, resonance);
    // Drive below minimumDriveDb leaves the cached drive alone; tickAll then gives the lane gains
    // of 1 and marks it undriven.
    if (drive >= minimumDriveDb)
        updateDrive (derived, drive);
}

void VoiceFilter::tickAll (Job* jobs, int count, double sampleRate, float smoothing) noexcept
{
    using Lanes = detail::FilterLanes;
    Lanes lanes;
    Job* laneJobs[Lanes::width];

    for (int first = 0; first < count; first += Lanes::width)
    {
        int used = 0;
        // Jobs jumping from first to at most first + width - 1 fill one chunk; a pass-through job
        // takes no lane.
        for (int j = first; j < std::min (count, first + Lanes::width); ++j)
        {
            Job& job = jobs[j];
            VoiceFilter& f = *job.filter;
            if (f.passesThrough (job.enable, job.mix))
            {
                job.output = job.input;
                continue;
            }

            f.glide (job, sampleRate, smoothing);
            const Derived& d = f.derived;
            // Lanes are packed densely, so laneJobs records which job each lane came from for the
            // copy back.
            const int n = used++;
            laneJobs[n] = &job;
            lanes.input[n] = job.input;
            const bool driven = f.drive >= minimumDriveDb;
            lanes.driven[n] = driven ? 1.0 : 0.0;
            lanes.driveGain[n] = driven ? d.driveGain : 1.0;
            lanes.driveRootGain[n] = driven ? d.driveRootGain : 1.0;
            lanes.cutoffHz[n] = f.cutoff;
            lanes.k[n] = d.k;
            lanes.compensation[n] = d.compensation;
            for (int i = 0; i < numTypes; ++i)
                lanes.weights[i][n] = f.weights[i];
            lanes.wet[n] = f.wet;
            for (int i = 0; i < 6; ++i)
                lanes.state[i][n] = f.state[i];
        }
        // A chunk whose jobs all passed through has nothing to filter.
        if (used == 0)
            continue;
        // Lanes are padded with inert ones up to a multiple of driveLanes, so every register that
        // runs holds defined values.
        for (int n = used; n % detail::driveLanes != 0; ++n)
            lanes.makeInert (n);

        detail::runFilterLanes (lanes, used, sampleRate);

        for (int n = 0; n < used; ++n)
        {
            Job& job = *laneJobs[n];
            // The stages update the lanes' states, so they are written back to each filter for its
            // next step.
            for (int i = 0; i < 6; ++i)
                job.filter->state[i] = lanes.state[i][n];
            // The stages have reset themselves on a non-finite input, but the dry path would still carry it
            // on to every recursive stage after this one: that step goes silent instead.
            job.output = std::isfinite (job.input) ? (float) lanes.output[n] : 0.0f;
        }
    }
}
} // namespace tesk
