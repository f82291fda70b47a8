/*
 * Drives OutputMeter through its processor's spectrum tap and checks its ballistics, how it maps
 * channels, its clip latch and its hold text. Each test builds a fresh rig, plays blocks whose
 * only nonzero sample holds the peak, and then calls refresh with an elapsed time. The meter reads
 * only what the tap gathered while that meter existed.
 */
#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "ui/OutputMeter.h"
#include "support/MouseEvents.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The meter's tap gathers only while a spectrum view exists; these tests switch it on themselves.
struct MeterRig
{
    MeterRig()
    {
        // Activated before the meter is built; an inactive tap gathers nothing for the meter to
        // read.
        processor->spectrumTap.active.exchange (true);
        meter = std::make_unique<OutputMeter> (*processor);
    }

    // One output block as the audio thread hands it over, at the given peak magnitudes.
    void play (float left, float right, int channels = 2)
    {
        juce::AudioBuffer<float> block (channels, 256);
        block.clear();
        block.setSample (0, 100, left);
        // Negated so that the test shows the magnitude, not the signed sample, sets the level.
        if (channels > 1)
            block.setSample (1, 100, -right);
        processor->spectrumTap.push (block);
        processor->spectrumTap.drain ([] (float, float) {}); // the spectrum view's part
    }

    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<OutputMeter> meter;
};

constexpr float quiet = 0.1f; // -20 dBFS
} // namespace

