#pragma once

// A circular delay line of the global effects, read with linear interpolation.
//
// Threads: allocate() runs on the message thread (from prepareToPlay) and is the only call that allocates.
// read(), write() and restart() run on the audio thread; they never allocate, lock or wait.

#include <cstddef>
#include <vector>

namespace tesk
{
struct FxDelayLine
{
    std::vector<float> buffer;  // ring storage; its size N is fixed by allocate()
    size_t writeIndex = 0;      // slot the next sample goes to, 0 to N - 1
    size_t filled = 0;          // samples written since the last restart or allocate, at most N

    /** Sizes the ring to `size` zeroed samples and forgets every position. Allocates. */
    void allocate (size_t size);

    /** Forgets what was written without clearing the storage: reads return 0 until the line has been
        written far enough again, so stale audio is never replayed. */
    void restart() noexcept;

    /** The sample written `delaySamples` writes ago, interpolated; 1 is the sample written last. The delay
        is held to 1 .. N - 3. Returns 0 where the line holds nothing written since the last restart, and
        on a line that was never allocated. */
    float read (double delaySamples) const noexcept;

    /** Appends one sample. A non-finite sample is stored as 0 and anything else limited to -32..32, so
        nothing fed back through a line can run away or poison it. Ignored on a never-allocated line. */
    void write (float sample) noexcept;
};
} // namespace tesk
