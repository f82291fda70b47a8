#pragma once

// The designs the curation pass puts in place of earlier sounds, as data: each is a list of settings over
// the pass's starting record, its three drawings, an optional repeating step pattern and an optional LFO 1
// contour.
//
// Threads: constant data, any thread.

#include <array>

#include "FactoryPatch.h"

namespace tesk
{
inline constexpr int numCuratedDesigns = 33;
inline constexpr int maxCuratedSettings = 40;

/** The drawings the curated designs use (32 points each). */
enum class CuratedDrawing
{
    sine,        // sin(2 pi k / 32)
    triangle,    // 1 - 4 |k / 32 - 0.5|
    fallingRamp, // 1 - 2k / 32
    pulse25,     // +1 for k < 8, -1 after
};

using CuratedDrawingSet = std::array<CuratedDrawing, 3>; // LFO 1, 2, 3

/** The curation pass's usual trio. Not the showcase family's: there LFO 2 is a sine. */
inline constexpr CuratedDrawingSet curationStandardDrawings { CuratedDrawing::sine, CuratedDrawing::triangle, CuratedDrawing::fallingRamp };

struct CuratedContour
{
    int count;
    std::array<Breakpoints::Point, 6> points; // x, y, curve; curve 2 holds until the next point
};

struct CuratedDesign
{
    int factoryIndex;
    const char* category; // replaced by the catalogue's at the end of the build
    const char* name;
    int waveA;
    int waveB;
    const char* description;
    CuratedDrawingSet drawings;
    int patternLength;               // 0: 32 zero steps; else the pattern repeats over all 32 steps
    std::array<float, 7> pattern;
    const CuratedContour* contour;   // LFO 1 contour, or null
    std::array<Setting, maxCuratedSettings> settings; // over the starting record; unused slots have a null id
};

/** In ascending factory index order. */
extern const std::array<CuratedDesign, numCuratedDesigns> curatedDesigns;

/** Output gain of the curation pass's starting record (dB). */
inline constexpr float curatedStartingGainDb = -18.0f;

/** A replacement as the pass builds it: starting record, settings, finishing step and contour. */
FactoryPatch curatedPatch (const CuratedDesign& design);
} // namespace tesk