TEST (OutputMeter, BallisticsOverTickSequences)
{
    struct Tick
    {
        float peak;  // magnitude played on both channels before the tick; 0 plays nothing
        float dt;
        float level; // expected after the tick
        float hold;
        bool resetFirst = false;
    };
    struct Case
    {
        const char* name;
        std::vector<Tick> ticks;
    };
    // The level falls 30 dB/s, so 0.25 s takes 7.5 dB, and it stops at -60. The expected holds
    // show that once the hold's second runs out within a tick, that whole tick counts toward the
    // 18 dB/s fall. In the first case the fourth 0.25 s tick reaches 1 s and gives -4.5 dB, and in
    // the gap case the 30 s tick, clamped to 2 s, gives 2 × 18 = -36 dB. In the reset case the
    // hold is set to the level of -7.5 before the refresh, then falls at once by 0.25 × 18 = 4.5
    // dB to -12.
    const Case cases[] = {
        { "full scale, then silence: the level falls 30 dB/s, the hold stays a second then falls 18 dB/s",
          { { 1.0f, 0.0f, 0.0f, 0.0f },
            { 0.0f, 0.25f, -7.5f, 0.0f },
            { 0.0f, 0.25f, -15.0f, 0.0f },
            { 0.0f, 0.25f, -22.5f, 0.0f },
            { 0.0f, 0.25f, -30.0f, -4.5f },
            { 0.0f, 0.25f, -37.5f, -9.0f },
            { 0.0f, 0.5f, -52.5f, -18.0f },
            { 0.0f, 2.0f, -60.0f, -54.0f },
            { 0.0f, 1.0f, -60.0f, -60.0f } } },
        { "a steady -20 dBFS under a falling hold: the hold stops at the level",
          { { 1.0f, 0.0f, 0.0f, 0.0f },
            { quiet, 0.5f, -15.0f, 0.0f },
            { quiet, 0.5f, -20.0f, -9.0f },
            { quiet, 0.5f, -20.0f, -18.0f },
            { quiet, 0.5f, -20.0f, -20.0f },
            { quiet, 2.0f, -20.0f, -20.0f } } },
        { "a new peak above the hold moves it up and restarts its second",
          { { quiet, 0.0f, -20.0f, -20.0f },
            { 0.5f, 0.5f, -6.0206f, -6.0206f },
            { 0.0f, 0.75f, -28.5206f, -6.0206f },
            { 0.0f, 0.5f, -43.5206f, -15.0206f } } },
        { "a gap over 2 s counts as 2 s",
          { { 1.0f, 0.0f, 0.0f, 0.0f },
            { 0.0f, 30.0f, -60.0f, -36.0f } } },
        { "a negative gap counts as 0",
          { { 1.0f, 0.0f, 0.0f, 0.0f },
            { 0.0f, -1.0f, 0.0f, 0.0f },
            { 0.0f, 0.5f, -15.0f, 0.0f } } },
        { "after a reset the holds sit on the levels and fall at once",
          { { 1.0f, 0.0f, 0.0f, 0.0f },
            { 0.0f, 0.25f, -7.5f, 0.0f },
            { 0.0f, 0.25f, -15.0f, -12.0f, true },
            { 0.0f, 0.5f, -30.0f, -21.0f } } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        MeterRig rig;
        for (size_t t = 0; t < testCase.ticks.size(); ++t)
        {
            SCOPED_TRACE ("tick " + std::to_string (t));
            const auto& tick = testCase.ticks[t];
            // A zero peak plays no block at all, so the tick measures pure decay.
            if (tick.peak > 0.0f)
                rig.play (tick.peak, tick.peak);
            // The reset comes after the block and before the refresh, so the hold takes the level
            // left by the previous tick.
            if (tick.resetFirst)
                rig.meter->reset();
            rig.meter->refresh (tick.dt);
            for (int channel = 0; channel < 2; ++channel)
            {
                EXPECT_NEAR (rig.meter->level (channel), tick.level, 1.0e-3f);
                EXPECT_NEAR (rig.meter->hold (channel), tick.hold, 1.0e-3f);
            }
        }
    }
}

TEST (OutputMeter, ChannelsKeepTheirOwnBarsAndMonoFillsBoth)
{
    MeterRig stereo;
    stereo.play (1.0f, quiet);
    stereo.meter->refresh (0.0f);
    EXPECT_NEAR (stereo.meter->level (0), 0.0f, 1.0e-4f);
    EXPECT_NEAR (stereo.meter->level (1), -20.0f, 1.0e-4f);
    // Only the left channel reached full scale, so only its clip bit is set.
    EXPECT_EQ (stereo.meter->clipBits(), tesk::SpectrumTap::clipLeftBit);

    MeterRig mono;
    mono.play (0.5f, 0.0f, 1);
    mono.meter->refresh (0.0f);
    EXPECT_NEAR (mono.meter->level (0), -6.0206f, 1.0e-3f);
    // A mono block drives both bars to the same value.
    EXPECT_EQ (mono.meter->level (1), mono.meter->level (0));
}

TEST (OutputMeter, StartsFromNothingTheTapGatheredBefore)
{
    MeterRig rig;
    // This destroys the meter itself, unlike meter->reset(), so the block below is pushed while no
    // meter exists.
    rig.meter.reset();
    rig.play (1.0f, 1.0f);
    rig.meter = std::make_unique<OutputMeter> (*rig.processor);
    rig.meter->refresh (0.0f);

    // The block gathered before construction is ignored, so both the level and the hold start at
    // the floor.
    EXPECT_EQ (rig.meter->level (0), OutputMeter::floorDb);
    EXPECT_EQ (rig.meter->hold (1), OutputMeter::floorDb);
    EXPECT_EQ (rig.meter->clipBits(), 0);
}

TEST (OutputMeter, ClipStaysLitUntilAClickReturnOrSpace)
{
    const auto click = [] (OutputMeter& meter) {
        meter.mouseDown (tesk::test::mouseEvent (meter, { 50.0f, 25.0f }, tesk::test::leftButton));
        // mouseDown returns nothing, so a click always counts as handled.
        return true;
    };
    const auto key = [] (int code) {
        // The keyPressed result is compared with clears, so only the keys that clear the light may
        // report the key as consumed.
        return [code] (OutputMeter& meter) { return meter.keyPressed (juce::KeyPress (code)); };
    };
    struct Case
    {
        const char* name;
        std::function<bool (OutputMeter&)> gesture;
        bool clears;
    };
    const Case cases[] = {
        { "click", click, true },
        { "Return", key (juce::KeyPress::returnKey), true },
        { "Space", key (juce::KeyPress::spaceKey), true },
        { "Escape", key (juce::KeyPress::escapeKey), false },
        { "a letter", key ('c'), false },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        MeterRig rig;
        rig.play (1.0f, quiet);
        rig.meter->refresh (0.1f);
        // Quiet output for a long while does not put the light out.
        for (int i = 0; i < 40; ++i)
        {
            rig.play (quiet, quiet);
            rig.meter->refresh (0.1f);
        }
        ASSERT_EQ (rig.meter->clipBits(), tesk::SpectrumTap::clipLeftBit);

        // A clip gathered since the last tick goes out with the light too.
        rig.play (quiet, 1.0f);
        EXPECT_EQ (testCase.gesture (*rig.meter), testCase.clears) << "key consumed";
        rig.meter->refresh (0.1f);
        EXPECT_EQ (rig.meter->clipBits(), testCase.clears ? 0 : tesk::SpectrumTap::clipLeftBit | tesk::SpectrumTap::clipRightBit);
    }
}

TEST (OutputMeter, HeldPeakText)
{
    // The -60 floor shows as "-inf", and the other values keep one decimal place.
    const std::pair<float, const char*> cases[] = { { -60.0f, "-inf" }, { 0.0f, "0.0" }, { -3.2f, "-3.2" }, { -59.5f, "-59.5" } };
    for (const auto& [holdDb, text] : cases)
        EXPECT_EQ (OutputMeter::holdText (holdDb), juce::String (text)) << holdDb;
}
