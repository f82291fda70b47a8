#pragma once

// The generated wavetables of the workshop family: for each sound an A and a B table of seven frames,
// four anchor shapes with three mixed frames between them.
//
// Threads: pure functions of the row; any thread, but they allocate a bank and run FFTs, so never on the
// audio thread. The loader calls them on the message thread.

#include <memory>

#include "engine/blocks/Bank.h"

namespace tesk
{
inline constexpr int numWorkshopTables = 96;
inline constexpr int workshopTableFrames = 7;

/** Table `row` (0-95: row 2k is sound k's A table, 2k + 1 its B table) with every frame filled and
    normalised but the band-limited copies not yet made for the mixed frames: build (true) finishes it.
    Rows outside 0-95 give the nearest sound's tables. */
std::shared_ptr<Bank> workshopFrames (int row);

/** The finished table, ready to publish. */
std::shared_ptr<Bank> workshopTable (int row);
} // namespace tesk
