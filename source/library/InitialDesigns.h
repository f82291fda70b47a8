#pragma once

// The first sixty designs of the factory library, as data: each is a blank patch plus a few settings.
//
// Threads: constant data, any thread.

#include <array>

#include "FactoryFamilies.h"
#include "FactoryPatch.h"

namespace tesk
{
struct InitialDesign
{
    const char* category;
    const char* name;
    int waveA;      // table 0-5
    int waveB;      // table 0-5
    int lfo1Preset; // drawing 0-4
    std::array<Setting, 10> settings; // unused slots have a null id
};

extern const std::array<InitialDesign, numInitialPatches> initialDesigns;
} // namespace tesk
