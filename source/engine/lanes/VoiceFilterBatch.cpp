/*
 * Runs every filter that joined the batch at once, then hands states and outputs back and empties
 * the batch.
 */
#include "engine/lanes/VoiceFilterBatch.h"

namespace tesk
{
void VoiceFilterBatch::run (double sampleRate) noexcept
{
    if (used == 0)
        return;

    constexpr int group = detail::FilterBank::group;
    // Rounds up to whole groups; with a group of 8, five joined filters run 8 slots.
    const int count = (used + group - 1) / group * group;
    // Sets one bit per joined slot: used 3 gives 0b111.
    detail::runFilterLanes (bank, 0, count, (uint32_t) ((1ull << used) - 1u), sampleRate);

    for (int n = 0; n < used; ++n)
    {
        for (int i = 0; i < 6; ++i)
            filters[n]->state[i] = bank.states[i][n];
        *outputs[n] = (float) bank.output[n];
    }
    // Resetting lets the next step's joins start again at slot 0.
    used = 0;
}
} // namespace tesk
