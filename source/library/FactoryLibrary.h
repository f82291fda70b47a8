#pragma once

// The factory library: every factory sound from index 6 on, built once per process.
//
// Threads: the first call of factoryLibrary() builds the list (a few milliseconds) and concurrent first
// callers wait for it; afterwards the list is read-only and may be read from any thread. Meant for the
// message thread: the audio thread never calls it (the first call allocates).

#include <vector>

#include "FactoryPatch.h"

namespace tesk
{
/** Factory indices 0-5 are sounds the processor computes itself; index n from 6 on is library entry n - 6. */
inline constexpr int firstLibraryFactoryIndex = 6;
inline constexpr int numLibraryEntries = 442;

/** The process-wide list of factory patches, built on first use. Entry i is factory index i + 6. */
const std::vector<FactoryPatch>& factoryLibrary();
} // namespace tesk
