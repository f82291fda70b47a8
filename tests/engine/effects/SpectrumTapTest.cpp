/*
 * Tests for tesk::SpectrumTap, which takes audio blocks through push() while active is set. From
 * each block it queues left/right pairs in a FIFO that holds capacity - 1 pairs and keeps the
 * oldest samples when full. It also raises per-side peaks and clip flags held in atomics. The
 * meter side takes the peaks and flags with exchange, which also resets them, and the reader side
 * calls drain(), which hands each queued pair to a callback and returns how many it handed over.
 * Blocks are built so each sample carries its own position or channel, which makes order, drops
 * and channel mix-ups show directly in the drained pairs. The last test runs push() and drain() on
 * separate threads.
 */
#include <gtest/gtest.h>

#include "engine/effects/SpectrumTap.h"
#include "engine/support/Numbers.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Pair = std::pair<float, float>;

constexpr float infinity = std::numeric_limits<float>::infinity();
using tesk::testing::floatNan;

std::unique_ptr<tesk::SpectrumTap> activeTap()
{
    auto tap = std::make_unique<tesk::SpectrumTap>();
    // A new tap starts inactive, as the first test asserts, so most tests switch it on first.
    tap->active.exchange (true);
    return tap;
}

juce::AudioBuffer<float> makeBlock (int channels, int samples, const std::function<float (int, int)>& value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, value (c, i));
    return buffer;
}

// Each sample names its own position, so order, drops and channel mix-ups all show in the queue.
juce::AudioBuffer<float> rampBlock (int samples, int firstIndex = 0)
{
    // The left sample is +index and the right is -index. Every value stays far below 2^24, so
    // floats hold it exactly and the pairs compare with ==.
    return makeBlock (2, samples, [firstIndex] (int c, int i) { return (float) (firstIndex + i) * (c == 0 ? 1.0f : -1.0f); });
}

std::vector<Pair> drainAll (tesk::SpectrumTap& tap)
{
    std::vector<Pair> pairs;
    // The count drain() returns must agree with the number of callbacks it made.
    const int count = tap.drain ([&pairs] (float left, float right) { pairs.emplace_back (left, right); });
    EXPECT_EQ (count, (int) pairs.size());
    return pairs;
}

// What the output meter does on each refresh.
struct MeterReading
{
    int clipFlags;
    float peakLeft;
    float peakRight;
};

MeterReading takeMeter (tesk::SpectrumTap& tap)
{
    // Each exchange reads and zeroes in one step, so the next reading covers only blocks pushed
    // after this one.
    const int flags = tap.clipFlags.exchange (0);
    const float left = tap.peakLeft.exchange (0.0f);
    const float right = tap.peakRight.exchange (0.0f);
    return { flags, left, right };
}
} // namespace

TEST (SpectrumTapSwitch, InactiveOrChannellessPushChangesNothing)
{
    tesk::SpectrumTap tap;
    ASSERT_FALSE (tap.active.load());

    // If this block were ever metered it would clip both sides: 2.0 is over full scale and sample
    // 7 is infinite.
    const auto loud = makeBlock (2, 512, [] (int, int i) { return i == 7 ? infinity : 2.0f; });
    tap.push (loud);
    EXPECT_EQ (tap.fifo.getNumReady(), 0);
    const auto idle = takeMeter (tap);
    EXPECT_EQ (idle.clipFlags, 0);
    EXPECT_EQ (idle.peakLeft, 0.0f);
    EXPECT_EQ (idle.peakRight, 0.0f);

    tap.active.exchange (true);
    // A buffer with no channels, pushed while active, must neither queue pairs nor touch the
    // meter.
    tap.push (juce::AudioBuffer<float> (0, 256));
    EXPECT_EQ (tap.fifo.getNumReady(), 0);
    const auto channelless = takeMeter (tap);
    EXPECT_EQ (channelless.clipFlags, 0);
    EXPECT_EQ (channelless.peakLeft, 0.0f);

    // Switching off keeps what was gathered for the meter's next refresh, and gathers nothing more.
    tap.push (makeBlock (2, 64, [] (int c, int) { return c == 0 ? 0.5f : 1.25f; }));
    tap.active.exchange (false);
    tap.push (loud);
    // Only the 64 pairs from the block pushed while active are queued; the loud block after
    // switching off adds none.
    EXPECT_EQ (tap.fifo.getNumReady(), 64);
    const auto kept = takeMeter (tap);
    // Only the right side clips, because 1.25 is over full scale and 0.5 is not.
    EXPECT_EQ (kept.clipFlags, tesk::SpectrumTap::clipRightBit);
    EXPECT_EQ (kept.peakLeft, 0.5f);
    EXPECT_EQ (kept.peakRight, 1.25f);
}

