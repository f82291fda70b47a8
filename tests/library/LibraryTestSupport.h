#pragma once

// Measurement helpers shared by the library tests, and the generated tables computed once per run (every
// table with its band-limited copies costs a few milliseconds; the tests read them many times).

#include <array>
#include <complex>
#include <memory>
#include <vector>

#include "engine/Bank.h"

namespace librarytest
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

/** Complex spectrum of one 1024-sample cycle, scaled so that bin h of a sin (2 pi h x + phi) has magnitude
    a and argument phi - pi/2. */
std::vector<std::complex<double>> spectrumOf (const float* cycle);

/** What the bank's normalisation does to a frame, in double precision: mean removed, then divided by the
    peak if that exceeds 1. */
std::array<double, 1024> normalised (const std::array<double, 1024>& frame);

/** Largest absolute sample. */
float peakOf (const float* cycle);

/** Finished workshop table of row 0-95 and heavy bass table 200-203, each computed once. */
const tesk::Bank& cachedWorkshopTable (int row);

/** The workshop rows the table sweeps check: all 96 in optimised builds. */
std::vector<int> sweptWorkshopRows();
const tesk::Bank& cachedHeavyBassTable (int table);
} // namespace librarytest
