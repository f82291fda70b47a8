/*
 * Decides what the editor shows for each sound parameter. parameterChoices returns the items of a
 * discrete parameter's box, and controlStyle returns a continuous control's caption, accent role
 * and orientation. Both test parameter ranges in a fixed order, so an earlier test wins over a
 * later one. Parameters from 288 on are passed to filterFxChoices and filterFxLabel. Route slot
 * parameters are found through slotParams plus an offset: 0 for the source, 1 for the destination
 * and 2 for the depth.
 */
#include "editor/ParameterChoices.h"

#include "editor/FilterFxTexts.h"
#include "processor/ParameterTable.h"

#include <algorithm>

namespace tesk
{
namespace
{
// These are palette role numbers: accent 1 to 4 map to roles 6 to 9.
constexpr int accent1 = 6, accent2 = 7, accent3 = 8, accent4 = 9;

const char* const oscillatorLabels[] { "POSITION", "BEND", "ASYMMETRY", "SYNC", "FOLD", "PHASE", "TUNE", "LEVEL" };
const char* const envelopeLabels[] { "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };
const char* const extraLetters[] { "C", "D", "E", "F" };

// This does a linear scan and is true when p equals any slot's base parameter plus offset.
bool isSlotParameter (int p, int offset)
{
    return std::find_if (slotParams.begin(), slotParams.end(), [&] (int s) { return s + offset == p; })
           != slotParams.end();
}

// Item 0 defers to the left target. The next 32 items run letter by letter, eight per oscillator,
// so value 1 is "C / position" and value 9 is "D / position".
juce::StringArray extraDestinations()
{
    juce::StringArray items { "Use left target" };
    for (const char* letter : extraLetters)
        for (const char* what : { "position", "bend", "asymmetry", "sync", "fold", "phase", "pitch", "level" })
            items.add (juce::String (letter) + " / " + what);
    return items;
}

// Item 0 turns the extra source off, and values 1 to 4 pick oscillators C to F.
juce::StringArray extraSources (const char* carrier)
{
    juce::StringArray items { juce::String ("Extra > ") + carrier + ": Off" };
    for (const char* letter : extraLetters)
        items.add (juce::String (letter) + " > " + carrier);
    return items;
}

// Thirty-two items, where value v stands for v + 1 steps.
juce::StringArray sequenceSteps()
{
    juce::StringArray items;
    for (int n = 1; n <= 32; ++n)
        items.add (juce::String (n) + " steps");
    return items;
}

// Both ends of the range are included.
bool inRange (int p, int first, int last) { return p >= first && p <= last; }
} // namespace

juce::StringArray modulationSourceNames()
{
    return { "Off", "LFO 1", "Mod envelope", "Velocity", "Key tracking", "LFO 2", "LFO 3", "Random / hold",
             "Random / smooth", "Mod wheel", "Pressure", "Macro 1", "Macro 2", "Sequencer", "Mod envelope 2" };
}

juce::StringArray destinationNames()
{
    return { "A / position", "A / bend", "A / asymmetry", "A / sync", "A / fold", "A / phase",
             "B / position", "B / bend", "B / asymmetry", "B / sync", "B / fold", "B / phase",
             "Phase modulation", "Linear FM", "Ring mix", "A / pitch", "B / pitch", "A / level",
             "B / level", "Sub level", "Noise level", "LFO 1 rate", "LFO 2 rate", "LFO 3 rate" };
}

juce::String polyphonyText (int maxPolyphony)
{
    return "Poly / " + juce::String (maxPolyphony) + (maxPolyphony == 1 ? " voice" : " voices");
}

juce::StringArray parameterChoices (int p, int maxPolyphony)
{
    // Continuous parameters get no items, so callers can use an empty result to mean "not a box".
    if (! discreteParam (p))
        return {};
    // This is tested before the slot lookups, so filter and effect boxes never reach them.
    if (p >= 288)
        return filterFxChoices (p);
    // Offset 0 from a slot's base is its source, and offset 1 is its destination.
    if (isSlotParameter (p, 0))
        return modulationSourceNames();
    if (isSlotParameter (p, 1))
        return destinationNames();
    if (inRange (p, 46, 48))
        return { "Free Hz", "2 bars", "1 bar", "1/2", "1/4", "1/8 dot", "1/8", "1/8 trip", "1/16", "1/32" };
    if (inRange (p, 79, 81))
        return { "Note retrigger", "Free running", "Transport", "One shot" };
    if (inRange (p, 133, 144))
        return extraDestinations();
    if (inRange (p, 151, 162))
        return { "Use previous target", "A extra PM", "A extra FM", "B extra PM", "B extra FM" };
    if (inRange (p, 163, 174))
        return { "Active", "Muted" };
    if (inRange (p, 241, 272))
        return { "Off", "Tie" };

    switch (p)
    {
        case 16: return { "B  >  A", "A  >  B" };
        // Only the first item depends on the caller's current polyphony. The two mono items are
        // fixed.
        case 75: return { polyphonyText (maxPolyphony), "Mono / retrigger", "Mono / legato" };
        case 77: return { "Legato: hold ENV", "Legato: restart ENV" };
        case 78: return { "Legato: hold LFO", "Legato: restart LFO" };
        case 89: return sequenceSteps();
        case 90: return { "2 bars / step", "1 bar / step", "1/2 / step", "1/4 / step", "1/8 dot / step",
                          "1/8 / step", "1/8 trip / step", "1/16 / step", "1/32 / step" };
        case 92: return { "Pitch: smooth", "Pitch: semitone", "Pitch: minor" };
        case 93: return { "Seq: note retrigger", "Seq: transport" };
        case 94: return { "1 voice / original", "2 voices / Reese", "7 voices / Reese" };
        case 105:
        case 114:
        case 123:
        case 132: return { "Removed", "Enabled" };
        case 145: return extraSources ("A");
        case 146: return extraSources ("B");
        case 175: return { "Forward", "Reverse", "Ping-pong", "Random" };
        case 282:
        case 285: return { "Loop off", "Loop on" };
        default: return {};
    }
}

ControlStyle controlStyle (int p)
{
    // Parameters 0-7 are oscillator A and use accent 1. Parameters 8-15 are oscillator B and use
    // accent 2. Only the first of each eight (POSITION) is horizontal.
    if (inRange (p, 0, 15))
        return { oscillatorLabels[p % 8], p < 8 ? accent1 : accent2, p % 8 == 0 };
    // Four groups of nine starting at 97, all labelled from the oscillator list by the offset
    // within the group.
    if (inRange (p, 97, 132))
        return { oscillatorLabels[(p - 97) % 9], accent2, (p - 97) % 9 == 0 };
    if (inRange (p, 22, 25))
        return { envelopeLabels[p - 22], accent1, false };
    if (inRange (p, 26, 29))
        return { envelopeLabels[p - 26], accent3, false };
    if (inRange (p, 85, 88))
        return { envelopeLabels[p - 85], accent3, false };
    // A slot's depth (offset 2) has no caption and is drawn as a horizontal accent-4 slider.
    if (isSlotParameter (p, 2))
        return { {}, accent4, true };
    if (inRange (p, 17, 21))
    {
        static const char* const names[] { "PHASE MOD", "LINEAR FM", "RING", "SUB", "NOISE" };
        return { names[p - 17], accent1, false };
    }
    if (inRange (p, 147, 150))
    {
        static const char* const names[] { "A PM", "A FM", "B PM", "B FM" };
        return { names[p - 147], accent1, false };
    }
    if (inRange (p, 82, 84))
        return { "START", accent4, false };
    // Captions from 288 on come from filterFxLabel, always with accent 1.
    if (p >= 288)
        return { filterFxLabel (p), accent1, false };

    switch (p)
    {
        case 49: return { "MACRO 1", accent4, true };
        case 50: return { "MACRO 2", accent4, true };
        case 30:
        case 44:
        case 45: return { "RATE", accent4, false };
        case 43: return { "OUTPUT", accent1, false };
        case 95: return { "DETUNE", accent1, false };
        case 96: return { "SPREAD", accent1, false };
        case 91: return { "SMOOTH", accent4, false };
        case 76: return { "GLIDE", accent1, true };
        default: break;
    }
    // This guard keeps unknown numbers from indexing specs, so they get a default style with an
    // empty label.
    if (p < 0 || p >= numParams)
        return {};
    // The fallback is the parameter's spec name with accent 1, drawn vertical.
    return { specs[(size_t) p].name, accent1, false };
}
} // namespace tesk