TEST (SpectrumTapChannels, BusWidthDecidesWhatEachSideCarries)
{
    // Channel c holds (c + 1) / 8 with alternating sign, so each side's peak names the channel it read.
    struct Case
    {
        int channels;
        int expectedRightChannel;
    };
    // Mono feeds channel 0 to both sides. Stereo reads channel 1 on the right. With three channels
    // the extra channel is ignored and the right still reads channel 1.
    const Case cases[] = { { 1, 0 }, { 2, 1 }, { 3, 1 } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.channels);
        auto tap = activeTap();
        const auto level = [] (int c, int i) { return (float) (c + 1) / 8.0f * (i % 2 == 0 ? 1.0f : -1.0f); };
        tap->push (makeBlock (testCase.channels, 100, level));

        const auto reading = takeMeter (*tap);
        // The left side always reads channel 0, whose magnitude is 1/8.
        EXPECT_EQ (reading.peakLeft, 1.0f / 8.0f);
        EXPECT_EQ (reading.peakRight, (float) (testCase.expectedRightChannel + 1) / 8.0f);
        EXPECT_EQ (reading.clipFlags, 0);

        const auto pairs = drainAll (*tap);
        ASSERT_EQ (pairs.size(), 100u);
        for (int i = 0; i < 100; ++i)
        {
            EXPECT_EQ (pairs[(size_t) i].first, level (0, i));
            EXPECT_EQ (pairs[(size_t) i].second, level (testCase.expectedRightChannel, i));
        }
    }
}

TEST (SpectrumTapPeaks, FullScaleAndNonFiniteSamplesSetPeakAndClip)
{
    // One odd sample among quiet ones (0.25); the other side stays quiet. Peaks are copies of sample
    // magnitudes, so they compare exactly.
    struct Case
    {
        const char* name;
        float odd;
        float loudestFinite; // another sample in the same channel, or 0 for none
        float expectedPeak;
        bool clips;
    };
    // Clipping starts at magnitude 1.0 inclusive. A non-finite sample clips and counts as a peak
    // of 1.0, unless a larger finite sample in the same channel sets the peak, as -3.0 does beside
    // infinity.
    const Case cases[] = {
        { "exactly full scale", 1.0f, 0.0f, 1.0f, true },
        { "just below full scale", 0.99999f, 0.0f, 0.99999f, false },
        { "negative full scale", -1.0f, 0.0f, 1.0f, true },
        { "over full scale", -1.5f, 0.0f, 1.5f, true },
        { "plus infinity", infinity, 0.0f, 1.0f, true },
        { "minus infinity", -infinity, 0.0f, 1.0f, true },
        { "not a number", floatNan, 0.0f, 1.0f, true },
        { "infinity beside a larger finite peak", infinity, -3.0f, 3.0f, true },
        { "not a number beside a quiet peak", floatNan, 0.5f, 1.0f, true },
    };

    for (const auto& testCase : cases)
    {
        for (const int side : { 0, 1 })
        {
            SCOPED_TRACE (std::string (testCase.name) + (side == 0 ? ", left" : ", right"));
            auto tap = activeTap();
            // The side under test holds -0.25, the odd sample at position 40 and an optional
            // louder finite sample at position 10. The other side holds a steady 0.25.
            const auto block = makeBlock (2, 64, [&] (int c, int i) {
                if (c != side)
                    return 0.25f;
                if (i == 40)
                    return testCase.odd;
                if (i == 10 && testCase.loudestFinite != 0.0f)
                    return testCase.loudestFinite;
                return -0.25f;
            });
            tap->push (block);

            const auto reading = takeMeter (*tap);
            EXPECT_EQ (side == 0 ? reading.peakLeft : reading.peakRight, testCase.expectedPeak);
            // The quiet side must not pick up the odd sample's peak or clip.
            EXPECT_EQ (side == 0 ? reading.peakRight : reading.peakLeft, 0.25f);
            const int sideBit = side == 0 ? tesk::SpectrumTap::clipLeftBit : tesk::SpectrumTap::clipRightBit;
            EXPECT_EQ (reading.clipFlags, testCase.clips ? sideBit : 0);

            // The queue carries the odd sample untouched; deciding what to draw is the reader's business.
            const auto pairs = drainAll (*tap);
            ASSERT_EQ (pairs.size(), 64u);
            const float queued = side == 0 ? pairs[40].first : pairs[40].second;
            // NaN never equals itself, so its case is checked with isnan instead of ==.
            if (std::isnan (testCase.odd))
                EXPECT_TRUE (std::isnan (queued));
            else
                EXPECT_EQ (queued, testCase.odd);
        }
    }
}

