#pragma once

// The revoiced bass family as data: each sound is a short list of settings over a blank patch, two macro
// destinations and an optional step list.
//
// Threads: constant data and a pure builder; called only while the library is built (or by tests).
// Never on the audio thread: the builder returns a patch by value.

#include <array>

#include "FactoryFamilies.h"
#include "FactoryPatch.h"

namespace tesk
{
inline constexpr int maxRevoicedSettings = 20;

struct RevoicedBassDesign
{
    const char* category;
    const char* name;
    const char* description;
    int waveA;
    int waveB;
    int lfo1Preset;
    int lfo2Preset;
    std::array<Setting, maxRevoicedSettings> settings; // applied in order; unused slots have a null id
    int macro1Destination;                             // A/B destination of route slot 11
    int macro2Destination;                             // A/B destination of route slot 12
    int sequenceLength;                                // steps stored from the start of `steps`
    std::array<float, motionShapePoints> steps;
};

extern const std::array<RevoicedBassDesign, numRevoicedBass> revoicedBassDesigns;

/** One revoiced sound: blank patch, settings in order, steps, then the two macro routes, which win over
    any setting of route slots 11 and 12. The library build adds the family's gain afterwards. */
FactoryPatch revoicedBass (const RevoicedBassDesign& design);
} // namespace tesk
