#include "engine/Engine.h"
#include "engine/VoiceFilterBatch.h"

namespace tesk
{
namespace
{
using detail::FilterBank;
static_assert (FilterBank::group == Engine::numVoices && FilterBank::slots == 3 * Engine::numVoices,
               "each filter of the eight voices fills one group of the bank");

/** Glides the filter's settings one step and hands its slot in the bank its input, keeping the slot's
    settings what the filter's `lane` holds. Returns false, and sets nothing, when the filter passes its
    input through. */
[[gnu::always_inline]] inline bool joinSlot (FilterBank& bank, int slot, VoiceFilter& f, float input, float enable,
                                             int type, float cutoffHz, float resonance, float driveDb, float mix,
                                             double cutoffCeilingHz, float smoothing) noexcept
{
    if (f.passesThrough (enable, mix))
        return false;

    const auto glided = f.glide ({ &f, input, enable, type, cutoffHz, resonance, driveDb, mix, 0.0f },
                                 cutoffCeilingHz, smoothing);
    if (glided == VoiceFilter::Glided::cutoff || glided == VoiceFilter::Glided::wet)
    {
        bank.cutoffHz[slot] = f.lane.cutoffHz;
        if (glided == VoiceFilter::Glided::wet)
            bank.wet[slot] = f.lane.wet;
    }
    else
    {
        bank.setSettings (slot, f.lane);
        // A filter is primed from a reset or a bypass, both of which leave its stages silent.
        if (glided == VoiceFilter::Glided::primed)
            for (auto& states : bank.states)
                states[slot] = 0.0;
    }
    bank.input[slot] = input;
    return true;
}

} // namespace

// The filters of all voices run side by side in the engine's bank: filter 1 first, as the filter 2 after it
// needs its output, then the filter 2 after it and the filter 2 on the dry voice together. Each filter's
// arithmetic is its own, so the grouping changes no result. Filters that pass their input through never join.
void Engine::renderFilters (const int* active, int count) noexcept
{
    constexpr int n = numVoices;
    auto& bank = filterBank;
    const double rate4 = plan.rate4;
    const double ceilingHz = VoiceFilter::cutoffCeilingHz (rate4);
    const float coefficient = fastSmoothing * 0.25f;

    uint32_t joined = 0;
    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
            continue;
        const int v = active[i];
        const auto& F = *work.frame;
        if (joinSlot (bank, v, voices[v].filters[0], work.x, F[288], (int) F[289], work.cutoff1, F[291], F[292],
                      F[293], ceilingHz, coefficient))
            joined |= 1u << v;
        else
            work.y1 = work.x;
    }
    if (joined != 0)
    {
        detail::runFilterLanes (bank, 0, n, joined, rate4);
        for (int i = 0; i < count; ++i)
            if (const int v = active[i]; (joined >> v) & 1u)
                voiceWork[i].y1 = (float) bank.output[v];
    }

    joined = 0;
    for (int i = 0; i < count; ++i)
    {
        auto& work = voiceWork[i];
        if (! work.filtered)
            continue;
        // Both filter 2s share their settings; only their inputs and wet amounts differ. Read once into
        // locals: a filter's own writes might otherwise be taken to reach the frame.
        const int v = active[i];
        const auto& F = *work.frame;
        const float enable = F[295], resonance = F[298], driveDb = F[299], mix = F[300];
        const int type = (int) F[296];
        const float cutoffHz = work.cutoff2;
        auto& filters = voices[v].filters;
        if (joinSlot (bank, n + v, filters[1], work.y1, enable, type, cutoffHz, resonance, driveDb, mix, ceilingHz,
                      coefficient))
            joined |= 1u << (n + v);
        else
            work.y2s = work.y1;
        if (joinSlot (bank, 2 * n + v, filters[2], work.x, enable, type, cutoffHz, resonance, driveDb, mix,
                      ceilingHz, coefficient))
            joined |= 1u << (2 * n + v);
        else
            work.y2p = work.x;
    }
    if (joined != 0)
    {
        detail::runFilterLanes (bank, n, 2 * n, joined, rate4);
        for (int i = 0; i < count; ++i)
        {
            const int v = active[i];
            if ((joined >> (n + v)) & 1u)
                voiceWork[i].y2s = (float) bank.output[n + v];
            if ((joined >> (2 * n + v)) & 1u)
                voiceWork[i].y2p = (float) bank.output[2 * n + v];
        }
    }
}
} // namespace tesk
