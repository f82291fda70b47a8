#include "engine/Engine.h"
#include "engine/VoiceFilterBatch.h"

namespace tesk
{
// The filters of all voices run side by side: filter 1 first, as the filter 2 after it needs its output,
// then the filter 2 after it and the filter 2 on the dry voice together. Each filter's arithmetic is its
// own, so the grouping changes no result. Filters that pass their input through never join a batch.
void Engine::renderFilters (const int* active, int count) noexcept
{
    static_assert (VoiceFilterBatch::capacity >= 2 * numVoices);
    const double rate4 = plan.rate4;
    const float coefficient = fastSmoothing * 0.25f;
    VoiceFilterBatch batch;

    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
            continue;
        const auto& F = *work.frame;
        batch.join (voices[active[i]].filters[0], &work.y1, work.x, F[288], (int) F[289], work.cutoff1, F[291], F[292],
                    F[293], rate4, coefficient);
    }
    batch.run (rate4);

    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
            continue;
        // Both filter 2s share their settings; only their inputs and wet amounts differ. Read once into
        // locals: a filter's own writes might otherwise be taken to reach the frame.
        const auto& F = *work.frame;
        const float enable = F[295], resonance = F[298], driveDb = F[299], mix = F[300];
        const int type = (int) F[296];
        const float cutoffHz = work.cutoff2;
        auto& filters = voices[active[i]].filters;
        batch.join (filters[1], &work.y2s, work.y1, enable, type, cutoffHz, resonance, driveDb, mix, rate4, coefficient);
        batch.join (filters[2], &work.y2p, work.x, enable, type, cutoffHz, resonance, driveDb, mix, rate4, coefficient);
    }
    batch.run (rate4);
}
} // namespace tesk
