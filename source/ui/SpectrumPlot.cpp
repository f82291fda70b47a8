/*
 * Maps the model's per-bin dB levels onto a plot rectangle. Frequency runs logarithmically from 20
 * Hz to topFrequency across the width, and level runs linearly from -96 dBFS at the bottom to 0
 * dBFS at the top. curve samples one point per pixel column, using the loudest bin of the
 * frequency span under it. peakReadout converts the loudest bin back to hertz with the model's own
 * rate.
 */
#include "ui/SpectrumPlot.h"

#include "ui/SpectrumModel.h"

#include <algorithm>
#include <cmath>

namespace ui::spectrum
{
namespace
{
constexpr double lowestHz = 20.0;
constexpr int lastBin = tesk::SpectrumModel::numBins - 1;
constexpr double fftSize = tesk::SpectrumModel::fftSize;

// The loudest bin of lo..hi; bin 0 (DC) is never shown.
float loudestOf (const std::vector<float>& display, int lo, int hi)
{
    float level = tesk::SpectrumModel::floorDb;
    for (int b = lo; b <= hi; ++b)
        level = std::max (level, display[(size_t) b]);
    return level;
}
} // namespace

double topFrequency (double sampleRate)
{
    const double top = sampleRate > 0.0 ? sampleRate / 2.0 : 20000.0;
    // The lower limit of 21 keeps topHz above lowestHz, so the log ratio in frequencyX never
    // divides by zero. A rate of 48000 gives 24000, which is capped to 20000.
    return std::clamp (top, 21.0, 20000.0);
}

float frequencyX (juce::Rectangle<float> plot, double topHz, double hz)
{
    // With topHz 20000, 632 Hz lands at log(31.6) / log(1000), about half the width.
    return plot.getX() + plot.getWidth() * (float) (std::log (hz / lowestHz) / std::log (topHz / lowestHz));
}

float levelY (juce::Rectangle<float> plot, float levelDb)
{
    const float floorDb = tesk::SpectrumModel::floorDb;
    // Levels above 0 are held at the top. For example, -48 dBFS sits (-48 + 96) / 96 = half the
    // height above the bottom.
    return plot.getBottom() - (std::min (levelDb, 0.0f) - floorDb) / -floorDb * plot.getHeight();
}

juce::String frequencyLabel (int hz)
{
    // Integer division drops the fraction, so 1500 would read "1k".
    return hz < 1000 ? juce::String (hz) : juce::String (hz / 1000) + "k";
}

juce::String peakReadout (const tesk::SpectrumModel& model)
{
    const auto& display = model.display;
    const auto loudest = std::max_element (display.begin() + 1, display.end()); // the first of equals wins
    // The negated test counts exactly -85 dBFS as silence.
    if (! (*loudest > quietestPeakDb))
        return "Play a note to see its spectrum";

    // Bin index times rate over fftSize: bin 100 at 48000 Hz is 100 x 48000 / 4096, about 1172 Hz.
    const double hz = (double) (loudest - display.begin()) * model.sampleRate / fftSize;
    return "Peak " + juce::String (hz, 0) + " Hz / " + juce::String (*loudest, 1) + " dBFS";
}

juce::Path curve (const tesk::SpectrumModel& model, double sampleRate, juce::Rectangle<float> plot)
{
    juce::Path line;
    if (! (sampleRate > 0.0))
        return line;

    const double topHz = topFrequency (sampleRate);
    // A plot narrower than 3 px still gets two columns, because the x step below divides by
    // columns - 1.
    const int columns = plot.getWidth() >= 3.0f ? (int) plot.getWidth() : 2;
    const double binsPerHz = fftSize / sampleRate;

    for (int i = 0; i < columns; ++i)
    {
        // Column i spans f0 to f1 on the log axis. With a top of 20000 Hz and 1000 columns, column
        // 500 starts near 632 Hz.
        const double f0 = lowestHz * std::pow (topHz / lowestHz, (double) i / columns);
        const double f1 = lowestHz * std::pow (topHz / lowestHz, (double) (i + 1) / columns);
        int lo = std::min ((int) (f0 * binsPerHz), lastBin);
        // Spans that reach down into bin 0 or 1 start at bin 1, so DC never shows.
        if (lo < 2)
            lo = 1;
        // hi is rounded up and held at least at lo, so each column reads at least one bin even
        // where several low-frequency columns share a bin.
        const int hi = std::max (std::min ((int) std::ceil (f1 * binsPerHz), lastBin), lo);

        // Dividing by columns - 1 puts the first point on the left edge and the last point on the
        // right edge.
        const juce::Point<float> point (plot.getX() + (float) i * plot.getWidth() / (float) (columns - 1),
                                        levelY (plot, loudestOf (model.display, lo, hi)));
        if (i == 0)
            line.startNewSubPath (point);
        else
            line.lineTo (point);
    }
    return line;
}
} // namespace ui::spectrum
