#include "engine/Engine.h"

namespace tesk
{
// The filters of all voices run side by side: filter 1 first, as both filter 2s may need its output, then
// the filter 2 after it and the filter 2 on the dry voice together. Each filter's arithmetic is its own, so
// the grouping changes no result.
void Engine::renderFilters (const int* active, int count) noexcept
{
    const double rate4 = plan.rate4;
    const float coefficient = fastSmoothing * 0.25f;
    VoiceFilter::Job filterJobs[2 * numVoices];
    int owner[numVoices];

    int used = 0;
    for (int i = 0; i < count; ++i)
        if (voiceWork[i].filtered)
        {
            const auto& work = voiceWork[i];
            const auto& F = *work.frame;
            owner[used] = i;
            filterJobs[used++] = { &voices[active[i]].filters[0], work.x, F[288], (int) F[289], work.cutoff1, F[291],
                                   F[292], F[293], 0.0f };
        }
    VoiceFilter::tickAll (filterJobs, used, rate4, coefficient);
    for (int n = 0; n < used; ++n)
        voiceWork[owner[n]].y1 = filterJobs[n].output;

    for (int n = 0; n < used; ++n)
    {
        const auto& work = voiceWork[owner[n]];
        const auto& F = *work.frame;
        auto& filters = voices[active[owner[n]]].filters;
        filterJobs[n] = { &filters[1], work.y1, F[295], (int) F[296], work.cutoff2, F[298], F[299], F[300], 0.0f };
        filterJobs[used + n] = { &filters[2], work.x, F[295], (int) F[296], work.cutoff2, F[298], F[299], F[300],
                                 0.0f };
    }
    VoiceFilter::tickAll (filterJobs, 2 * used, rate4, coefficient);
    for (int n = 0; n < used; ++n)
    {
        voiceWork[owner[n]].y2s = filterJobs[n].output;
        voiceWork[owner[n]].y2p = filterJobs[used + n].output;
    }
}
} // namespace tesk
