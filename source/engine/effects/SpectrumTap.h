#pragma once

// Carries the finished output to the spectrum view and the output meter: per-channel peaks and clip flags
// in atomics, and the samples as left/right pairs in a single-producer, single-consumer queue.
//
// Threads: construct and destroy on the message thread (the queue storage is allocated there, once).
// push() runs on the audio thread only, once per block, and is the queue's only writer; it never allocates,
// locks or waits, and while the tap is inactive it costs one atomic load. drain() and the readers' exchanges
// of `active`, `peakLeft`, `peakRight` and `clipFlags` run on the message thread only.

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

namespace tesk
{
struct SpectrumTap
{
    /** Queue slots; the queue keeps one slot free, so at most capacity - 1 pairs wait at once. */
    static constexpr int capacity = 16384;

    /** Bits of `clipFlags`: a sample of that side reached full scale. */
    static constexpr int clipLeftBit = 1;
    static constexpr int clipRightBit = 2;

    SpectrumTap();

    /** Raises the peaks and clip flags from the block and queues as many of its sample pairs, oldest first,
        as the free space allows; the rest of the block is dropped. Does nothing while inactive or for a
        buffer without channels. A mono buffer reports channel 0 on both sides. */
    void push (const juce::AudioBuffer<float>& buffer) noexcept;

    /** Hands every waiting pair to callback (float left, float right) in queue order, marks them read and
        returns their number. Non-finite samples arrive unchanged: the reader decides what to make of them. */
    template <typename Callback>
    int drain (Callback&& callback)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToRead (fifo.getNumReady(), start1, size1, start2, size2);

        for (int i = start1; i < start1 + size1; ++i)
            callback (leftSamples[(size_t) i], rightSamples[(size_t) i]);
        for (int i = start2; i < start2 + size2; ++i)
            callback (leftSamples[(size_t) i], rightSamples[(size_t) i]);

        fifo.finishedRead (size1 + size2);
        return size1 + size2;
    }

    std::atomic<bool> active { false };
    juce::AbstractFifo fifo { capacity };
    std::atomic<float> peakLeft { 0.0f };
    std::atomic<float> peakRight { 0.0f };
    std::atomic<int> clipFlags { 0 };
    std::unique_ptr<float[]> leftSamples;
    std::unique_ptr<float[]> rightSamples;
};
} // namespace tesk
