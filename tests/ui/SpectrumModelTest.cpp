#include <gtest/gtest.h>

#include "ui/SpectrumModel.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{
constexpr double modelRate = 48000.0;
constexpr int fftSize = tesk::SpectrumModel::fftSize;
constexpr float floorDb = tesk::SpectrumModel::floorDb;

std::unique_ptr<tesk::SpectrumTap> activeTap()
{
    auto tap = std::make_unique<tesk::SpectrumTap>();
    tap->active.exchange (true);
    return tap;
}

// Feeds the tap as the audio thread does, in blocks of 512; sample(channel, index) gives each value.
void play (tesk::SpectrumTap& tap, int pairs, const std::function<float (int, int)>& sample, int firstIndex = 0)
{
    for (int done = 0; done < pairs;)
    {
        const int n = std::min (512, pairs - done);
        juce::AudioBuffer<float> block (2, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, sample (c, firstIndex + done + i));
        tap.push (block);
        done += n;
    }
}

// A sine whose frequency sits exactly on a bin centre of the 4096-point transform.
std::function<float (int, int)> binSine (int bin, float leftAmplitude = 1.0f, float rightAmplitude = 1.0f)
{
    return [=] (int channel, int index) {
        const double phase = 2.0 * juce::MathConstants<double>::pi * bin * index / fftSize;
        return (float) ((channel == 0 ? leftAmplitude : rightAmplitude) * std::sin (phase));
    };
}

float silence (int, int) { return 0.0f; }

float loudestOutside (const tesk::SpectrumModel& model, int bin, int guard)
{
    float loudest = floorDb;
    for (int b = 0; b < tesk::SpectrumModel::numBins; ++b)
        if (std::abs (b - bin) > guard)
            loudest = std::max (loudest, model.display[(size_t) b]);
    return loudest;
}
} // namespace

TEST (SpectrumModel, SineOnABinCentreReadsItsLevelThereAndLittleElsewhere)
{
    struct Case
    {
        const char* name;
        float left;
        float right;
        float expectedDb;
    };
    // The level is the power mean of the two channels: one silent side reads 3 dB down.
    const Case cases[] = {
        { "full scale, both channels", 1.0f, 1.0f, 0.0f },
        { "full scale, left only", 1.0f, 0.0f, -3.0103f },
        { "half scale, right only", 0.0f, 0.5f, -9.0309f },
        { "half scale, both channels", 0.5f, 0.5f, -6.0206f },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        tesk::SpectrumModel model;
        auto tap = activeTap();
        play (*tap, fftSize, binSine (100, testCase.left, testCase.right));
        model.refresh (*tap, modelRate);

        EXPECT_NEAR (model.display[100], testCase.expectedDb, 0.1f);
        // The window keeps the tone to its neighbours: three bins away it is already far down.
        EXPECT_LT (loudestOutside (model, 100, 3), testCase.expectedDb - 60.0f);
    }
}

TEST (SpectrumModel, LevelsRiseAtOnceAndFallTwoDecibelsPerRefreshToTheFloor)
{
    tesk::SpectrumModel model;
    auto tap = activeTap();
    play (*tap, fftSize, binSine (200, 0.5f, 0.5f));
    model.refresh (*tap, modelRate);
    const float loud = model.display[200];
    ASSERT_NEAR (loud, -6.02f, 0.1f);

    // Nothing new, then new silence: both only let the level fall, 2 dB per refresh.
    model.refresh (*tap, modelRate);
    EXPECT_NEAR (model.display[200], loud - 2.0f, 1.0e-4f);
    play (*tap, fftSize, silence);
    model.refresh (*tap, modelRate);
    EXPECT_NEAR (model.display[200], loud - 4.0f, 1.0e-4f);

    // A louder tone is shown at once, in one refresh.
    play (*tap, fftSize, binSine (200));
    model.refresh (*tap, modelRate);
    EXPECT_NEAR (model.display[200], 0.0f, 0.1f);

    for (int i = 0; i < 60; ++i)
        model.refresh (*tap, modelRate);
    for (const float level : model.display)
        ASSERT_EQ (level, floorDb);
}

