/*
 * Checks that pushing a block into the spectrum tap never uses the heap or takes a lock, in the
 * inactive, mono, stereo, no-channel, full-queue and wrapping cases. Each case gets a fresh tap
 * and sets up its queue positions and fill with zero blocks. Only then does it measure one push,
 * and the queued count and left peak show that the push really ran.
 */
#include <gtest/gtest.h>

#include "engine/effects/SpectrumTap.h"
#include "realtime/AllocationCounter.h"

#include <limits>
#include <memory>

namespace
{
// A fresh AudioBuffer holds whatever its memory held before: these fill the queue with real zeros.
juce::AudioBuffer<float> silence (int samples)
{
    juce::AudioBuffer<float> buffer (2, samples);
    buffer.clear();
    return buffer;
}
} // namespace

TEST (SpectrumTapRealtime, PushNeverAllocatesOrLocks)
{
    struct Case
    {
        const char* name;
        bool active;
        int channels;
        int samples;
        // Zero samples pushed and then drained before the measured push, so the queue's positions
        // start this far in; the wrapping cases use 15000.
        int positionsAdvancedBy;
        int queuedBefore;
        int expectedQueuedAfter;
    };
    const Case cases[] = {
        { "inactive", false, 2, 4096, 0, 0, 0 },
        { "stereo block into an empty queue", true, 2, 4096, 0, 0, 4096 },
        { "mono block into an empty queue", true, 1, 4096, 0, 0, 4096 },
        { "block into a full queue", true, 2, 4096, 0, tesk::SpectrumTap::capacity - 1, tesk::SpectrumTap::capacity - 1 },
        { "block wrapping the storage's end", true, 2, 4096, 15000, 0, 4096 },
        { "block filling the rest of the queue", true, 2, 4096, 15000, 14000, tesk::SpectrumTap::capacity - 1 },
        { "no channels", true, 0, 4096, 0, 0, 0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        auto tap = std::make_unique<tesk::SpectrumTap>();
        tap->active.exchange (true);
        tap->push (silence (testCase.positionsAdvancedBy));
        tap->drain ([] (float, float) {});
        tap->push (silence (testCase.queuedBefore));
        tap->peakLeft.store (0.0f); // only the measured block's peaks count below
        tap->peakRight.store (0.0f);
        // The setup pushes above need the tap active to queue anything, so the case's own setting
        // is applied only now.
        tap->active.exchange (testCase.active);
        ASSERT_EQ (tap->fifo.getNumReady(), testCase.queuedBefore);

        juce::AudioBuffer<float> block (testCase.channels, testCase.samples);
        for (int c = 0; c < testCase.channels; ++c)
            for (int i = 0; i < testCase.samples; ++i)
                block.setSample (c, i, i == 100 ? std::numeric_limits<float>::infinity() : 0.5f);

        const auto calls = tesk::test::countCalls ([&] { tap->push (block); });

        EXPECT_EQ (calls.heapCalls, 0);
        EXPECT_EQ (calls.locks, 0);
        // The push did its work, so the zeros are not those of a call that returned early.
        EXPECT_EQ (tap->fifo.getNumReady(), testCase.expectedQueuedAfter);
        // Peaks are measured only when the tap is active and the block has a channel.
        const bool metered = testCase.active && testCase.channels > 0;
        EXPECT_EQ (tap->peakLeft.load(), metered ? 1.0f : 0.0f);
    }
}
