/*
 * Ticks voice filters through a VoiceFilterBatch: tickActive wraps one call as a single job, and
 * tickAll joins jobs in groups no larger than the batch capacity and runs each group once.
 */
#include "engine/blocks/VoiceFilter.h"

#include "engine/lanes/VoiceFilterBatch.h"

#include <algorithm>
#include <iterator>

namespace tesk
{
void VoiceFilter::bypass() noexcept
{
    // Cleared so the next glide primes the settings again and the stages start from silence.
    primed = false;
    std::fill (std::begin (state), std::end (state), 0.0);
}

float VoiceFilter::tickActive (float input, float enable, int type, float cutoffHz, float resonanceTarget,
                               float driveDb, float mix, double sampleRate, float smoothing) noexcept
{
    // The batch writes the result through a pointer to job.output.
    Job job { this, input, enable, type, cutoffHz, resonanceTarget, driveDb, mix, 0.0f };
    tickAll (&job, 1, sampleRate, smoothing);
    return job.output;
}

void VoiceFilter::tickAll (Job* jobs, int count, double sampleRate, float smoothing) noexcept
{
    VoiceFilterBatch batch;
    const double ceilingHz = cutoffCeilingHz (sampleRate);
    // For example, 10 jobs with a capacity of 4 would run as groups 0-3, 4-7 and 8-9.
    for (int first = 0; first < count; first += VoiceFilterBatch::capacity)
    {
        for (int j = first; j < std::min (count, first + VoiceFilterBatch::capacity); ++j)
        {
            Job& job = jobs[j];
            batch.join (*job.filter, &job.output, job.input, job.enable, job.type, job.cutoffHz, job.resonance,
                        job.driveDb, job.mix, ceilingHz, smoothing);
        }
        batch.run (sampleRate);
    }
}
} // namespace tesk
