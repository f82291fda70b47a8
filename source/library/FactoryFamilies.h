#pragma once

// The builders and passes of the factory library, called in a fixed order by factoryLibrary(). Appenders
// push their family onto the end of the vector; passes change entries in place by position, which is why
// the order of the calls matters.
//
// Threads: called only inside the library's one-time build (serialised by its static initialisation), or
// by tests on their own vectors. They allocate freely; never on the audio thread.

#include <array>
#include <vector>

#include "FactoryPatch.h"

namespace tesk
{
using FactoryList = std::vector<FactoryPatch>;

inline constexpr int numInitialPatches = 60;
inline constexpr int numRevoicedBass = 20;
inline constexpr int numExpansion = 216;
inline constexpr int numWorkshop = 48;
inline constexpr int numUnison = 6;
inline constexpr int numInteractions = 12;
inline constexpr int numMotionRecipes = 24;
inline constexpr int numHeavyBass = 26;
inline constexpr int numFilterFxShowcase = 30;

/** The first designs of the library, untrimmed; built on first use and kept for the process. */
const std::array<FactoryPatch, numInitialPatches>& initialPatches();

/** The revoiced bass family (factory 66-85) and the gains the build adds to it afterwards. */
void appendRevoicedBass (FactoryList& library);
extern const std::array<float, numRevoicedBass> revoicedGainsDb;

/** The expansion family (factory 86-301). */
void appendExpansion (FactoryList& library);

/** The workshop family (factory 302-349): each sound scans its own pair of generated tables. */
void appendWorkshop (FactoryList& library);

/** Detuned-saw sounds showing the unison layers (factory 350-355). */
void appendUnison (FactoryList& library);

/** Sounds in which oscillators C-F reshape A and B (factory 356-367). */
void appendInteractions (FactoryList& library);

/** Revises the interactions family and appends the motion recipes (factory 368-391). */
void refreshMotionVoices (FactoryList& library);

/** Replaces designs in place and sets curated output gains. */
void curateFactoryLibrary (FactoryList& library);

/** The curated output gain of a factory index: its fixed gain when the index is listed, else `gainDb`
    unchanged. Pure; any thread. */
float curatedFactoryGain (int factoryIndex, float gainDb);

/** The heavy bass family (factory 392-417). */
void appendHeavyBass (FactoryList& library);

/** The filter and effects showcase family (factory 418-447). */
void appendFilterFxShowcase (FactoryList& library);
} // namespace tesk
