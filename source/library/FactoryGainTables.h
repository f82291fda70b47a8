#pragma once

// Output gains of the families whose loudness is matched by trimming, in one place. The open gains are
// measured: `vintrel-loudness --fit --write` rewrites them so every sound lands at one target loudness.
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

/** Output gain of each expansion sound, in family order (dB). */
extern const std::array<float, numExpansion> expansionGainsDb;

/** Output gains the motion voices pass gives the interactions sounds and the motion recipes (factory
    356-391, dB). */
extern const std::array<float, numInteractions + numMotionRecipes> motionVoiceGainsDb;

/** A fixed output gain that the curation pass gives one factory index. */
struct CuratedGain
{
    int factoryIndex;
    float gainDb;
};

inline constexpr int numCuratedGains = 196;

/** The curated gains in ascending factory index order. */
extern const std::array<CuratedGain, numCuratedGains> curatedGainsDb;
} // namespace tesk
