#include <gtest/gtest.h>

#include "realtime/AllocationCounter.h"
#include "ui/SpectrumModel.h"

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// A tone on the centre of bin 200.
void playTone (tesk::SpectrumTap& tap, int pairs)
{
    juce::AudioBuffer<float> block (2, 512);
    for (int done = 0; done < pairs; done += 512)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 200.0 * (done + i) / 4096.0)));
        tap.push (block);
    }
}
} // namespace

// The view refreshes its model 30 times a second on the message thread, which must not churn the heap.
TEST (SpectrumModelRealtime, RefreshNeverAllocatesOrLocks)
{
    struct Case
    {
        const char* name;
        int pairsQueued;
        double rate;
        bool expectAnalysis;
    };
    const Case cases[] = {
        { "first rate, a whole window queued", 8192, 48000.0, true },
        { "same rate, more than the queue's worth", 20000, 48000.0, true },
        { "nothing queued", 0, 48000.0, false },
        { "rate change", 4096, 44100.0, false },
        { "no rate", 4096, 0.0, false },
        { "non-finite rate", 4096, std::numeric_limits<double>::quiet_NaN(), false },
    };

    auto model = std::make_unique<tesk::SpectrumModel>();
    auto tap = std::make_unique<tesk::SpectrumTap>();
    tap->active.exchange (true);

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        playTone (*tap, testCase.pairsQueued);
        const float before = model->display[200];

        const auto calls = tesk::test::countCalls ([&] { model->refresh (*tap, testCase.rate); });

        EXPECT_EQ (calls.heapCalls, 0);
        EXPECT_EQ (calls.locks, 0);
        EXPECT_EQ (tap->fifo.getNumReady(), 0); // every case drains or drops the queue
        // The refresh did its work: an analysis raises the tone's bin, the other paths never do.
        if (testCase.expectAnalysis)
            EXPECT_GT (model->display[200], -20.0f);
        else
            EXPECT_LE (model->display[200], before);
    }
}
