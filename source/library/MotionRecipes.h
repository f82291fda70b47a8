#pragma once

// The motion recipes as data: sounds whose LFO 1 follows one of the motion contours. Each row lists only
// its departures from the parameter defaults (output gain -20 dB).
//
// Threads: constant data, any thread.

#include <array>

#include "FactoryFamilies.h"
#include "FactoryPatch.h"

namespace tesk
{
struct MotionRecipe
{
    const char* category;
    const char* name;
    int waveA;
    int waveB;
    int contour;                     // motion contour number of LFO 1
    std::array<Setting, 16> settings; // unused slots have a null id
};

extern const std::array<MotionRecipe, numMotionRecipes> motionRecipes;
} // namespace tesk
