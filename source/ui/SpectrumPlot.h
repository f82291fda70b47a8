#pragma once

// The geometry and texts of the spectrum plot: a logarithmic frequency axis from 20 Hz to the top frequency,
// a level axis from -96 to 0 dBFS, the grid labels, the curve (one point per pixel column, the loudest bin
// under it) and the peak readout.
//
// Threads: message thread only (pure functions of their arguments).

#include <juce_graphics/juce_graphics.h>

namespace tesk
{
struct SpectrumModel;
}

namespace ui::spectrum
{
/** Frequencies of the vertical grid lines, each drawn only up to the top frequency. */
inline constexpr int gridFrequencies[] = { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 };

/** Levels of the horizontal grid lines in dBFS. */
inline constexpr int gridLevels[] = { 0, -24, -48, -72, -96 };

/** Readings at or below this level count as no sound in the peak readout. */
inline constexpr float quietestPeakDb = -85.0f;

/** The right end of the frequency axis: half the rate when there is one, else 20 kHz; kept to 21..20000. */
double topFrequency (double sampleRate);

float frequencyX (juce::Rectangle<float> plot, double topHz, double hz);
float levelY (juce::Rectangle<float> plot, float levelDb);

/** "20", "500", "1k", "20k". */
juce::String frequencyLabel (int hz);

/** "Peak <Hz> Hz / <level> dBFS" for the loudest bin above bin 0, or a prompt while nothing is louder than
    -85 dBFS. The frequency follows the rate the model's bins belong to. */
juce::String peakReadout (const tesk::SpectrumModel&);

/** The open curve across the plot, each point the loudest bin between its column's frequency and the
    next's; empty without a sample rate. */
juce::Path curve (const tesk::SpectrumModel&, double sampleRate, juce::Rectangle<float> plot);
} // namespace ui::spectrum
