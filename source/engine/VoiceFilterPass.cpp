#include "engine/Engine.h"

namespace tesk
{
// The filters of all voices run side by side: filter 1 first, as the filter 2 after it needs its output,
// then the filter 2 after it and the filter 2 on the dry voice together. Each filter's arithmetic is its
// own, so the grouping changes no result. Filters that pass their input through never join a batch.
void Engine::renderFilters (const int* active, int count) noexcept
{
    const double rate4 = plan.rate4;
    const float coefficient = fastSmoothing * 0.25f;
    VoiceFilter::Job filterJobs[2 * numVoices];
    float* outputs[2 * numVoices];

    int used = 0;
    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
            continue;
        const auto& F = *work.frame;
        auto& filter = voices[active[i]].filters[0];
        work.y1 = work.x;
        if (filter.passesThrough (F[288], F[293]))
            continue;
        outputs[used] = &work.y1;
        filterJobs[used++] = { &filter, work.x, F[288], (int) F[289], work.cutoff1, F[291], F[292], F[293], 0.0f };
    }
    VoiceFilter::tickAll (filterJobs, used, rate4, coefficient);
    for (int n = 0; n < used; ++n)
        *outputs[n] = filterJobs[n].output;

    used = 0;
    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
            continue;
        const auto& F = *work.frame;
        auto& filters = voices[active[i]].filters;
        work.y2s = work.y1;
        work.y2p = work.x;
        // Both filter 2s share their settings; only their inputs and wet amounts differ.
        if (! filters[1].passesThrough (F[295], F[300]))
        {
            outputs[used] = &work.y2s;
            filterJobs[used++] = { &filters[1], work.y1, F[295], (int) F[296], work.cutoff2, F[298], F[299], F[300], 0.0f };
        }
        if (! filters[2].passesThrough (F[295], F[300]))
        {
            outputs[used] = &work.y2p;
            filterJobs[used++] = { &filters[2], work.x, F[295], (int) F[296], work.cutoff2, F[298], F[299], F[300], 0.0f };
        }
    }
    VoiceFilter::tickAll (filterJobs, used, rate4, coefficient);
    for (int n = 0; n < used; ++n)
        *outputs[n] = filterJobs[n].output;
}
} // namespace tesk
