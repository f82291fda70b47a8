#pragma once

// One factory sound as plain data: what the processor needs to set up the sound (parameter values, table
// and drawing numbers, steps, drawings, contours) and what the browser shows (name, category, description).
//
// Threads: a value type. The library builds its patches once on the thread that first asks for them; after
// that they are read-only and shared. The audio thread never touches a patch: the processor turns one into
// parameters, banks and shapes on the message thread.

#include <array>
#include <memory>

#include "engine/blocks/Breakpoints.h"
#include "processor/ParameterTable.h"

namespace tesk
{
inline constexpr int motionShapePoints = 32;

struct FactoryPatch
{
    const char* category;   // the builder's category; the library replaces it with the catalogue's
    const char* name;
    int waveA;              // table number of oscillator A's bank
    int waveB;              // table number of oscillator B's bank
    int lfo1Preset;         // drawing number of LFO 1
    std::array<float, numParams> values; // in each parameter's own units, not normalised
    int lfo2Preset;         // negative: the loader derives the drawing from the factory index
    int lfo3Preset;
    bool hasSequence;
    std::array<float, motionShapePoints> sequence;
    const char* description; // "" when there is none
    bool hasCustomLfo;       // lfoShapes replace the three drawing numbers
    std::array<std::array<float, motionShapePoints>, 3> lfoShapes;
    std::array<int, 4> extraWaves; // table numbers of oscillators C-F; 0 keeps the basic bank
    std::array<std::shared_ptr<const Breakpoints>, 3> lfoBreakpoints; // null: the default two-point contour
};

/** Output gain of a blank patch, below the parameter's own default so new designs start quiet. */
inline constexpr float blankPatchGainDb = -20.0f;

/** The starting point of most designs: parameter defaults with the output gain at blankPatchGainDb, basic
    bank and sine drawing on LFO 1, LFO 2 and 3 drawings derived from the index, nothing else set. */
FactoryPatch blankPatch();

/** Writes one value by parameter id. An unknown id is a fault in the design tables, reported by throwing
    std::logic_error (the library tests build every design, so it never reaches a user). */
void setValue (FactoryPatch& patch, const char* id, float value);

/** Value of a parameter by id; throws std::logic_error for an unknown id. */
float valueOf (const FactoryPatch& patch, const char* id);

/** One parameter setting of a design table. */
struct Setting
{
    const char* id;
    float value;
};
} // namespace tesk
