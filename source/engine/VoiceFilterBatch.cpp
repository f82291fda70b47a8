#include "engine/VoiceFilterBatch.h"

#include <cmath>

namespace tesk
{
void VoiceFilterBatch::run (double sampleRate) noexcept
{
    if (used == 0)
        return;
    for (int n = used; n % detail::FilterLanes::group != 0; ++n)
        lanes.makeInert (n);

    detail::runFilterLanes (lanes, used, sampleRate);

    for (int n = 0; n < used; ++n)
    {
        // The stages have reset themselves on a non-finite input, but the dry path would still carry it on to
        // every recursive stage after this one: that step goes silent instead.
        *outputs[n] = std::isfinite (lanes.input[n]) ? (float) lanes.output[n] : 0.0f;
    }
    used = 0;
}
} // namespace tesk
