#pragma once

// The per-sound choices of the workshop family: name, motion shape and the few values that voice each
// sound on top of its group's settings.
//
// Threads: constant data, any thread.

#include <array>

#include "FactoryFamilies.h"
#include "FactoryPatch.h"

namespace tesk
{
struct WorkshopDesign
{
    const char* name;
    int motionShape;                 // 0-9: LFO 1 drawing and step pattern; LFO 2 and 3 follow 3 and 6 shapes on
    std::array<Setting, 5> voicing;  // unused slots have a null id
};

/** In family order: six sounds per group, groups morph bass, fold bass, plucks, bells, leads, pads,
    sequences and textures. */
extern const std::array<WorkshopDesign, numWorkshop> workshopDesigns;
} // namespace tesk
