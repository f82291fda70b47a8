#pragma once

// Measurement helpers shared by the library tests, and the generated tables computed once per run (every
// table with its band-limited copies costs a few milliseconds; the tests read them many times).

#include <array>
#include <complex>
#include <memory>
#include <vector>

#include "engine/blocks/Bank.h"
#include "support/CycleAnalysis.h"

namespace librarytest
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

using tesk::test::peakOf;
using tesk::test::spectrumOf;

/** What the bank's normalisation does to a frame, in double precision: mean removed, then divided by the
    peak if that exceeds 1. */
std::array<double, 1024> normalised (const std::array<double, 1024>& frame);

/** Finished workshop table of row 0-95 and heavy bass table 200-203, each computed once. */
const tesk::Bank& cachedWorkshopTable (int row);

/** The workshop rows the table sweeps check: all 96 in optimised builds. */
std::vector<int> sweptWorkshopRows();
const tesk::Bank& cachedHeavyBassTable (int table);
} // namespace librarytest
