/*
 * Tests the drawing maths in ui::spectrum against SpectrumModel values written directly, with no
 * audio or transform: the peak readout text, the frequency axis top, the mapping of frequency and
 * level to plot coordinates, axis labels and the curve path. Model sets a rate and chosen bins,
 * and pointsOf flattens a path into its points so the curve can be checked column by column.
 */
#include <gtest/gtest.h>

#include "ui/SpectrumModel.h"
#include "ui/SpectrumPlot.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace
{
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    // Keeps each element's first point, which for a path of lines is each of its vertices.
    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);
    return points;
}

struct Model
{
    // Bins not named keep the model's default level; the silence case shows they read as no sound.
    explicit Model (double rate, std::map<int, float> levels = {})
    {
        model.sampleRate = rate;
        for (const auto& [bin, level] : levels)
            model.display[(size_t) bin] = level;
    }
    tesk::SpectrumModel model;
};
} // namespace

TEST (SpectrumPlot, PeakReadout)
{
    struct Case
    {
        const char* name;
        double rate;
        std::map<int, float> levels;
        const char* expected;
    };
    // Bin frequency is bin times rate over 4096: bin 100 at 48 kHz is 1171.875 Hz, printed
    // "1171.88", and bin 1000 at 44.1 kHz is 10766.6 Hz. A level must exceed -85 dBFS, and of
    // equal bins the lower, 200 at 2343.75 Hz, wins.
    const Case cases[] = {
        { "silence", 48000.0, {}, "Play a note to see its spectrum" },
        { "exactly -85 dBFS is still no sound", 48000.0, { { 100, -85.0f } }, "Play a note to see its spectrum" },
        { "just above", 48000.0, { { 100, -84.9f } }, "Peak 1171.88 Hz / -84.9 dBFS" },
        { "DC is never the peak", 48000.0, { { 0, 0.0f }, { 64, -20.0f } }, "Peak 750 Hz / -20.0 dBFS" },
        { "the lower of two equal bins", 48000.0, { { 300, -10.0f }, { 200, -10.0f } }, "Peak 2343.75 Hz / -10.0 dBFS" },
        { "six significant digits", 44100.0, { { 1000, -3.04f } }, "Peak 10766.6 Hz / -3.0 dBFS" },
        { "the top bin", 48000.0, { { 2048, 0.0f } }, "Peak 24000 Hz / 0.0 dBFS" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        const Model m (testCase.rate, testCase.levels);
        EXPECT_EQ (ui::spectrum::peakReadout (m.model), juce::String (testCase.expected));
    }
}

TEST (SpectrumPlot, AxesEndAtHalfTheRateUpTo20kHz)
{
    // Half the rate, capped at 20 kHz; a zero or NaN rate gives 20 kHz, and a rate of 30 gives 21
    // Hz rather than 15.
    const std::pair<double, double> tops[] = {
        { 48000.0, 20000.0 }, { 96000.0, 20000.0 }, { 32000.0, 16000.0 }, { 22050.0, 11025.0 },
        { 0.0, 20000.0 }, { std::numeric_limits<double>::quiet_NaN(), 20000.0 }, { 30.0, 21.0 },
    };
    for (const auto& [rate, top] : tops)
        EXPECT_EQ (ui::spectrum::topFrequency (rate), top) << rate;

    const juce::Rectangle<float> plot (310.0f, 235.0f, 985.0f, 490.0f);
    // The axis is logarithmic from 20 Hz at the left edge, 310, to the top at the right edge, 310
    // + 985 = 1295; the geometric middle of 20 Hz and 20 kHz, 632.456 Hz, lands halfway at 802.5.
    EXPECT_FLOAT_EQ (ui::spectrum::frequencyX (plot, 16000.0, 20.0), 310.0f);
    EXPECT_FLOAT_EQ (ui::spectrum::frequencyX (plot, 16000.0, 16000.0), 1295.0f);
    EXPECT_NEAR (ui::spectrum::frequencyX (plot, 20000.0, 632.456), 802.5f, 0.01f); // the geometric middle
    // Levels map linearly from 0 dBFS at the top, 235, to -96 at the bottom, 725, so -48 falls at
    // 480; levels above 0, such as 6, stay on the top edge.
    EXPECT_FLOAT_EQ (ui::spectrum::levelY (plot, 0.0f), 235.0f);
    EXPECT_FLOAT_EQ (ui::spectrum::levelY (plot, 6.0f), 235.0f);
    EXPECT_FLOAT_EQ (ui::spectrum::levelY (plot, -48.0f), 480.0f);
    EXPECT_FLOAT_EQ (ui::spectrum::levelY (plot, -96.0f), 725.0f);

    const std::pair<int, const char*> labels[] = { { 20, "20" }, { 500, "500" }, { 1000, "1k" }, { 20000, "20k" } };
    for (const auto& [hz, label] : labels)
        EXPECT_EQ (ui::spectrum::frequencyLabel (hz), juce::String (label));
}

TEST (SpectrumPlot, CurveHasAPointPerColumnAtItsLoudestBin)
{
    const juce::Rectangle<float> plot (10.0f, 20.0f, 200.0f, 96.0f);
    // A tone in bin 100 (1171.875 Hz at 48 kHz) and a loud DC offset, which the curve never shows.
    const Model m (48000.0, { { 0, 0.0f }, { 100, -24.0f } });
    const auto points = pointsOf (ui::spectrum::curve (m.model, 48000.0, plot));

    // One point for each of the 200 columns, the last on the right edge at 210.
    ASSERT_EQ (points.size(), 200u);
    EXPECT_FLOAT_EQ (points.front().x, 10.0f);
    EXPECT_FLOAT_EQ (points.back().x, 210.0f);
    EXPECT_FLOAT_EQ (points.front().y, 116.0f) << "DC shown in the first column";

    // Every raised point sits at -24 dBFS, near the tone's place on the axis, and some point does.
    const float toneX = ui::spectrum::frequencyX (plot, 20000.0, 1171.875);
    int raised = 0;
    for (const auto& point : points)
    {
        // Columns at the bottom, 116, show no tone and are skipped.
        if (point.y == 116.0f)
            continue;
        ++raised;
        EXPECT_FLOAT_EQ (point.y, 44.0f);
        EXPECT_NEAR (point.x, toneX, 3.0f);
    }
    EXPECT_GE (raised, 1);

    // The lowest columns all read bin 1, the first bin above DC.
    const Model low (48000.0, { { 1, -48.0f } });
    // -48 dBFS in bin 1 puts the first column at 20 + 48 = 68, though DC in bin 0 is not shown.
    EXPECT_FLOAT_EQ (pointsOf (ui::spectrum::curve (low.model, 48000.0, plot)).front().y, 68.0f);
}

TEST (SpectrumPlot, CurveEdgeCases)
{
    const Model m (48000.0, { { 100, 0.0f } });
    // Without a usable rate no bin can be placed, so the path is empty.
    EXPECT_TRUE (ui::spectrum::curve (m.model, 0.0, { 0.0f, 0.0f, 200.0f, 50.0f }).isEmpty());
    EXPECT_TRUE (ui::spectrum::curve (m.model, std::numeric_limits<double>::quiet_NaN(), { 0.0f, 0.0f, 200.0f, 50.0f }).isEmpty());

    // A plot narrower than three pixels still gets a line from edge to edge.
    const auto narrow = pointsOf (ui::spectrum::curve (m.model, 48000.0, { 5.0f, 0.0f, 1.5f, 50.0f }));
    // A plot 1.5 pixels wide still gets one point at each edge, 5 and 6.5.
    ASSERT_EQ (narrow.size(), 2u);
    EXPECT_FLOAT_EQ (narrow[0].x, 5.0f);
    EXPECT_FLOAT_EQ (narrow[1].x, 6.5f);
}
