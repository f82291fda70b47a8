/*
 * Turns each filter and effects showcase design into a factory patch and appends the patches in
 * table order. showcasePatch starts from blankPatch and applies the design's settings list, then
 * its enabled filters and effects, then its gain, and finally fills all three LFO drawings and the
 * step sequence. Later writes win, so an enabled filter or effect, and the gain, override the same
 * parameters given in the settings list.
 */
#include <cmath>

#include "library/BuiltInShapes.h"

#include "FilterFxShowcaseDesigns.h"

namespace tesk
{
namespace
{
float drawingPoint (ShowcaseDrawing drawing, int k)
{
    switch (drawing)
    {
        // For example, k = 8 gives sin(pi / 2) = 1.
        case ShowcaseDrawing::sine:        return (float) std::sin (twoPi * k / 32.0);
        // k = 0 gives 1, k = 16 gives 0 and k = 31 gives -0.9375, so the ramp never reaches -1.
        case ShowcaseDrawing::fallingRamp: return (float) (1.0 - k / 16.0);
        case ShowcaseDrawing::square12:    return k < 12 ? 1.0f : -1.0f;
    }
    return 0.0f;
}

void writeFilter (FactoryPatch& patch, const ShowcaseFilter& filter, int number)
{
    // An off filter writes nothing, leaving the blank patch's value or whatever the settings list
    // put there.
    if (! filter.on)
        return;
    // Only the on parameter is looked up by id; the other six are reached by offset, so this
    // depends on that table layout.
    const auto first = (size_t) paramIndex (number == 1 ? "filter1On" : "filter2On");
    // On, type, cutoff, resonance, drive, mix, key tracking: seven neighbours in the parameter table.
    patch.values[first] = 1.0f;
    patch.values[first + 1] = (float) filter.type;
    patch.values[first + 2] = filter.cutoffHz;
    patch.values[first + 3] = filter.resonance;
    patch.values[first + 4] = filter.driveDb;
    patch.values[first + 5] = filter.mix;
    patch.values[first + 6] = filter.keyTracking;
}

void writeEffects (FactoryPatch& patch, const FilterFxShowcaseDesign& design)
{
    writeFilter (patch, design.filter1, 1);
    writeFilter (patch, design.filter2, 2);
    // Routing is written only when both filters are on; otherwise the earlier value stays.
    if (design.filter1.on && design.filter2.on)
        setValue (patch, "filterRouting", (float) design.routing);

    if (const auto& d = design.distortion; d.on)
    {
        setValue (patch, "distOn", 1.0f);
        setValue (patch, "distMode", (float) d.mode);
        setValue (patch, "distDrive", d.driveDb);
        setValue (patch, "distTone", d.toneHz);
        setValue (patch, "distMix", d.mix);
    }
    if (const auto& m = design.modFx; m.on)
    {
        setValue (patch, "modFxOn", 1.0f);
        setValue (patch, "modFxMode", (float) m.mode);
        setValue (patch, "modFxRate", m.rateHz);
        setValue (patch, "modFxClock", (float) m.clock);
        setValue (patch, "modFxDepth", m.depth);
        setValue (patch, "modFxFeedback", m.feedback);
        setValue (patch, "modFxStereo", m.stereo);
        setValue (patch, "modFxMix", m.mix);
    }
    if (const auto& d = design.delay; d.on)
    {
        setValue (patch, "delayOn", 1.0f);
        setValue (patch, "delayClock", (float) d.clock);
        setValue (patch, "delayTime", d.timeSeconds);
        setValue (patch, "delayFeedback", d.feedback);
        setValue (patch, "delayPing", d.pingPong ? 1.0f : 0.0f);
        setValue (patch, "delayLow", d.lowCutHz);
        setValue (patch, "delayHigh", d.highCutHz);
        setValue (patch, "delayMix", d.mix);
    }
    if (const auto& r = design.reverb; r.on)
    {
        setValue (patch, "verbOn", 1.0f);
        setValue (patch, "verbSize", r.size);
        setValue (patch, "verbDecay", r.decaySeconds);
        setValue (patch, "verbPre", r.preDelayMs);
        setValue (patch, "verbDamp", r.damping);
        setValue (patch, "verbMix", r.mix);
    }
}

FactoryPatch showcasePatch (const FilterFxShowcaseDesign& design)
{
    auto patch = blankPatch();
    patch.category = design.category;
    patch.name = design.name;
    patch.description = design.description;
    patch.waveA = design.waveA;
    patch.waveB = design.waveB;

    for (const auto& setting : design.settings)
        if (setting.id != nullptr)
            setValue (patch, setting.id, setting.value);
    writeEffects (patch, design);
    // Set after the settings and effects, so design.gainDb always decides the output gain.
    setValue (patch, "gain", design.gainDb);

    patch.hasCustomLfo = true;
    for (size_t lfo = 0; lfo < 3; ++lfo)
        for (int k = 0; k < motionShapePoints; ++k)
            patch.lfoShapes[lfo][(size_t) k] = drawingPoint (design.drawings[lfo], k);
    // Null steps leave the zeros from blankPatch's value-initialisation, giving 32 zero steps.
    patch.hasSequence = true;
    if (design.steps != nullptr)
        patch.sequence = *design.steps;
    return patch;
}
} // namespace

// The library checks its total size after this call.
void appendFilterFxShowcase (FactoryList& library)
{
    for (const auto& design : filterFxShowcaseDesigns)
        library.push_back (showcasePatch (design));
}
} // namespace tesk