TEST (SpectrumModel, NewRateRestartsTheDisplayUntilAWholeWindowOfNewPairsArrived)
{
    tesk::SpectrumModel model;
    auto tap = activeTap();

    // The first rate after construction keeps what was queued before it.
    play (*tap, fftSize, binSine (64));
    model.refresh (*tap, modelRate);
    ASSERT_NEAR (model.display[64], 0.0f, 0.1f);

    // Pairs queued before the change were made at the old rate: they are dropped with the display.
    play (*tap, fftSize, binSine (64));
    model.refresh (*tap, 44100.0);
    EXPECT_EQ (tap->fifo.getNumReady(), 0);
    EXPECT_EQ (model.display[64], floorDb);

    play (*tap, fftSize - 1, binSine (64));
    model.refresh (*tap, 44100.0);
    EXPECT_EQ (model.display[64], floorDb) << "analysed before a whole window of the new rate arrived";

    play (*tap, 1, binSine (64), fftSize - 1);
    model.refresh (*tap, 44100.0);
    EXPECT_NEAR (model.display[64], 0.0f, 0.1f);
}

TEST (SpectrumModel, MissingRateDropsTheQueueAndLetsTheDisplayFall)
{
    const double badRates[] = { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity() };

    for (const double badRate : badRates)
    {
        SCOPED_TRACE (badRate);
        tesk::SpectrumModel model;
        auto tap = activeTap();
        play (*tap, fftSize, binSine (300));
        model.refresh (*tap, modelRate);
        ASSERT_NEAR (model.display[300], 0.0f, 0.1f);

        play (*tap, fftSize, binSine (300));
        model.refresh (*tap, badRate);
        EXPECT_EQ (tap->fifo.getNumReady(), 0);
        EXPECT_NEAR (model.display[300], -2.0f, 0.1f);
        EXPECT_EQ (model.display[1000], floorDb);
    }
}

TEST (SpectrumModel, NonFiniteSamplesEnterAsZero)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    const auto tone = binSine (150, 0.5f, 0.25f);
    // Every 97th sample of one side or the other is broken in the first model and plain 0 in the second.
    const auto broken = [&] (int channel, int index) {
        return index % 97 == channel * 40 ? bad[(index / 97) % 3] : tone (channel, index);
    };
    const auto zeroed = [&] (int channel, int index) {
        return index % 97 == channel * 40 ? 0.0f : tone (channel, index);
    };

    tesk::SpectrumModel withBroken, withZeros;
    auto brokenTap = activeTap(), zeroTap = activeTap();
    play (*brokenTap, fftSize, broken);
    play (*zeroTap, fftSize, zeroed);
    withBroken.refresh (*brokenTap, modelRate);
    withZeros.refresh (*zeroTap, modelRate);

    EXPECT_GT (withBroken.display[150], -12.0f);
    for (size_t b = 0; b < withBroken.display.size(); ++b)
        ASSERT_EQ (withBroken.display[b], withZeros.display[b]) << "bin " << b;
}

TEST (SpectrumModel, AnalysesOnlyTheLatestWindowOldestFirst)
{
    tesk::SpectrumModel model;
    auto tap = activeTap();
    // 904 pairs of one tone, then a whole window of another, all drained at once: the ring has wrapped, so
    // its oldest pair sits in the middle of the storage. The second tone lies between two bins, so it does
    // not repeat seamlessly over the window: read from index 0 instead of the oldest pair, it would break
    // off there and smear over the whole spectrum.
    play (*tap, 904, binSine (37));
    const auto between = [] (int channel, int index) {
        return (float) ((channel == 0 ? 1.0 : 0.5) * std::sin (2.0 * juce::MathConstants<double>::pi * 100.5 * index / fftSize));
    };
    play (*tap, fftSize, between, 904);
    model.refresh (*tap, modelRate);

    // Between two bins the window loses 1.42 dB on each, on top of the channels' power mean (-2.04 dB).
    EXPECT_NEAR (model.display[100], -3.46f, 0.1f);
    EXPECT_NEAR (model.display[101], -3.46f, 0.1f);
    EXPECT_LT (loudestOutside (model, 100, 10), -65.0f);
    EXPECT_LT (model.display[37], -80.0f) << "an older tone is still in the analysis";
}
