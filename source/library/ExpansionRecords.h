#pragma once

// The expansion family as data: 216 complete sounds with their own drawn LFO shapes and steps. A record
// lists its settings below the unison parameter as departures from the parameter defaults; the family was
// designed before the upper parameters existed, so the builder leaves those at 0 for the library's reset.
//
// Threads: constant data, any thread.

#include <array>

#include "FactoryFamilies.h"
#include "FactoryPatch.h"

namespace tesk
{
inline constexpr int maxExpansionSettings = 40;

struct ExpansionRecord
{
    const char* category;    // "Expansion / " and the sub-family
    const char* name;        // prefix, " - ", material word, object word
    const char* description; // the sub-family's sentence, then the two macro words
    int waveA;               // table 0-17
    int waveB;
    std::array<Setting, maxExpansionSettings> settings; // unused slots have a null id
    std::array<std::array<float, motionShapePoints>, 3> lfoShapes;
    std::array<float, motionShapePoints> sequence;
};

extern const std::array<ExpansionRecord, numExpansion> expansionRecords;
} // namespace tesk
