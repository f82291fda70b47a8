#pragma once

// The filter and effects showcase family as data: per sound its voice settings and, laid out as a player
// reads them, its two voice filters and four global effects.
//
// Threads: constant data, any thread.

#include <array>

#include "FactoryFamilies.h"
#include "FactoryPatch.h"

namespace tesk
{
/** The drawings the family uses (32 points each). */
enum class ShowcaseDrawing
{
    sine,        // sin(2 pi k / 32)
    fallingRamp, // 1 - k / 16
    square12,    // +1 for k < 12, -1 after
};

using ShowcaseDrawingSet = std::array<ShowcaseDrawing, 3>; // LFO 1, 2, 3

/** The family's usual drawings. Not the curation pass's: here LFO 2 is a sine, there a triangle. */
inline constexpr ShowcaseDrawingSet showcaseStandardDrawings { ShowcaseDrawing::sine, ShowcaseDrawing::sine, ShowcaseDrawing::fallingRamp };

enum FilterType
{
    lowPass12, lowPass24, highPass12, highPass24, bandPass, notch
};

enum FilterRouting
{
    serialFilters, parallelFilters
};

enum DistortionMode
{
    softClip, hardClip, sineFold
};

enum ModFxMode
{
    chorus, flanger, phaser
};

struct ShowcaseFilter
{
    bool on;
    int type;
    float cutoffHz;
    float resonance;
    float driveDb;
    float mix;
    float keyTracking;
};

struct ShowcaseDistortion
{
    bool on;
    int mode;
    float driveDb;
    float toneHz;
    float mix;
};

struct ShowcaseModFx
{
    bool on;
    int mode;
    float rateHz;
    int clock; // 0: rateHz applies; 1-9: tempo division
    float depth;
    float feedback;
    float stereo;
    float mix;
};

struct ShowcaseDelay
{
    bool on;
    int clock; // 0: timeSeconds applies; 1-9: tempo division
    float timeSeconds;
    float feedback;
    bool pingPong;
    float lowCutHz;
    float highCutHz;
    float mix;
};

struct ShowcaseReverb
{
    bool on;
    float size;
    float decaySeconds;
    float preDelayMs;
    float damping;
    float mix;
};

inline constexpr ShowcaseFilter noFilter {};
inline constexpr ShowcaseDistortion noDistortion {};
inline constexpr ShowcaseModFx noModFx {};
inline constexpr ShowcaseDelay noDelay {};
inline constexpr ShowcaseReverb noReverb {};

struct FilterFxShowcaseDesign
{
    const char* category;
    const char* name;
    int waveA;
    int waveB;
    float gainDb;
    const char* description;
    ShowcaseDrawingSet drawings;
    const std::array<float, motionShapePoints>* steps; // null: 32 zero steps
    ShowcaseFilter filter1;
    ShowcaseFilter filter2;
    int routing; // applies when both filters are on
    ShowcaseDistortion distortion;
    ShowcaseModFx modFx;
    ShowcaseDelay delay;
    ShowcaseReverb reverb;
    std::array<Setting, 48> settings; // oscillators, envelopes, routes and the rest; unused slots have a null id
};

/** In factory order, 418-447. */
extern const std::array<FilterFxShowcaseDesign, numFilterFxShowcase> filterFxShowcaseDesigns;
} // namespace tesk
