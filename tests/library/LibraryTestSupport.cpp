/*
 * Builds the helpers that the library tests share. normalised models the bank's frame
 * normalisation in double precision. The workshop and heavy bass tables are generated lazily into
 * function statics, so each one is built once per run and returned by reference.
 */
#include "LibraryTestSupport.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <juce_dsp/juce_dsp.h>

#include "library/HeavyBassTable.h"
#include "library/WorkshopTable.h"

namespace librarytest
{
// Example: a frame that is all 3.0 has mean 3 and becomes all zeros, with peak 0, so it is not
// divided; a frame swinging ±2 about zero is halved.
std::array<double, 1024> normalised (const std::array<double, 1024>& frame)
{
    double mean = 0.0;
    for (double v : frame)
        mean += v / 1024.0;
    std::array<double, 1024> result {};
    double peak = 0.0;
    for (size_t i = 0; i < 1024; ++i)
    {
        result[i] = frame[i] - mean;
        peak = std::max (peak, std::abs (result[i]));
    }
    if (peak > 1.0)
        for (auto& v : result)
            v /= peak;
    return result;
}

const tesk::Bank& cachedWorkshopTable (int row)
{
    static std::mutex lock;
    static std::array<std::shared_ptr<tesk::Bank>, tesk::numWorkshopTables> tables;
    // The lock covers both the null check and the build, so concurrent callers build a row only
    // once; at() throws for rows outside the array.
    const std::scoped_lock guard (lock);
    auto& table = tables.at ((size_t) row);
    if (table == nullptr)
        table = tesk::workshopTable (row);
    return *table;
}

std::vector<int> sweptWorkshopRows()
{
    std::vector<int> rows;
#if defined(__SANITIZE_ADDRESS__)
    // Every row runs the same code; under the sanitizers a full sweep costs seconds and finds nothing a
    // spread of rows would miss. The release tree sweeps them all.
    for (int row : { 0, 1, 4, 5, 6, 7, 13, 26, 39, 52, 65, 78, 91, 94, 95 })
        rows.push_back (row);
#else
    for (int row = 0; row < tesk::numWorkshopTables; ++row)
        rows.push_back (row);
#endif
    return rows;
}

const tesk::Bank& cachedHeavyBassTable (int table)
{
    static std::once_flag once;
    static std::vector<std::shared_ptr<tesk::Bank>> tables;
    // Every heavy bass table is built on the first call. The index is then offset from
    // firstHeavyBassTable, and at() throws for numbers outside that range.
    std::call_once (once, [] {
        for (int t = tesk::firstHeavyBassTable; t <= tesk::lastHeavyBassTable; ++t)
            tables.push_back (tesk::heavyBassTable (t));
    });
    return *tables.at ((size_t) (table - tesk::firstHeavyBassTable));
}
} // namespace librarytest
