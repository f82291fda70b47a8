#pragma once

// Sets the factory library's open output gains by measurement: each sound whose gain is not fixed by its
// design is brought to one library-wide loudness, within the range its table allows, and the gain tables
// are written out as source code.
//
// Threads: a tool's main thread; the measurements run on worker threads (LoudnessRender.h).

#include <string>
#include <vector>

namespace tesk::loudness
{
/** The loudness every factory sound is matched to when its gain is open. The sounds whose gains are fixed
    by their designs centre on about -23 LUFS in their phrases; half a unit above that, the whole library
    lies closest to one level (the mean distance of all 448 sounds from the target is smallest), and fewer
    open gains run into their tables' limits than at -23. */
inline constexpr double libraryTargetLufs = -22.5;

struct Spread
{
    double median = 0.0, p5 = 0.0, p95 = 0.0, lowest = 0.0, highest = 0.0;
};

/** Median, 5th and 95th percentiles (linear between ranks) and extremes; all zero for no values. */
Spread spread (std::vector<double> values);

/** Measures the open gains' sounds, sets each gain so its sound reads targetLufs (clamped to its table's
    range), measures and corrects twice more, prints the outcome and the spread of all 448 sounds, and,
    when writePath is not empty, writes the gain tables there. Returns the process exit code. */
int fitOpenGains (double targetLufs, int threads, const std::string& writePath);
} // namespace tesk::loudness
