#pragma once

// The heavy bass family as data: one row per sound, in factory order.
//
// Threads: constant data, any thread.

#include <array>

#include "FactoryFamilies.h"
#include "FactoryPatch.h"

namespace tesk
{
/** The drawn LFO shapes the family uses (32 points each). */
enum class HeavyDrawing
{
    sine,        // sin(2 pi k / 32)
    triangle,    // 1 - 4 |k / 32 - 0.5|
    fallingRamp, // 1 - 2k / 32
    risingRamp,  // 2k / 32 - 1
    twoPartial,  // 0.65 sin(2 pi k / 32) + 0.35 sin(4 pi k / 32)
    eightSteps,  // eight held levels, four points each
};

using HeavyDrawingSet = std::array<HeavyDrawing, 3>; // LFO 1, 2, 3

inline constexpr HeavyDrawingSet standardDrawings { HeavyDrawing::sine, HeavyDrawing::triangle, HeavyDrawing::fallingRamp };

/** The one step pattern of the family ("Off Grid"), repeated over all 32 steps. */
inline constexpr std::array<float, 8> offGridSteps { -0.7f, 0.7f, -0.2f, -0.7f, 0.2f, -0.5f, 1.0f, -0.15f };

struct HeavyBassDesign
{
    const char* category;
    const char* name;
    int waveA;
    int waveB;
    std::array<int, 2> extraWavesCD; // table numbers of oscillators C and D; 0 keeps the basic bank
    HeavyDrawingSet drawings;
    const std::array<float, 8>* steps; // repeated over the 32 steps; null: 32 zero steps
    float gainDb;
    const char* description;
    std::array<Setting, 32> settings; // over the family's starting record; unused slots have a null id
};

extern const std::array<HeavyBassDesign, numHeavyBass> heavyBassDesigns;
} // namespace tesk
