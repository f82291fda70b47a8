/*
 * Paints the output meter into an image and probes its pixels: bar colours by level, the clip
 * light, and mono output shown on both bars. The rig feeds the meter the way the editor does, in a
 * fixed order: push one block into the processor's spectrum tap, drain it, refresh the meter, then
 * paint. A refresh with zero elapsed time applies no fall, so the bars sit exactly at the block's
 * peak.
 */
#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/OutputMeter.h"

#include <cmath>
#include <memory>

namespace
{
struct MeterPaintRig
{
    MeterPaintRig()
    {
        // The tap gathers only while active, so it is switched on before any block is pushed.
        processor->spectrumTap.active.exchange (true);
        meter = std::make_unique<OutputMeter> (*processor);
        // The pixel columns and rows probed below assume exactly this size.
        meter->setBounds (0, 0, 110, 52);
    }

    // One refresh after a block whose peak sits at the given level on each channel (mono: one channel).
    void show (float leftDb, float rightDb, int channels = 2)
    {
        juce::AudioBuffer<float> block (channels, 64);
        block.clear();
        // The -200 dB floor keeps -80 dBFS a tiny nonzero gain instead of silence.
        block.setSample (0, 5, juce::Decibels::decibelsToGain (leftDb, -200.0f));
        if (channels > 1)
            block.setSample (1, 5, juce::Decibels::decibelsToGain (rightDb, -200.0f));
        processor->spectrumTap.push (block);
        // The no-op callback plays the spectrum view's part of taking the block out of the tap.
        processor->spectrumTap.drain ([] (float, float) {});
        meter->refresh (0.0f);
    }

    tesk::test::PixelReader paint() { return tesk::test::PixelReader (tesk::test::paintComponent (*meter)); }

    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<OutputMeter> meter;
};

const juce::Colour amber (0xffd79524);
const juce::Colour red (0xffe64d59);
} // namespace

TEST (OutputMeterPaint, BarSegmentsChangeColourAtMinus12AndMinus3)
{
    const auto& palette = ui::activePalette;
    struct Case
    {
        const char* name;
        float levelDb;
        // Colour expected in whole pixel columns of the left bar (row 21); the hold marker sits on the
        // level's own column and the next, so those are not probed.
        std::vector<std::pair<int, juce::Colour>> columns;
    };
    // The columns sit either side of each colour change so that one pixel of rounding does not
    // flip a probe.
    const Case cases[] = {
        { "-12 dBFS: accent4 up to 86.6 only", -12.0f,
          { { 17, palette.accent4 }, { 85, palette.accent4 }, { 88, palette.background }, { 98, palette.background },
            { 101, palette.background } } },
        { "-6 dBFS adds amber", -6.0f,
          { { 85, palette.accent4 }, { 87, amber }, { 94, amber }, { 97, palette.background }, { 101, palette.background } } },
        { "-1 dBFS adds red up to its level", -1.0f,
          { { 85, palette.accent4 }, { 87, amber }, { 98, amber }, { 100, red }, { 101, red } } },
        { "silence: an empty track", -80.0f,
          { { 17, palette.background }, { 60, palette.background }, { 103, palette.background } } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        // A fresh rig per case keeps the previous case's hold marker and clip light out of the
        // picture.
        MeterPaintRig rig;
        rig.show (testCase.levelDb, testCase.levelDb);
        const auto pixels = rig.paint();
        for (const auto& [x, colour] : testCase.columns)
            EXPECT_TRUE (tesk::test::closeTo (pixels.at (x, 21), colour, 2)) << "column " << x;
    }
}

TEST (OutputMeterPaint, ClipLightAndMonoBars)
{
    const juce::Rectangle<int> clipText (77, 1, 28, 13);

    MeterPaintRig rig;
    rig.show (-20.0f, -20.0f);
    // A -20 dBFS block leaves the clip text area without any red.
    EXPECT_EQ (rig.paint().countNear (clipText, red), 0);

    // Full scale on the left channel only is enough to light the clip text.
    rig.show (0.0f, -20.0f, 2);
    EXPECT_GT (rig.paint().countNear (clipText, red), 4);

    // A mono output: both bars identical, pixel for pixel.
    MeterPaintRig mono;
    // With one channel the right level passed here is never written, so both bars must follow the
    // left one.
    mono.show (-7.0f, 0.0f, 1);
    const auto pixels = mono.paint();
    // Rows 18 to 25 and 32 to 39 are the two bars' tracks.
    for (int x = 17; x < 104; ++x)
        for (int dy = 0; dy < 8; ++dy)
            ASSERT_EQ (pixels.at (x, 18 + dy), pixels.at (x, 32 + dy)) << x << ", " << dy;
}
