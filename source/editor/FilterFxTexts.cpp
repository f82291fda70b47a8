/*
 * Builds the display texts of the filter and effect parameters (288 and up): the items of their
 * choice boxes, the captions of their controls, and the names of the twenty filter and effect
 * modulation destinations. A destination's name is found by mapping it through modulationTargets
 * to a parameter and reading that parameter's spec name. filterFxChoices uses filterFxTargetText
 * to fill the destination boxes. Everything is built from constant data on each call.
 */
#include "editor/FilterFxTexts.h"

#include "processor/ParameterTable.h"

namespace tesk
{
namespace
{
// The modulation targets from this index on are the twenty filter and effect destinations.
constexpr int firstFilterFxTarget = 60;
// Destinations are numbered 1 to 20, so destination d reads modulationTargets[60 + d - 1].
constexpr int numFilterFxTargets = 20;

juce::StringArray clockTexts()
{
    return { "Free", "2 bars", "1 bar", "1/2", "1/4", "1/8 dot", "1/8", "1/8 trip", "1/16", "1/32" };
}
} // namespace

juce::String filterFxTargetText (int destination)
{
    // An out-of-range destination such as 0 or 21 gives an empty string instead of reading past
    // the twenty entries.
    if (destination < 1 || destination > numFilterFxTargets)
        return {};
    // For example, destination 1 reads modulationTargets[60]. That gives a parameter number, and
    // the function returns that parameter's spec name.
    return specs[(size_t) modulationTargets[(size_t) (firstFilterFxTarget + destination - 1)]].name;
}

juce::StringArray filterFxChoices (int parameter)
{
    switch (parameter)
    {
        case 289:
        case 296: return { "Low pass 12", "Low pass 24", "High pass 12", "High pass 24", "Band pass", "Notch" };
        case 302: return { "Serial: F1 > F2", "Parallel: (F1 + F2) / 2" };
        case 304: return { "Soft / tanh", "Hard clip", "Sine fold" };
        case 309: return { "Chorus", "Flanger", "Phaser" };
        case 311:
        case 317: return clockTexts();
        case 320: return { "Stereo", "Ping pong" };
        default: break;
    }
    // Item 0 keeps the previous target. Items 1 to 20 follow in destination order, so a box value
    // of d selects destination d.
    if (parameter >= 331 && parameter <= 342)
    {
        juce::StringArray items { "Use previous target" };
        for (int d = 1; d <= numFilterFxTargets; ++d)
            items.add (filterFxTargetText (d));
        return items;
    }
    // Every parameter not matched above falls through to this two-item on/off list.
    return { "Bypass", "Enabled" };
}

juce::String filterFxLabel (int parameter)
{
    if (parameter >= 288 && parameter <= 301)
    {
        static const char* const knobs[] { "POWER", "TYPE", "CUTOFF", "RESONANCE", "DRIVE", "MIX", "KEY TRACK" };
        // Parameters 288-294 and 295-301 are two groups of seven, so both filters share one
        // caption list. For example, 296 gives (296 - 288) % 7 = 1, which is "TYPE", the same
        // parameter that case 296 gives filter types.
        return knobs[(parameter - 288) % 7];
    }
    // This bounds check comes before specs is indexed.
    if (parameter < 0 || parameter >= numParams)
        return {};
    juce::String text (specs[(size_t) parameter].name);
    // Section prefixes and unit suffixes are removed case-sensitively (the false argument), and
    // only where they appear with these exact spaces.
    for (const char* part : { "Distortion ", "Mod FX ", "Delay ", "Reverb ", " seconds", " Hz", " dB", " ms" })
        text = text.replace (part, "", false);
    return text.toUpperCase();
}
} // namespace tesk
