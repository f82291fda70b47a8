#pragma once

// Output gains of the families whose loudness is matched by trimming, in one place so that a measured set
// can replace the provisional values wholesale.
//
// Threads: constant data, any thread.

#include <array>

#include "FactoryFamilies.h"

namespace tesk
{
/** Added once to the initial patches' stored output gain when the library is built (dB). */
extern const std::array<float, numInitialPatches> initialGainTrimsDb;

/** Output gain of each workshop sound, in family order (dB). */
extern const std::array<float, numWorkshop> workshopGainsDb;
} // namespace tesk
