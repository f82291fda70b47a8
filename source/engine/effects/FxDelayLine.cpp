#include "FxDelayLine.h"

#include <algorithm>
#include <cmath>

namespace tesk
{
namespace
{
constexpr float lineLimit = 32.0f;
}

void FxDelayLine::allocate (size_t size)
{
    buffer.assign (size, 0.0f);
    writeIndex = 0;
    filled = 0;
}

void FxDelayLine::restart() noexcept
{
    writeIndex = 0;
    filled = 0;
}

float FxDelayLine::read (double delaySamples) const noexcept
{
    const auto size = buffer.size();
    if (size < 4)
        return 0.0f;

    // Written so that a NaN delay lands on 1 instead of reaching the index arithmetic.
    const auto delay = delaySamples >= 1.0 ? std::min (delaySamples, (double) (size - 3)) : 1.0;
    if (std::ceil (delay) > (double) filled)
        return 0.0f;

    auto position = (double) writeIndex - delay;
    if (position < 0.0)
        position += (double) size;

    auto i0 = (size_t) position;
    const auto fraction = (float) (position - (double) i0);
    // A tiny negative position plus N can round up to exactly N.
    if (i0 >= size)
        i0 = 0;
    const auto i1 = i0 + 1 == size ? size_t { 0 } : i0 + 1;
    return buffer[i0] + (buffer[i1] - buffer[i0]) * fraction;
}

void FxDelayLine::write (float sample) noexcept
{
    const auto size = buffer.size();
    if (size == 0)
        return;

    buffer[writeIndex] = std::isfinite (sample) ? std::clamp (sample, -lineLimit, lineLimit) : 0.0f;
    writeIndex = writeIndex + 1 == size ? 0 : writeIndex + 1;
    filled = std::min (filled + 1, size);
}
} // namespace tesk
