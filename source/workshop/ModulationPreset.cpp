/*
 * Encodes a preset as a root tree carrying version 1 and the type name. It holds one Setting child
 * per preset parameter, then, for sources 0-3, a Drawing of 32 Samples, and then, for LFOs, a
 * breakpoints child. decode walks the same order by position. It refuses the tree on a wrong
 * version, type or child count, an out-of-range or non-whole setting, an oversized sample, bad
 * breakpoints, or a loop start not below its end.
 */
#include "workshop/ModulationPreset.h"

#include <cmath>

#include "processor/BreakpointsXml.h"
#include "processor/ParameterTable.h"
#include "processor/StateNumbers.h"
#include "workshop/ModulationParameters.h"

namespace tesk
{
namespace
{
const juce::Identifier rootType ("TeskModulation"), settingType ("Setting"), drawingType ("Drawing"),
    sampleType ("Sample"), versionKey ("version"), typeKey ("type"), valueKey ("value");

constexpr int drawingSize = 32;

// Sources 0-3 (the three LFOs and the sequencer) carry a drawing; sources 4-6 do not. The caller
// passes a clamped source.
bool hasDrawing (int source) noexcept { return source <= sequencerSource; }

// A stored value is a float widened to double, and the framework writes doubles with a fixed number of
// decimals that need not read back to the same double: 0.001f comes back as a hair below itself. Values
// are therefore judged as the float they round to, which is also what is kept.
bool floatValue (const juce::ValueTree& element, const juce::Identifier& type, float& out)
{
    double v = 0.0;
    if (! element.hasType (type) || ! numeric (element, valueKey.toString().toRawUTF8(), v) || ! std::isfinite (v))
        return false;
    out = (float) v;
    return std::isfinite (out);
}

bool readSetting (const juce::ValueTree& element, int param, float& out)
{
    float v = 0.0f;
    if (! floatValue (element, settingType, v))
        return false;
    // specs is indexed by parameter number, so param must come from modulationParameters. The
    // range check is inclusive at both ends.
    const auto& spec = specs[(size_t) param];
    if (v < spec.min || v > spec.max)
        return false;
    // Example: a discrete setting stored as 2.5 is refused even when it lies inside its range.
    if (discreteParam (param) && v != std::round (v))
        return false;
    out = v;
    return true;
}

bool readDrawing (const juce::ValueTree& element, MotionShape& out)
{
    // The element needs exactly 32 Sample children, each within -1 to 1. out may be left partly
    // written on failure; decode only ever passes its local preset.
    if (! element.hasType (drawingType) || element.getNumChildren() != drawingSize)
        return false;
    for (int i = 0; i < drawingSize; ++i)
    {
        float v = 0.0f;
        if (! floatValue (element.getChild (i), sampleType, v) || std::abs (v) > 1.0f)
            return false;
        out[(size_t) i] = v;
    }
    return true;
}
} // namespace

const char* modulationTypeName (int source) noexcept
{
    // Sources 4 and 5 both fall through to "Envelope".
    return isLfoSource (source) ? "LFO" : source == sequencerSource ? "Sequence" : source == amplitudeSource ? "Amplitude" : "Envelope";
}

const char* modulationExtension (int source) noexcept
{
    return isLfoSource (source) ? ".tesklfo" : source == sequencerSource ? ".teskseq" : source == amplitudeSource ? ".teskamp" : ".teskenv";
}

int modulationSourceOfType (const juce::String& type) noexcept
{
    // Only one source per kind is tried. The LFOs share "LFO" and sources 4 and 5 share
    // "Envelope", so 1, 2 and 5 are never returned.
    for (const int source : { 0, sequencerSource, 4, amplitudeSource })
        if (type == modulationTypeName (source))
            return source;
    return -1;
}

juce::ValueTree ModulationPreset::encode (int source) const
{
    juce::ValueTree root (rootType);
    // The version is written as the integer 1. decode reads it as a number and requires exactly
    // 1.0.
    root.setProperty (versionKey, 1, nullptr);
    root.setProperty (typeKey, modulationTypeName (source), nullptr);
    for (const float v : values)
        root.appendChild (juce::ValueTree (settingType).setProperty (valueKey, (double) v, nullptr), nullptr);
    // The drawing must follow the settings and precede the breakpoints, because decode finds each
    // child by its position.
    if (hasDrawing (source))
    {
        juce::ValueTree samples (drawingType);
        for (const float v : drawing)
            samples.appendChild (juce::ValueTree (sampleType).setProperty (valueKey, (double) v, nullptr), nullptr);
        root.appendChild (samples, nullptr);
    }
    if (isLfoSource (source))
        root.appendChild (encodeBreakpoints (breakpoints), nullptr);
    return root;
}

bool ModulationPreset::decode (const juce::ValueTree& tree, int source, ModulationPreset& out)
{
    // Clamping means an out-of-range source is checked as source 0 or 6.
    source = clampWorkshopSource (source);
    double version = 0.0;
    if (! tree.hasType (rootType) || ! numeric (tree, versionKey.toString().toRawUTF8(), version) || version != 1.0)
        return false;
    if (tree[typeKey].toString() != modulationTypeName (source))
        return false;

    const auto params = modulationParameters (source);
    // Example: an LFO expects 4 settings + drawing + contour = 6 children. The sequencer expects
    // 103 + 1 = 104, modulation envelope 1 expects 10, and the amplitude envelope expects 7.
    const int expected = (int) params.size() + (hasDrawing (source) ? 1 : 0) + (isLfoSource (source) ? 1 : 0);
    if (tree.getNumChildren() != expected)
        return false;

    ModulationPreset preset;
    preset.values.resize (params.size());
    for (size_t i = 0; i < params.size(); ++i)
        if (! readSetting (tree.getChild ((int) i), params[i], preset.values[i]))
            return false;
    int next = (int) params.size();
    if (hasDrawing (source) && ! readDrawing (tree.getChild (next++), preset.drawing))
        return false;
    if (isLfoSource (source) && ! decodeBreakpoints (tree.getChild (next), preset.breakpoints))
        return false;
    // Indices 8 and 9 are the loop start and end. Start must be strictly below end even when the
    // loop switch at index 7 is off.
    if ((source == 4 || source == 5) && ! (preset.values[8] < preset.values[9]))
        return false;

    // out is written only here, after every check, so a refused tree leaves the caller's preset
    // untouched.
    out = std::move (preset);
    return true;
}
} // namespace tesk
