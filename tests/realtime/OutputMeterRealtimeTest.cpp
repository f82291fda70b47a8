#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "realtime/AllocationCounter.h"
#include "ui/OutputMeter.h"

#include <memory>

// The meter refreshes 30 times a second on the message thread, which must not churn the heap.
TEST (OutputMeterRealtime, RefreshNeverAllocatesOrLocks)
{
    auto processor = std::make_unique<TeskProcessor>();
    auto& tap = processor->spectrumTap;
    tap.active.exchange (true);
    OutputMeter meter (*processor);

    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    block.setSample (0, 10, 1.0f);
    block.setSample (1, 20, 0.25f);

    const float gaps[] = { 0.0f, 0.033f, 1.5f, 5.0f, -1.0f };
    for (const float dt : gaps)
    {
        SCOPED_TRACE (dt);
        tap.push (block);
        tap.drain ([] (float, float) {});

        const auto calls = tesk::test::countCalls ([&] { meter.refresh (dt); });

        EXPECT_EQ (calls.heapCalls, 0);
        EXPECT_EQ (calls.locks, 0);
        // The refresh took the block's peaks.
        EXPECT_EQ (meter.level (0), 0.0f);
        EXPECT_EQ (meter.clipBits(), tesk::SpectrumTap::clipLeftBit);
        EXPECT_EQ (tap.peakRight.load(), 0.0f);
    }
}
