/*
 * Turns each entry of heavyBassDesigns into a FactoryPatch and appends it to the library in design
 * order. Each patch starts from startingRecord's shared envelope, voice mode and flags. It then
 * takes the design's names, waves, settings and gain. Its three LFO shapes are filled point by
 * point by drawingPoint, and when the design has steps, its eight-step sequence is repeated across
 * every sequence point.
 */
#include <cmath>

#include "library/BuiltInShapes.h"

#include "FactoryFamilies.h"
#include "HeavyBassDesigns.h"

namespace tesk
{
namespace
{
constexpr std::array<float, 8> eightStepLevels { -1.0f, 0.7f, -0.4f, 1.0f, -0.8f, 0.2f, 0.8f, -0.3f };

// Samples a drawing at point k, with 32 points making one cycle. For k = 8, p = 0.25, which gives
// sine 1, triangle 0 and falling ramp 0.5. eightSteps holds each level for four points, so k = 13
// reads level 3 (1.0).
float drawingPoint (HeavyDrawing drawing, int k)
{
    const double p = k / 32.0;
    switch (drawing)
    {
        case HeavyDrawing::sine:        return (float) std::sin (twoPi * p);
        case HeavyDrawing::triangle:    return (float) (1.0 - 4.0 * std::abs (p - 0.5));
        case HeavyDrawing::fallingRamp: return (float) (1.0 - 2.0 * p);
        case HeavyDrawing::risingRamp:  return (float) (2.0 * p - 1.0);
        case HeavyDrawing::twoPartial:  return (float) (0.65 * std::sin (twoPi * p) + 0.35 * std::sin (2.0 * twoPi * p));
        case HeavyDrawing::eightSteps:  return eightStepLevels[(size_t) (k / 4)];
    }
    return 0.0f;
}

/** What every sound of the family shares before its own settings: a tight mono-retrigger envelope. */
FactoryPatch startingRecord()
{
    auto patch = blankPatch();
    setValue (patch, "attack", 0.004f);
    setValue (patch, "decay", 0.24f);
    setValue (patch, "sustain", 0.88f);
    setValue (patch, "release", 0.09f);
    setValue (patch, "aLevel", 0.72f);
    setValue (patch, "voiceMode", 1.0f);
    // Both flags are set for every design, including one with null steps, whose sequence then
    // keeps blankPatch's values.
    patch.hasSequence = true;
    patch.hasCustomLfo = true;
    return patch;
}
} // namespace

void appendHeavyBass (FactoryList& library)
{
    for (const auto& design : heavyBassDesigns)
    {
        auto patch = startingRecord();
        patch.category = design.category;
        patch.name = design.name;
        patch.description = design.description;
        patch.waveA = design.waveA;
        patch.waveB = design.waveB;
        patch.extraWaves = { design.extraWavesCD[0], design.extraWavesCD[1], 0, 0 };
        for (const auto& setting : design.settings)
            if (setting.id != nullptr)
                setValue (patch, setting.id, setting.value);
        // This is set after the settings loop, so gainDb overrides any "gain" entry in the
        // settings.
        setValue (patch, "gain", design.gainDb);

        for (size_t lfo = 0; lfo < 3; ++lfo)
            for (int k = 0; k < motionShapePoints; ++k)
                patch.lfoShapes[lfo][(size_t) k] = drawingPoint (design.drawings[lfo], k);

        // k % 8 repeats the eight steps across the sequence, so point 13 takes step 5.
        if (design.steps != nullptr)
            for (int k = 0; k < motionShapePoints; ++k)
                patch.sequence[(size_t) k] = (*design.steps)[(size_t) (k % 8)];

        library.push_back (patch);
    }
}
} // namespace tesk