TEST (SpectrumTapPeaks, PeaksAndFlagsHoldUntilTheMeterTakesThem)
{
    auto tap = activeTap();
    const auto constant = [] (float left, float right) {
        return makeBlock (2, 128, [=] (int c, int) { return c == 0 ? left : right; });
    };

    tap->push (constant (0.5f, -0.125f));
    tap->push (constant (0.25f, 0.375f));
    const auto first = takeMeter (*tap);
    // Peaks are the maximum across every block since the last reading: 0.5 from the first block on
    // the left, and on the right 0.375 beats |-0.125|.
    EXPECT_EQ (first.peakLeft, 0.5f);
    EXPECT_EQ (first.peakRight, 0.375f);

    // After a refresh the peaks start again from the next block, however quiet.
    tap->push (constant (0.25f, 0.0625f));
    const auto second = takeMeter (*tap);
    EXPECT_EQ (second.peakLeft, 0.25f);
    EXPECT_EQ (second.peakRight, 0.0625f);

    // A clip on each side in separate blocks, then a quiet block: both flags survive until taken, once.
    tap->push (constant (1.0f, 0.0f));
    tap->push (constant (0.0f, -1.0f));
    tap->push (constant (0.0f, 0.0f));
    // Flags from different blocks accumulate as bits; the quiet block after them clears neither.
    EXPECT_EQ (takeMeter (*tap).clipFlags, tesk::SpectrumTap::clipLeftBit | tesk::SpectrumTap::clipRightBit);
    EXPECT_EQ (takeMeter (*tap).clipFlags, 0);
}

TEST (SpectrumTapQueue, ALongBlockKeepsItsOldestSamplesAndAFullQueueStillMeters)
{
    auto tap = activeTap();
    tap->push (rampBlock (20000));
    // The queue holds one pair less than capacity, so a 20000-sample block fills it and the rest
    // is dropped.
    EXPECT_EQ (tap->fifo.getNumReady(), tesk::SpectrumTap::capacity - 1);

    // A full queue takes nothing more, but the meter still hears the block.
    tap->push (makeBlock (2, 32, [] (int, int) { return -infinity; }));
    EXPECT_EQ (tap->fifo.getNumReady(), tesk::SpectrumTap::capacity - 1);
    // The -infinity block is not queued, yet it still sets both clip flags.
    EXPECT_EQ (takeMeter (*tap).clipFlags, tesk::SpectrumTap::clipLeftBit | tesk::SpectrumTap::clipRightBit);

    const auto pairs = drainAll (*tap);
    ASSERT_EQ (pairs.size(), 16383u);
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        // The ramp holding from 0 up proves the oldest samples were kept and the block's tail was
        // dropped.
        ASSERT_EQ (pairs[i].first, (float) i) << "pair " << i;
        ASSERT_EQ (pairs[i].second, -(float) i) << "pair " << i;
    }
    EXPECT_EQ (drainAll (*tap).size(), 0u);
}

TEST (SpectrumTapQueue, PairsArriveInOrderAcrossTheWrapAndPartialGrants)
{
    auto tap = activeTap();

    // 10000 drained, then 10000 more run over the end of the storage and wrap to its start.
    tap->push (rampBlock (10000));
    // Draining leaves the read position at 10000, so the next 10000 pairs run past the end of
    // storage and wrap to its start.
    ASSERT_EQ (drainAll (*tap).size(), 10000u);
    tap->push (rampBlock (10000, 10000));

    // With 10000 waiting, the next block finds 6383 free slots and keeps its first 6383 samples.
    tap->push (rampBlock (10000, 20000));

    const auto pairs = drainAll (*tap);
    ASSERT_EQ (pairs.size(), 16383u);
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        const float expected = (float) (10000 + i);
        // Pairs 10000 to 26382 come out in order across the wrap: the second block whole, then
        // 6383 pairs of the third.
        ASSERT_EQ (pairs[i].first, expected) << "pair " << i;
        ASSERT_EQ (pairs[i].second, -expected) << "pair " << i;
    }

    // Nothing of the dropped tail comes back later.
    tap->push (rampBlock (4, 90000));
    const auto after = drainAll (*tap);
    ASSERT_EQ (after.size(), 4u);
    // Samples 26383 to 29999 were dropped for good. The next block starts cleanly at its own first
    // sample.
    EXPECT_EQ (after.front().first, 90000.0f);
}

TEST (SpectrumTapQueue, WriterAndReaderOnTheirOwnThreadsNeverSeeATornOrReorderedPair)
{
    auto tap = activeTap();
    constexpr int blocks = 3000;
    constexpr int blockSize = 64;
    std::atomic<bool> writerDone { false };

    std::thread writer ([&] {
        for (int b = 0; b < blocks; ++b)
            tap->push (rampBlock (blockSize, b * blockSize));
        writerDone.store (true);
    });

    long received = 0;
    float last = -1.0f;
    bool ordered = true;
    bool paired = true;
    const auto take = [&] (float left, float right) {
        // Left values must rise strictly. Drops may skip ranges but never reorder, so a stale or
        // repeated pair breaks this.
        ordered = ordered && left > last;
        // Both halves of a pair come from the same sample, so a torn write shows as right !=
        // -left.
        paired = paired && right == -left;
        last = left;
        ++received;
    };
    // The reader drains while the writer is still pushing, then drains once more after join() to
    // collect what remains.
    while (! writerDone.load())
        tap->drain (take);
    writer.join();
    tap->drain (take);

    EXPECT_TRUE (ordered);
    EXPECT_TRUE (paired);
    EXPECT_GT (received, 0);
    // Drops when the queue is full may lose pairs, but no pair may be invented.
    EXPECT_LE (received, (long) blocks * blockSize);
}
