/*
 * Builds each curated replacement patch from its data row and applies per-index output gains to
 * the factory list. `curatedPatch` starts from a blank patch at the starting gain, applies the
 * design's settings, then stores its three drawings, step pattern and optional LFO 1 contour.
 * `curateFactoryLibrary` overwrites every curated slot first, then passes every patch's gain
 * through `curatedFactoryGain`, so a gain-table row replaces whatever gain the patch carried.
 */
#include <algorithm>
#include <cmath>

#include "library/BuiltInShapes.h"

#include "CuratedDesigns.h"
#include "FactoryFamilies.h"
#include "FactoryGainTables.h"

namespace tesk
{
namespace
{
// Factory numbers, not list positions: list slot n holds factory index n + 6.
constexpr int firstCuratedIndex = 7;
constexpr int lastCuratedIndex = 385;

// k runs over 0-31; for example fallingRamp at k = 16 gives 0, and pulse25 is +1 for k = 0-7.
float drawingPoint (CuratedDrawing drawing, int k)
{
    switch (drawing)
    {
        case CuratedDrawing::sine:        return (float) std::sin (twoPi * k / 32.0);
        case CuratedDrawing::triangle:    return (float) (1.0 - 4.0 * std::abs (k / 32.0 - 0.5));
        case CuratedDrawing::fallingRamp: return (float) (1.0 - 2.0 * k / 32.0);
        case CuratedDrawing::pulse25:     return k < 8 ? 1.0f : -1.0f;
    }
    return 0.0f;
}

std::shared_ptr<const Breakpoints> makeContour (const CuratedContour& row)
{
    Breakpoints contour;
    contour.enabled = true;
    contour.count = row.count;
    // Clearing first leaves every point past `row.count` at its default value.
    contour.points = {};
    for (int i = 0; i < row.count; ++i)
        contour.points[(size_t) i] = row.points[(size_t) i];
    return std::make_shared<const Breakpoints> (contour);
}
} // namespace

FactoryPatch curatedPatch (const CuratedDesign& design)
{
    auto patch = blankPatch();
    // Set before the design's settings, so a design that lists "gain" overrides this starting
    // value.
    setValue (patch, "gain", curatedStartingGainDb);
    patch.category = design.category;
    patch.name = design.name;
    patch.waveA = design.waveA;
    patch.waveB = design.waveB;
    for (const auto& setting : design.settings)
        if (setting.id != nullptr)
            setValue (patch, setting.id, setting.value);

    // Stored drawings and steps, so the loader's index-derived choices never reach these designs.
    patch.description = design.description;
    patch.hasCustomLfo = true;
    for (size_t lfo = 0; lfo < 3; ++lfo)
        for (int k = 0; k < motionShapePoints; ++k)
            patch.lfoShapes[lfo][(size_t) k] = drawingPoint (design.drawings[lfo], k);
    patch.hasSequence = true;
    // A length of 0 leaves the sequence from `blankPatch()` untouched; a length of 3 repeats steps
    // 0, 1, 2, so step 31 takes pattern[1].
    if (design.patternLength > 0)
        for (int k = 0; k < motionShapePoints; ++k)
            patch.sequence[(size_t) k] = design.pattern[(size_t) (k % design.patternLength)];
    patch.extraWaves = { 0, 0, 0, 0 };

    if (design.contour != nullptr)
        patch.lfoBreakpoints[0] = makeContour (*design.contour);
    return patch;
}

float curatedFactoryGain (int factoryIndex, float gainDb)
{
    // Outside 7-385 there are no rows to find, so the search is skipped.
    if (factoryIndex < firstCuratedIndex || factoryIndex > lastCuratedIndex)
        return gainDb;
    // `lower_bound` needs `curatedGainsDb` sorted by ascending factory index; without an exact
    // match the incoming gain is returned unchanged.
    const auto found = std::lower_bound (curatedGainsDb.begin(), curatedGainsDb.end(), factoryIndex,
                                         [] (const CuratedGain& row, int index) { return row.factoryIndex < index; });
    return found != curatedGainsDb.end() && found->factoryIndex == factoryIndex ? found->gainDb : gainDb;
}

void curateFactoryLibrary (FactoryList& library)
{
    // Whole assignment: the earlier design, its contours included, is gone.
    for (const auto& design : curatedDesigns)
        library[(size_t) (design.factoryIndex - 6)] = curatedPatch (design);

    // Runs over every patch, not only curated ones, so any index in range with a table row gets
    // its gain replaced.
    const auto gain = (size_t) paramIndex ("gain");
    for (size_t n = 0; n < library.size(); ++n)
        library[n].values[gain] = curatedFactoryGain ((int) n + 6, library[n].values[gain]);
}
} // namespace tesk
