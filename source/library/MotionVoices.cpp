/*
 * Rebuilds the motion voices of a factory list in place. refreshMotionVoices first rewrites the
 * interaction entries already in the list, then appends one patch per motion recipe, and last
 * writes the gain table over the entries from firstInteractionsEntry onward, so those gains win
 * over what both earlier steps set. Both paths share setMotionRoutes, which fills route slots 9 to
 * 12 with the same performance controls. The list must already hold at least
 * firstInteractionsEntry plus numInteractions entries before the call.
 */
#include "FactoryFamilies.h"
#include "FactoryGainTables.h"
#include "MotionContours.h"
#include "MotionRecipes.h"

namespace tesk
{
namespace
{
constexpr int firstInteractionsEntry = 350; // factory 356
constexpr int firstMetalInteraction = 4;
constexpr int lastMetalInteraction = 7;

// One route slot's three consecutive values: source, destination and depth.
struct MotionRoute
{
    int slot;
    float source;
    float destination;
    float depth;
};

// The performance controls every motion voice answers the same way: Macro 1 scans A, Macro 2 folds it,
// the wheel adds phase modulation and pressure bends A.
constexpr std::array<MotionRoute, 4> motionRoutes {{
    { 9, 11.0f, 0.0f, 0.2f },
    { 10, 12.0f, 4.0f, 0.13f },
    { 11, 9.0f, 12.0f, 0.08f },
    { 12, 10.0f, 1.0f, 0.12f },
}};

// slotParams holds each slot's first parameter index, zero-based by slot, so slot 9 reads
// slotParams[8]; source, destination and depth sit in that parameter and the next two.
void setMotionRoutes (FactoryPatch& patch)
{
    for (const auto& route : motionRoutes)
    {
        const auto first = (size_t) slotParams[(size_t) route.slot - 1];
        patch.values[first] = route.source;
        patch.values[first + 1] = route.destination;
        patch.values[first + 2] = route.depth;
    }
}

void reviseInteractions (FactoryList& library)
{
    for (int j = 0; j < numInteractions; ++j)
    {
        auto& patch = library[(size_t) (firstInteractionsEntry + j)];
        // Each interaction gets two contours three apart, wrapping round the contour list: entry 0
        // gets contours 0 and 3.
        patch.lfoBreakpoints[0] = motionContour (j % numMotionContours);
        patch.lfoBreakpoints[1] = motionContour ((j + 3) % numMotionContours);
        setMotionRoutes (patch);
        // Interactions 4 to 7 inclusive, four voices, are the metal ones.
        if (j >= firstMetalInteraction && j <= lastMetalInteraction)
        {
            // The metal voices keep ringing: envelope 2 loops through its middle.
            setValue (patch, "env2Loop", 1.0f);
            setValue (patch, "env2LoopStart", 0.12f);
            setValue (patch, "env2LoopEnd", 0.88f);
            setValue (patch, "mod2Attack", 0.17f);
            setValue (patch, "mod2Decay", 0.43f);
            setValue (patch, "mod2Sustain", 0.25f);
        }
        patch.description = "Refreshed interaction: editable LFO 1/2 contours. Macro 1 scans A; Macro 2 adds fold; wheel adds phase modulation; pressure bends A. Metal voices also loop Env 2. Hold a low note.";
    }
}

FactoryPatch recipePatch (const MotionRecipe& recipe)
{
    FactoryPatch patch {};
    patch.values = defaultParameterValues();
    // Set before the recipe's settings, so a recipe that lists its own gain overrides it.
    setValue (patch, "gain", blankPatchGainDb);
    for (const auto& setting : recipe.settings)
        if (setting.id != nullptr)
            setValue (patch, setting.id, setting.value);

    patch.category = recipe.category;
    patch.name = recipe.name;
    patch.description = "Editable LFO 1 motion. Macro 1: table scan. Macro 2: fold. Wheel: phase modulation. Pressure: bend. Pads bloom on held chords; plucks suit short notes; rhythmic sounds follow host tempo.";
    patch.waveA = recipe.waveA;
    patch.waveB = recipe.waveB;
    patch.lfo1Preset = 0;
    patch.lfo2Preset = -1; // the loader derives LFO 2 and 3 from the index
    patch.lfo3Preset = -1;
    patch.hasSequence = false;
    patch.hasCustomLfo = false;
    patch.lfoBreakpoints[0] = motionContour (recipe.contour);
    // The routes and loop points come after the settings, so they overwrite any recipe setting of
    // route slots 9 to 12 or of the envelope 1 loop points.
    setMotionRoutes (patch);
    // Whether envelope 1 loops is the recipe's choice; where it loops is shared.
    setValue (patch, "env1LoopStart", 0.1f);
    setValue (patch, "env1LoopEnd", 0.9f);
    return patch;
}
} // namespace

void refreshMotionVoices (FactoryList& library)
{
    reviseInteractions (library);

    for (const auto& recipe : motionRecipes)
        library.push_back (recipePatch (recipe));

    // Runs after the recipes are appended, so where the table reaches past the interactions its
    // gains also replace the appended patches' gain.
    for (size_t i = 0; i < motionVoiceGainsDb.size(); ++i)
        library[(size_t) firstInteractionsEntry + i].values[(size_t) paramIndex ("gain")] = motionVoiceGainsDb[i];
}
} // namespace tesk
